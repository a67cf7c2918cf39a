/*
 * Implements the report and the file system that feeds it. ReportingFileSystem forwards each call
 * to its target first. For a path in the destination folder (compared by PathKey) it then tells
 * the report what happened: made, gone or renamed. Files opened for writing are wrapped in
 * CheckedFile, which tells each line that carries bytes outside Shift-JIS. The report keeps files_
 * and keys_ side by side, so an index from Find fits both and both must change together. Repeated
 * findings are counted per file and field; SumUpRepeats turns the ones not told into summary
 * findings and clears the counters.
 */
#include "common/run_report.h"

#include <algorithm>
#include <cstdio>

#include "common/finding_texts.h"
#include "common/messages.h"
#include "platform/codec.h"
#include "platform/text_output.h"

namespace mobu {
namespace {

// A file of the destination folder as the run writes it. Bytes that form no
// Shift-JIS character are carried through from the source unchanged; each
// line that holds such bytes is told, since the target system may read them
// as something else.
class CheckedFile : public WritableFile, public InvalidBytesListener {
 public:
  CheckedFile(std::unique_ptr<WritableFile> target, RunReport& report, std::wstring name)
      : target_(std::move(target)), report_(report), name_(std::move(name)) {}

  void Append(std::string_view bytes) override { target_->Append(bytes); }
  void Sync() override { target_->Sync(); }
  void Close() override { target_->Close(); }

  void CarriesInvalidBytes(long line, unsigned char first) override {
    // A line written in pieces is told once.
    if (line == last_told_ || !report_.TellRepeat(name_, std::nullopt, line)) return;
    last_told_ = line;
    char hex[8];
    // The first invalid byte as hex, such as "0x81"; eight chars hold the four characters and the
    // terminator.
    std::snprintf(hex, sizeof hex, "0x%02X", first);
    report_.findings.push_back(
        {Severity::kInfo, name_, line, std::nullopt,
         UndecodableBytesFinding(FromUtf8(hex))});
  }

 private:
  std::unique_ptr<WritableFile> target_;
  RunReport& report_;
  std::wstring name_;
  long last_told_ = 0;
};

}  // namespace

std::wstring ResultText(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::kCompleted: return kCompletedResult;
    case RunOutcome::kFailed: return kFailedResult;
    case RunOutcome::kRefused: return kRefusedResult;
  }
  // Reached only for a value outside the three enumerators.
  return kFailedResult;
}

void AddedNames::Add(const std::vector<AddedRecord>& records) {
  for (const auto& record : records) {
    // XKISHITU.TXT folds into the KISHITU.TXT family, so one name added to both tables is one set
    // entry and counts once.
    names_.emplace(record.table == L"XKISHITU.TXT" ? std::wstring(L"KISHITU.TXT") : record.table,
                   record.name);
  }
}

std::wstring RunReport::BoringName() const {
  // An empty exchange-file name falls back to the boring log's name, and then to empty.
  if (title && !title->boring_name.empty()) return title->boring_name;
  return log ? log->name : std::wstring();
}

std::wstring RunReport::StopReason() const {
  // A run that is not complete but showed no message also gives an empty reason.
  if (outcome == RunOutcome::kCompleted || messages.empty()) return L"";
  std::wstring text = messages.back();
  std::replace(text.begin(), text.end(), L'\n', L' ');
  return text;
}

std::size_t RunReport::Find(const std::wstring& key) const {
  return static_cast<std::size_t>(std::find(keys_.begin(), keys_.end(), key) - keys_.begin());
}

bool RunReport::FirstReadOfEarlierFile(const std::wstring& name) {
  std::wstring key = PathKey(name);
  // A file the run has already made is not an earlier file, and an earlier file is reported only
  // on its first read.
  if (Find(key) < files_.size() ||
      std::find(earlier_keys_.begin(), earlier_keys_.end(), key) != earlier_keys_.end()) {
    return false;
  }
  earlier_keys_.push_back(std::move(key));
  return true;
}

void RunReport::FileMade(const std::wstring& name, FileHow how) {
  std::wstring key = PathKey(name);
  const std::size_t found = Find(key);
  // A file made again keeps its first place in the order; only how changes.
  if (found == files_.size()) {
    files_.push_back({name, how, 0});
    keys_.push_back(std::move(key));
  } else {
    files_[found].how = how;
  }
}

bool RunReport::TellRepeat(const std::wstring& file, std::optional<int> field, long record) {
  // A step tells a few files and fields line after line: their counts are
  // found again among the last ones used, without a lookup.
  const int field_key = field.value_or(0);
  Repeats* found = nullptr;
  for (const auto& recent : recent_) {
    // Entries with no counter are unused slots and are skipped. Field key 0 stands for no field;
    // fields count from 1, so the two cannot clash.
    if (recent.repeats && recent.field == field_key && recent.file == file) found = recent.repeats;
  }
  if (!found) {
    // operator[] creates a zeroed counter; map nodes do not move, so the pointer stays valid until
    // SumUpRepeats clears the map. The cache slot is overwritten round robin over the 8 entries.
    found = &repeats_[file][field_key];
    recent_[next_recent_] = {file, field_key, found};
    next_recent_ = (next_recent_ + 1) % recent_.size();
  }
  Repeats& repeats = *found;
  if (repeats.told < kRepeatsTold) {
    ++repeats.told;
    return true;
  }
  // For example, cuts on records 1 to 25 of one field: 1 to 10 return true, then more reaches 15,
  // first_more is 11 and last_more is 25.
  if (repeats.more++ == 0) repeats.first_more = record;
  repeats.last_more = record;
  return false;
}

void RunReport::SumUpRepeats() {
  for (const auto& [file, fields] : repeats_) {
    for (const auto& [field, repeats] : fields) {
      if (repeats.more == 0) continue;
      // Field key 0 goes back to no field.
      findings.push_back({Severity::kWarning, file, repeats.first_more,
                          field ? std::optional<int>(field) : std::nullopt,
                          RepeatsFinding(repeats.more, repeats.first_more, repeats.last_more,
                                         kRepeatsTold)});
    }
  }
  // The cache is reset together with the map because its pointers would point into freed nodes.
  repeats_.clear();
  recent_ = {};
}

void RunReport::FileRenamed(const std::wstring& from, const std::wstring& to, FileHow how) {
  const std::wstring key = PathKey(from);
  for (auto& finding : findings) {
    // Findings already stored follow the file to its new name; names are matched by PathKey.
    if (PathKey(finding.file) == key) finding.file = to;
  }
  // A rewrite in place (kReworked) takes the old file's place, so no old name is remembered for
  // it.
  if (how == FileHow::kRenamed) renamed_from_.emplace_back(PathKey(to), from);
}

std::optional<std::wstring> RunReport::RenamedFrom(const std::wstring& name) const {
  const std::wstring key = PathKey(name);
  for (const auto& [renamed, from] : renamed_from_) {
    if (renamed == key) return from;
  }
  return std::nullopt;
}

void RunReport::FileGone(const std::wstring& name) {
  const std::size_t found = Find(PathKey(name));
  // A name never told is ignored, as is one deleted twice.
  if (found == files_.size()) return;
  files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(found));
  keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(found));
}

void ReportingFileSystem::SetDestination(const std::wstring& folder) {
  destination_ = folder;
  destination_key_ = PathKey(folder);
}

void ReportingFileSystem::MeasureFiles() {
  for (auto& file : report_.mutable_files()) {
    // Only the report asks: a size that cannot be read now, for whatever
    // reason, is told as 0, and the run keeps its outcome.
    try {
      // Plain concatenation relies on destination_ ending with "\".
      file.bytes = target().FileLength(destination_ + file.name).value_or(0);
    } catch (...) {
      file.bytes = 0;
    }
  }
}

std::optional<std::wstring> ReportingFileSystem::InDestination(const std::wstring& path) const {
  // Before SetDestination, destination_ is empty and no path is told.
  if (destination_.empty() || PathKey(FolderPart(path)) != destination_key_) return std::nullopt;
  return FileNamePart(path);
}

std::uint64_t ReportingFileSystem::OpenCreatingLength(const std::wstring& path) {
  auto name = InDestination(path);
  // Existence is checked before the open, because the open creates the file; only a newly created
  // file is told, so an existing file keeps its place and how.
  const bool existed = name && target().Attributes(path).has_value();
  std::uint64_t length = target().OpenCreatingLength(path);
  if (name && !existed) report_.FileMade(*name, FileHow::kWritten);
  return length;
}

std::unique_ptr<WritableFile> ReportingFileSystem::Checked(const std::wstring& path,
                                                          std::unique_ptr<WritableFile> file) {
  auto name = InDestination(path);
  // Files outside the destination are returned unwrapped and unchecked.
  if (!name) return file;
  report_.FileMade(*name, FileHow::kWritten);
  return std::make_unique<CheckedFile>(std::move(file), report_, *name);
}

std::optional<std::uint64_t> ReportingFileSystem::CopyFile(const std::wstring& from, const std::wstring& to) {
  auto length = target().CopyFile(from, to);
  if (auto name = InDestination(to)) report_.FileMade(*name, FileHow::kCopied);
  return length;
}

void ReportingFileSystem::DeleteFile(const std::wstring& path) {
  target().DeleteFile(path);
  if (auto name = InDestination(path)) report_.FileGone(*name);
}

void ReportingFileSystem::RenameFile(const std::wstring& from, const std::wstring& to) {
  target().RenameFile(from, to);
  Renamed(from, to, FileHow::kRenamed);
}

// Only a rewrite in place renames over a file: its work file takes the
// file's place.
void ReportingFileSystem::RenameReplacing(const std::wstring& from, const std::wstring& to) {
  target().RenameReplacing(from, to);
  Renamed(from, to, FileHow::kReworked);
}

void ReportingFileSystem::Renamed(const std::wstring& from, const std::wstring& to, FileHow how) {
  auto old_name = InDestination(from);
  auto new_name = InDestination(to);
  if (old_name) report_.FileGone(*old_name);
  // FileGone comes before FileMade, so a renamed file leaves its old place and is appended at the
  // end. A move into the destination is only made, a move out of it only gone.
  if (new_name) report_.FileMade(*new_name, how);
  if (old_name && new_name) report_.FileRenamed(*old_name, *new_name, how);
}

}  // namespace mobu
