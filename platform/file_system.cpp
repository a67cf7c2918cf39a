/*
 * Provides the Windows-form path helpers the backends share, and the one backend of the process.
 * MatchesPattern first rewrites the pattern, replacing the wildcards whose meaning depends on a
 * neighbouring dot with marker characters. Matcher then walks pattern and name together
 * recursively, remembering each pattern-and-name position pair it has tried so that no pair is
 * explored twice. PathComponents splits a path after its drive, and PathKey folds, trims and
 * resolves those components into one key per entry.
 */
#include "platform/file_system.h"

#include <algorithm>
#include <vector>

namespace mobu {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

wchar_t FoldCase(wchar_t c) { return (c >= L'a' && c <= L'z') ? c - L'a' + L'A' : c; }

// The wildcards that Windows turns a search pattern into before matching it:
// a "*" just before a dot stops at the name's last dot, a "?" may match
// nothing where the name reaches a dot or its end, and a dot before a
// wildcard or at the end may match the end of the name.
constexpr wchar_t kStarBeforeDot = 1;
constexpr wchar_t kQuestionMark = 2;
constexpr wchar_t kDotOrEnd = 3;

std::wstring TranslatePattern(std::wstring_view pattern) {
  // Taken as a plain star, which matches every name.
  if (pattern == L"*.*") return L"*";
  std::wstring out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    wchar_t c = pattern[i];
    wchar_t next = i + 1 < pattern.size() ? pattern[i + 1] : L'\0';
    if (c == L'*' && next == L'.') {
      out += kStarBeforeDot;
    } else if (c == L'?') {
      out += kQuestionMark;
    } else if (c == L'.' && (next == L'?' || next == L'*' || next == L'\0')) {
      out += kDotOrEnd;
    } else {
      out += c;
    }
  }
  return out;
}

class Matcher {
 public:
  // tried_ holds one flag for each pair of pattern position and name position, end positions
  // included: (pattern length + 1) × (name length + 1) flags.
  Matcher(std::wstring_view name, std::wstring pattern)
      : name_(name),
        pattern_(std::move(pattern)),
        last_dot_(name.rfind(L'.')),
        tried_((pattern_.size() + 1) * (name.size() + 1), false) {}

  bool Matches(std::size_t p, std::size_t n) {
    // The pattern is used up, so the match succeeds only if the name is used up too.
    if (p == pattern_.size()) return n == name_.size();
    std::size_t state = p * (name_.size() + 1) + n;
    if (tried_[state]) return false;  // this state already failed
    // The state is marked before it is stepped, so each state is evaluated at most once. A state
    // that succeeded is never reached again, because success returns straight up through the ||
    // chains.
    tried_[state] = true;
    return Step(p, n);
  }

 private:
  bool Step(std::size_t p, std::size_t n) {
    const bool at_end = n == name_.size();
    switch (wchar_t c = pattern_[p]) {
      case L'*':
        return Matches(p + 1, n) || (!at_end && Matches(p, n + 1));
      case kStarBeforeDot:
        // This star may take characters only before the name's last dot. For "*.TXT" against
        // "A.B.TXT", last_dot_ is 3, so the star takes "A.B" and the literal dot matches at index
        // 3. In a name without a dot it may take everything.
        return Matches(p + 1, n) ||
               (!at_end && (last_dot_ == std::wstring_view::npos || n < last_dot_) &&
                Matches(p, n + 1));
      case kQuestionMark:
        // At a dot or at the end, "?" matches nothing, so "A?.TXT" matches "A.TXT".
        if (at_end || name_[n] == L'.') return Matches(p + 1, n);
        return Matches(p + 1, n + 1);
      case kDotOrEnd:
        if (at_end) return Matches(p + 1, n);
        return name_[n] == L'.' && Matches(p + 1, n + 1);
      default:
        // A literal matches one character with ASCII letters folded to upper case; other
        // characters must be equal.
        return !at_end && FoldCase(name_[n]) == FoldCase(c) && Matches(p + 1, n + 1);
    }
  }

  std::wstring_view name_;
  std::wstring pattern_;
  std::size_t last_dot_;
  std::vector<bool> tried_;
};

// Gives the index of the last "\" or "/", or npos when there is none.
std::size_t LastSeparator(std::wstring_view path) {
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1])) return i - 1;
  }
  return std::wstring_view::npos;
}

}  // namespace

FileSystem& NativeFileSystem() {
  // Made on the first call, with the initialization guarded by the language against concurrent
  // first calls, and kept until the process ends.
  static const std::unique_ptr<FileSystem> backend = MakeNativeFileSystem();
  return *backend;
}

bool HasDrive(std::wstring_view path) {
  return path.size() >= 2 && path[1] == L':' &&
         ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

std::vector<std::wstring> PathComponents(std::wstring_view path) {
  // Only the drive is dropped, so "D:X" yields the single component "X".
  if (HasDrive(path)) path.remove_prefix(2);
  std::vector<std::wstring> components;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      // An empty stretch between separators is skipped, so leading, trailing and doubled
      // separators leave no component.
      if (i > start) components.emplace_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return components;
}

bool MatchesPattern(std::wstring_view name, std::wstring_view pattern) {
  Matcher matcher(name, TranslatePattern(pattern));
  return matcher.Matches(0, 0);
}

std::wstring FileNamePart(std::wstring_view path) {
  std::size_t separator = LastSeparator(path);
  if (separator != std::wstring_view::npos) return std::wstring(path.substr(separator + 1));
  // With no separator, a drive prefix is still removed: "D:X.TXT" gives "X.TXT", and "D:" gives an
  // empty name.
  return std::wstring(HasDrive(path) ? path.substr(2) : path);
}

std::wstring FolderPart(std::wstring_view path) {
  std::size_t separator = LastSeparator(path);
  if (separator != std::wstring_view::npos) return std::wstring(path.substr(0, separator + 1));
  // With neither a separator nor a drive, the folder part is empty.
  return std::wstring(HasDrive(path) ? path.substr(0, 2) : std::wstring_view());
}

std::wstring_view WindowsTrimmed(std::wstring_view name) {
  // npos + 1 is 0: a name of dots and blanks only becomes empty.
  return name.substr(0, name.find_last_not_of(L". ") + 1);
}

bool IsValidWindowsName(std::wstring_view name) {
  return std::none_of(name.begin(), name.end(), [](wchar_t c) {
    return c < 0x20 || std::wstring_view(L"<>:\"|?*").find(c) != std::wstring_view::npos;
  });
}

std::wstring PathKey(std::wstring_view path) {
  std::vector<std::wstring> names;
  for (const auto& component : PathComponents(path)) {
    if (component == L".") continue;
    if (component == L"..") {
      // A ".." with nothing left to climb is dropped, so "D:\..\X" gives the key "D:\X".
      if (!names.empty()) names.pop_back();
      continue;
    }
    std::wstring name(WindowsTrimmed(component));
    for (auto& c : name) c = FoldCase(c);
    names.push_back(std::move(name));
  }
  std::wstring key;
  // Only a drive letter is folded here. A path without a drive gets a key made of its components
  // alone, each preceded by "\".
  if (HasDrive(path)) key = {FoldCase(path[0]), L':'};
  for (const auto& name : names) key += L"\\" + name;
  return key;
}

}  // namespace mobu
