#pragma once
// What a conversion run did, told by the run itself as it goes: the message
// boxes it showed, every file of the destination folder it made or changed,
// the steps it skipped for want of a source, every record it added to a
// shared table, and every place where it cut, replaced or left out
// information without stopping.
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/boring_position.h"
#include "common/prompter.h"
#include "platform/forwarding_file_system.h"

namespace mobu {

enum class RunOutcome {
  kCompleted,  // every step ran
  kRefused,    // the start-up or a check refused, or the user said No
  kFailed,     // a step failed; the steps before it stay done
};

// The result of a run in a word, as a batch shows it: "完了", "失敗" or "中止".
std::wstring ResultText(RunOutcome outcome);

enum class FileHow { kCopied, kRenamed, kWritten, kReworked };

struct ReportedFile {
  std::wstring name;  // in the destination folder
  FileHow how;        // the last thing the run did to it
  std::uint64_t bytes = 0;
};

struct SkippedStep {
  std::wstring output;
  std::wstring source;  // a file, or the setting that names no folder
  // Only for a step left out for want of a setting: why, in the user's words.
  std::optional<std::wstring> reason;
};

struct AddedRecord {
  std::wstring table;  // as named in the PATDAT folder
  std::wstring code;
  std::wstring name;   // without blanks at its ends
  bool operator==(const AddedRecord&) const = default;
};

// A name added to the shared tables, counted once however many tables took
// it. The soil lists KISHITU.TXT and XKISHITU.TXT are one family: they hold
// one set of names, and a new soil name goes to both (a name found only in
// XKISHITU.TXT goes to KISHITU.TXT alone). Each title table (L1.txt, L2.txt,
// L3.txt) is a family of its own, since each holds another kind of name
// (the same text in two of them is two names). A name is its family and its
// text as trimmed; its code plays no part, for a name gets one code.
class AddedNames {
 public:
  void Add(const std::vector<AddedRecord>& records);
  std::size_t count() const { return names_.size(); }

 private:
  // The family (the table's name, XKISHITU.TXT as KISHITU.TXT) and the name.
  std::set<std::pair<std::wstring, std::wstring>> names_;
};

enum class Severity { kWarning, kInfo };

struct Finding {
  Severity severity;
  std::wstring file;
  long record = 0;           // from 1
  std::optional<int> field;  // from 1
  std::wstring text;
};

// The title values of a boring exchange file that the target files have no
// place for, each as the file writes it (without blanks at its ends), so
// that an engineer can type them into the target system by hand; a value the
// file does not give is empty.
struct GroundwaterLevel {
  std::wstring depth;  // in metres below the ground (-99.99 may stand for none)
  std::wstring date;   // of the measurement
  std::wstring state;  // of the drilling then, as a text (作業開始時, …)
  std::wstring note;   // the kind of level (清水位、不圧, 水位無し, …)
  bool operator==(const GroundwaterLevel&) const = default;
};

struct BoringTitle {
  std::wstring boring_name{};       // ボーリング名
  std::wstring survey_name{};       // 調査名
  std::wstring ground_elevation{};  // 孔口標高, in metres
  std::wstring total_length{};      // in metres
  std::wstring total_length_name{}; // as the version names it: 総掘進長, from 4.00 on 総削孔長
  std::wstring survey_start{}, survey_end{};  // 調査期間
  // Those that hold something, in document order.
  std::vector<GroundwaterLevel> groundwater_levels{};
  bool operator==(const BoringTitle&) const = default;
};

// What the boring log picture of a completed run shows, taken from the files
// the run wrote: the soil column of X1.txt, the N-values of X5.txt, and the
// work's title and the boring's name of titl01.txt (its lines 1 and 2).
struct BoringLog {
  struct Layer {
    double bottom = 0;  // metres
    std::wstring description;
    std::wstring code;
  };
  struct NValue {
    double depth = 0;
    double value = 0;
  };
  std::wstring caption;  // the work's title
  std::wstring name;     // the boring's
  std::vector<Layer> layers;
  std::vector<NValue> n_values;
};

class RunReport {
 public:
  std::wstring source;       // the folder texts, normalised once checked
  std::wstring destination;
  RunOutcome outcome = RunOutcome::kRefused;
  std::vector<std::wstring> messages;
  // The answer each message box got, by the index of its message; a message
  // told without a box (a boring refused before its run) has none.
  std::map<std::size_t, Answer> answers;
  std::vector<SkippedStep> skipped;
  std::vector<AddedRecord> added;
  std::vector<Finding> findings;
  std::optional<BoringLog> log;  // for a completed run
  std::optional<BoringTitle> title;  // for a boring exchange file that was read
  // Where the boring lies, as its source writes it: told once the source is
  // known (a folder whose TITL2.TXT holds nothing gives none).
  std::optional<PositionTexts> position;

  // The boring's name: an exchange file's own, else the title's (line 2 of
  // titl01.txt, read for the boring log); empty when neither gives one.
  std::wstring BoringName() const;

  // Where the boring lies on a map; nothing without a valid position.
  std::optional<MapPosition> MapPlace() const {
    return position ? MapPositionOf(*position) : std::nullopt;
  }

  // What stopped or refused the run, on one line (the last message, its
  // lines joined by blanks); empty for a completed run.
  std::wstring StopReason() const;

  // A finding of a kind that may repeat on every line of a file (a column
  // cut): the first kRepeatsTold of each file and field are told one by one,
  // the rest in one finding that says how many more and where they end.
  static constexpr int kRepeatsTold = 10;
  bool TellRepeat(const std::wstring& file, std::optional<int> field, long record);
  // Adds the findings that sum up the repeats not told one by one.
  void SumUpRepeats();

  // The files in the order the run first made or changed them.
  const std::vector<ReportedFile>& files() const { return files_; }
  void FileMade(const std::wstring& name, FileHow how);
  void FileGone(const std::wstring& name);
  // Findings told of a file now go under its new name. A file renamed as it
  // is (not a rewrite taking its place) is remembered by its old name.
  void FileRenamed(const std::wstring& from, const std::wstring& to, FileHow how);
  // The name a file renamed as it is had before; nothing for any other.
  std::optional<std::wstring> RenamedFrom(const std::wstring& name) const;
  // Whether a file of the destination folder that a step reads is one that
  // the run did not make or change, not told before: true once a file.
  bool FirstReadOfEarlierFile(const std::wstring& name);
  std::vector<ReportedFile>& mutable_files() { return files_; }

 private:
  // The index of the file of that path key; the number of files when none.
  std::size_t Find(const std::wstring& key) const;

  std::vector<ReportedFile> files_;
  std::vector<std::wstring> keys_;  // the PathKey of each file's name
  std::vector<std::wstring> earlier_keys_;  // of the earlier files told
  // The PathKey of each file renamed as it is, and its old name.
  std::vector<std::pair<std::wstring, std::wstring>> renamed_from_;
  struct Repeats {
    int told = 0;
    long more = 0;
    long first_more = 0;
    long last_more = 0;
  };
  // By file, then by field (0 for none); looked up on every line that repeats.
  std::map<std::wstring, std::map<int, Repeats>> repeats_;
  struct Recent {
    std::wstring file;
    int field = 0;
    Repeats* repeats = nullptr;
  };
  std::array<Recent, 8> recent_;
  std::size_t next_recent_ = 0;
};

// The run's file system seen through its report: each copy, rename, new file
// and rewrite of a file in the destination folder is told to the report as
// it happens. The destination is known once the paths are checked; nothing
// before that is told.
class ReportingFileSystem : public ForwardingFileSystem {
 public:
  ReportingFileSystem(FileSystem& target, RunReport& report)
      : ForwardingFileSystem(target), report_(report) {}

  void SetDestination(const std::wstring& folder);
  // The sizes of the files told, as they are now.
  void MeasureFiles();

  std::uint64_t OpenCreatingLength(const std::wstring& path) override;
  std::unique_ptr<WritableFile> OpenForWriting(const std::wstring& path) override {
    return Checked(path, target().OpenForWriting(path));
  }
  std::unique_ptr<WritableFile> OpenForAppend(const std::wstring& path) override {
    return Checked(path, target().OpenForAppend(path));
  }
  std::optional<std::uint64_t> CopyFile(const std::wstring& from, const std::wstring& to) override;
  void DeleteFile(const std::wstring& path) override;
  void RenameFile(const std::wstring& from, const std::wstring& to) override;
  void RenameReplacing(const std::wstring& from, const std::wstring& to) override;

 private:
  // The name of a file of the destination folder; nothing for any other.
  std::optional<std::wstring> InDestination(const std::wstring& path) const;
  // A file opened for writing, checked and told when it is the destination's.
  std::unique_ptr<WritableFile> Checked(const std::wstring& path, std::unique_ptr<WritableFile> file);
  void Renamed(const std::wstring& from, const std::wstring& to, FileHow how);

  RunReport& report_;
  std::wstring destination_;      // ending with "\"
  std::wstring destination_key_;  // its PathKey
};

// The run's prompter seen through its report: every message and the answer
// it got are told.
class ReportingPrompter : public Prompter {
 public:
  ReportingPrompter(Prompter& target, RunReport& report) : target_(target), report_(report) {}

  Answer Ask(const RunMessage& message) override {
    const std::size_t index = report_.messages.size();
    report_.messages.push_back(message.text);
    const Answer answer = target_.Ask(message);
    report_.answers[index] = answer;
    return answer;
  }
  void StepsBegin() override { target_.StepsBegin(); }
  void StepsFailed() override { target_.StepsFailed(); }
  void TellLeftOut(const std::wstring& line) override { target_.TellLeftOut(line); }

 private:
  Prompter& target_;
  RunReport& report_;
};

}  // namespace mobu
