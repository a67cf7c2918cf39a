#pragma once
// A boring exchange file that the import does not read: the run is refused
// with the text, which names what is wrong in the user's words.
#include <stdexcept>
#include <string>

namespace mobu {

class ImportRefused : public std::runtime_error {
 public:
  explicit ImportRefused(std::wstring text)
      : std::runtime_error("boring XML refused"), text_(std::move(text)) {}
  const std::wstring& text() const { return text_; }

 private:
  std::wstring text_;
};

}  // namespace mobu
