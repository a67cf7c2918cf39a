#pragma once
// What one Execute run works with besides the shared state: made at the start
// of the run, gone at its end.
#include <string>

namespace mobu {

struct RunState {
  std::wstring source_path;       // normalised, ending with "\"
  std::wstring destination_path;  // normalised, ending with "\"
  // Source components 1 to 4, each followed by "\".
  std::wstring source_base_folder;
  // Destination components 3, 4 and 5 (empty where the path has fewer).
  std::wstring destination_component3;
  std::wstring destination_component4;
  std::wstring destination_component5;
  // Fields 5 and 6 of the old count file.
  std::wstring count_value5;
  std::wstring count_value6;
};

}  // namespace mobu
