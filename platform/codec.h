#pragma once
// Code page 932 (Shift-JIS with the NEC and IBM extensions), the same on every
// build: text is std::wstring inside the program and Shift-JIS bytes only in
// files, byte cuts and host file names.
#include <optional>
#include <string>
#include <string_view>

namespace mobu {

// A byte that does not start a character of code page 932 (a lone lead byte,
// a lead byte without a valid second byte, an unassigned single byte) becomes
// the character kEscapedByteBase + byte, a lone low surrogate that no real
// text holds, so that encoding gives the very same byte back.
inline constexpr wchar_t kEscapedByteBase = 0xDC00;

std::wstring DecodeCp932(std::string_view bytes);
// The same into an existing string, whose storage is reused.
void DecodeCp932Into(std::string_view bytes, std::wstring& text);

// Characters that code page 932 holds twice come out in the form Windows
// writes; characters it cannot hold become "?".
std::string EncodeCp932(std::wstring_view text);
// The same appended to bytes already gathered. Gives the first escaped byte
// written (a byte carried through that forms no character), if any.
std::optional<unsigned char> AppendCp932(std::wstring_view text, std::string& bytes);

// True when the text's code page 932 bytes read back as the very same text:
// no character is beyond it and none is an escaped byte (which may join its
// neighbour into another character).
bool Cp932RoundTrips(std::wstring_view text);

// Number of bytes the text takes in code page 932.
std::size_t Cp932Length(std::wstring_view text);

// UTF-8 for host file names and the console; escaped bytes and characters
// UTF-8 cannot carry alone become "?".
std::string ToUtf8(std::wstring_view text);
// Invalid UTF-8 bytes become U+FFFD.
std::wstring FromUtf8(std::string_view bytes);
// True when the bytes are well-formed UTF-8 throughout: no overlong form, no
// surrogate, nothing beyond U+10FFFF, no sequence cut short.
bool IsUtf8(std::string_view bytes);

enum class ByteOrder { kLittleEndian, kBigEndian };
// UTF-16 in that byte order: an unpaired surrogate becomes U+FFFD, an odd
// last byte is dropped.
std::wstring FromUtf16(std::string_view bytes, ByteOrder order);

}  // namespace mobu
