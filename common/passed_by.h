#pragma once
// A file under a batch's source root that looked like a boring by its name
// and was found to be none (a delivery disc's index and management files):
// passed by, neither converted nor counted among the borings.
#include <string>

namespace mobu {

struct PassedBy {
  std::wstring source;  // the file, as the batch names its borings
  std::wstring reason;  // a Japanese sentence
  bool operator==(const PassedBy&) const = default;
};

}  // namespace mobu
