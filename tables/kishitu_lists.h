#pragma once
// The soil name lists of the PATDAT folder: KISHITU.TXT (the main list, a
// four-digit code for each name) and XKISHITU.TXT (the names added so far).
// A name in neither list gets a new code and is added to both, so later
// lookups and later runs find it in the main list.
#include <memory>
#include <string>
#include <vector>

#include "common/run_report.h"
#include "platform/file_system.h"
#include "tables/table_cache.h"
#include "tables/table_turn.h"

namespace mobu {

enum class KishituStatus {
  kFound = 0,        // blank name (no code), or exact match in KISHITU.TXT
  kNewEntry = 1,     // in neither list: a new entry made in both
  kFromAdded = 2,    // exact match in XKISHITU.TXT only: its record appended to KISHITU.TXT
};

struct KishituCode {
  KishituStatus status = KishituStatus::kFound;
  std::wstring code;  // empty for a blank name
};

// The two lists held in memory for the many lookups of one step, with the
// same results, the same files and the same failures as a reading of the
// files for each name. Both lists are read at the first lookup of a name
// that is not blank (XKISHITU.TXT only when a name is missing from
// KISHITU.TXT), under the lock of the two lists, which is then held until
// Save. Names added are kept in memory until Save writes them: XKISHITU.TXT
// replaced in one step, then every record added to KISHITU.TXT appended in
// one write, then the marker. Without Save nothing is written.
class KishituLists {
 public:
  // With a report, Save tells it every record it added to either list. With
  // a cache, the lists an earlier run left there serve while their files are
  // as that run wrote them, and Save leaves them there for the next. With a
  // turn, a name not in the lists is added only in the run's turn.
  KishituLists(FileSystem& fs, std::wstring patdat_folder, RunReport* report = nullptr,
               TableCache* tables = nullptr, const TableTurn* turn = nullptr);
  ~KishituLists();
  KishituLists(const KishituLists&) = delete;
  KishituLists& operator=(const KishituLists&) = delete;

  KishituCode FindCode(const std::wstring& name, int number);
  // Writes what the lookups added and lets go of the lists and their lock;
  // a later lookup reads them afresh.
  void Save();

 private:
  void Tell(std::vector<AddedRecord>& saved);
  void LetGo();
  template <typename List>
  std::unique_ptr<List> Open(const std::wstring& path);
  template <typename List>
  void Keep(std::unique_ptr<List> list);
  struct MainList;
  struct AddedList;
  FileSystem& fs_;
  std::wstring patdat_folder_;
  RunReport* report_;
  TableCache* tables_;
  const TableTurn* turn_;
  // Records added in memory, for the report once Save has written them.
  std::vector<AddedRecord> added_to_main_;
  std::vector<AddedRecord> added_to_added_;
  std::unique_ptr<FileLock> lock_;
  std::unique_ptr<MainList> main_;
  std::unique_ptr<AddedList> added_;
};

}  // namespace mobu
