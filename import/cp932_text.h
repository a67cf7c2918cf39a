#pragma once
// Text of a boring exchange file made fit for the Shift-JIS files built from
// it: a character that code page 932 cannot hold becomes "？", so that no
// file carries a "?" of the encoder's in its place.
#include <string>
#include <string_view>

namespace mobu {

// Appends the character at i (a surrogate pair counting as one, which then
// moves i on to its second half), or "？" for one that code page 932 lacks.
void AppendHeldByCp932(std::wstring& out, std::wstring_view text, std::size_t& i);

}  // namespace mobu
