#pragma once
// Path texts as the Win32 calls take and give them, shared by the file system
// and the window's drive state on Windows.
#include <windows.h>

#include <string>

namespace mobu::win32 {

inline bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Doubled separators collapsed; a leading "\\" of a network path kept.
inline std::wstring Clean(const std::wstring& path) {
  std::wstring out;
  for (std::size_t i = 0; i < path.size(); ++i) {
    bool doubled = i > 0 && IsSeparator(path[i]) && IsSeparator(path[i - 1]);
    if (!doubled || i == 1) out += path[i];
  }
  return out;
}

inline wchar_t Upper(wchar_t c) { return (c >= L'a' && c <= L'z') ? c - L'a' + L'A' : c; }

// The text a call writes into a buffer, which grows until the text fits.
// The call gives the length written, the length needed (more than the size
// given) when the buffer was too short, or 0 on failure.
template <typename Call>
std::wstring BufferText(Call call) {
  std::wstring text(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = call(text.data(), static_cast<DWORD>(text.size()));
    if (length == 0) return std::wstring();
    if (length < text.size()) {
      text.resize(length);
      return text;
    }
    text.resize(static_cast<std::size_t>(length) * 2);
  }
}

inline std::wstring FullPath(const std::wstring& path) {
  return BufferText([&](wchar_t* buffer, DWORD size) {
    DWORD length = ::GetFullPathNameW(path.c_str(), size, buffer, nullptr);
    return length >= size ? length + 1 : length;
  });
}

inline std::wstring DriveRoot(wchar_t drive) { return std::wstring{drive, L':', L'\\'}; }

// A drive's root keeps its "\"; any other folder loses a trailing one.
inline std::wstring WithoutTrailingSeparator(std::wstring folder) {
  if (folder.size() > 3 && IsSeparator(folder.back())) folder.pop_back();
  return folder;
}

}  // namespace mobu::win32
