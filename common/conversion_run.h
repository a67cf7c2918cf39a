#pragma once
// One conversion run: everything its steps share, made by RunConversion and
// passed to every step. Nothing of a run lives anywhere else, so runs can go
// on side by side in one process, each on a file system of its own.
#include <string>
#include <utility>
#include <vector>

#include "common/code_tables.h"
#include "common/messages.h"
#include "common/prompter.h"
#include "common/run_report.h"
#include "platform/file_system.h"

namespace mobu {

// The shared tables' cache and order of additions belong to tables/, a layer
// above this one: a run only points at them.
class TableCache;
class TableTurn;
class HeldFolderFileSystem;

// The settings that the start-up reads before any run.
struct StartupSettings {
  // The PATDAT folder, from line 2 of Patdat32.ini, ending with "\".
  std::wstring patdat_folder;
};

// What a run of a batch shares with the others: what they read of the
// reference tables, and its place in the order in which they add to them.
struct BatchShare {
  TableCache* tables = nullptr;
  const TableTurn* turn = nullptr;
};

struct ConversionRun {
  ConversionRun(FileSystem& file_system, Prompter& run_prompter, StartupSettings startup,
                RunReport* run_report = nullptr)
      : fs(file_system), prompter(run_prompter), settings(std::move(startup)), report(run_report) {}
  ConversionRun(const ConversionRun&) = delete;
  ConversionRun& operator=(const ConversionRun&) = delete;

  FileSystem& fs;
  Prompter& prompter;
  const StartupSettings settings;
  // Where the run tells what it does; nothing when no one asked.
  RunReport* const report;
  // What earlier runs read of the reference tables; nothing for a run alone.
  TableCache* tables = nullptr;
  // The run's place among the runs of its batch; nothing for a run alone.
  const TableTurn* turn = nullptr;
  // What fs knows of the destination folder while the run holds it, told
  // when the hold is taken and when it goes; nothing when no one knows.
  HeldFolderFileSystem* held_folder = nullptr;

  // Normalised, each ending with "\".
  std::wstring source_folder;
  std::wstring destination_folder;

  // The soil description code tables and KonnyuTable, filled for this run.
  SoilCodeTables code_tables;
  std::vector<KonnyuEntry> konnyu_table;

  const std::wstring& patdat_folder() const { return settings.patdat_folder; }
  // What the run tells its report, when it has one.
  void Skipped(const std::wstring& output, const std::wstring& source) {
    if (report) report->skipped.push_back({output, source, std::nullopt});
  }
  // An output not written because the setting it needs names no folder:
  // told to the user, and to the report as a skipped step and a warning.
  void LeftOutForSetting(const std::wstring& output, const std::wstring& setting,
                         const std::wstring& reason, const std::wstring& advice) {
    const std::wstring line = output + kNotWrittenBefore + reason + kNotWrittenAfter;
    prompter.TellLeftOut(line);
    if (!report) return;
    report->skipped.push_back({output, setting, reason});
    report->findings.push_back(Finding{Severity::kWarning, setting, 1, std::nullopt, line + advice});
  }
  void Added(const std::wstring& table, const std::wstring& code, const std::wstring& name) {
    if (report) report->added.push_back({table, code, name});
  }
  // The finding is made only when there is a report to tell.
  template <typename MakeFinding>
  void Found(MakeFinding make) {
    if (report) report->findings.push_back(make());
  }
  // A finding of a kind that may come on every line of a file: past the
  // first few of a file and field, the report only counts them.
  template <typename MakeFinding>
  void FoundRepeatable(const std::wstring& file, std::optional<int> field, long record,
                       MakeFinding make) {
    if (report && report->TellRepeat(file, field, record)) report->findings.push_back(make());
  }

  // A step reads a file of the destination folder that holds data. When
  // this run did not make it (the source lacked the file it comes from), it
  // is an earlier conversion's: converted as it is, and the report warns of
  // it, once a file.
  void ReadsFromDestination(const std::wstring& name) {
    if (report && report->FirstReadOfEarlierFile(name)) {
      report->findings.push_back(
          Finding{Severity::kWarning, name, 1, std::nullopt, name + kEarlierFileFinding});
    }
  }
  // A file of the destination folder, formed as the steps form it: the
  // folder, "\" and the name (the doubled separator is harmless).
  std::wstring DestinationFile(const std::wstring& name) const {
    return destination_folder + L"\\" + name;
  }
};

}  // namespace mobu
