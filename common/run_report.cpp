#include "common/run_report.h"

#include <algorithm>

namespace mobu {
std::vector<ReportedFile>::iterator RunReport::Find(const std::wstring& name) {
  const std::wstring key = PathKey(name);
  return std::find_if(files_.begin(), files_.end(),
                      [&](const ReportedFile& file) { return PathKey(file.name) == key; });
}

void RunReport::FileMade(const std::wstring& name, FileHow how) {
  auto found = Find(name);
  if (found == files_.end()) {
    files_.push_back({name, how, 0});
  } else {
    found->how = how;
  }
}

bool RunReport::TellRepeat(const std::wstring& file, std::optional<int> field, long record) {
  auto in_file = repeats_.find(file);
  if (in_file == repeats_.end()) in_file = repeats_.emplace(file, std::map<int, Repeats>()).first;
  Repeats& repeats = in_file->second[field.value_or(0)];
  if (repeats.told < kRepeatsTold) {
    ++repeats.told;
    return true;
  }
  if (repeats.more++ == 0) repeats.first_more = record;
  repeats.last_more = record;
  return false;
}

void RunReport::SumUpRepeats() {
  for (const auto& [file, fields] : repeats_) {
    for (const auto& [field, repeats] : fields) {
      if (repeats.more == 0) continue;
      findings.push_back({Severity::kWarning, file, repeats.first_more,
                          field ? std::optional<int>(field) : std::nullopt,
                          L"この欄には、ほかに " + std::to_wstring(repeats.more) + L" 行（" +
                              std::to_wstring(repeats.first_more) + L" 行目から " +
                              std::to_wstring(repeats.last_more) +
                              L" 行目まで）同じ種類の指摘があります。最初の " +
                              std::to_wstring(kRepeatsTold) + L" 件だけを個別に挙げています。"});
    }
  }
  repeats_.clear();
}

void RunReport::FileGone(const std::wstring& name) {
  auto found = Find(name);
  if (found != files_.end()) files_.erase(found);
}

void ReportingFileSystem::SetDestination(const std::wstring& folder) {
  destination_ = folder;
  destination_key_ = PathKey(folder);
}

void ReportingFileSystem::MeasureFiles() {
  for (auto& file : report_.mutable_files()) {
    file.bytes = target().FileLength(destination_ + file.name).value_or(0);
  }
}

std::optional<std::wstring> ReportingFileSystem::InDestination(const std::wstring& path) const {
  if (destination_.empty() || PathKey(FolderPart(path)) != destination_key_) return std::nullopt;
  return FileNamePart(path);
}

std::uint64_t ReportingFileSystem::OpenCreatingLength(const std::wstring& path) {
  auto name = InDestination(path);
  const bool existed = name && target().Attributes(path).has_value();
  std::uint64_t length = target().OpenCreatingLength(path);
  if (name && !existed) report_.FileMade(*name, FileHow::kWritten);
  return length;
}

std::unique_ptr<WritableFile> ReportingFileSystem::OpenForWriting(const std::wstring& path,
                                                                 bool append) {
  auto file = target().OpenForWriting(path, append);
  if (auto name = InDestination(path)) report_.FileMade(*name, FileHow::kWritten);
  return file;
}

void ReportingFileSystem::CopyFile(const std::wstring& from, const std::wstring& to) {
  target().CopyFile(from, to);
  if (auto name = InDestination(to)) report_.FileMade(*name, FileHow::kCopied);
}

void ReportingFileSystem::DeleteFile(const std::wstring& path) {
  target().DeleteFile(path);
  if (auto name = InDestination(path)) report_.FileGone(*name);
}

void ReportingFileSystem::RenameFile(const std::wstring& from, const std::wstring& to) {
  target().RenameFile(from, to);
  if (auto name = InDestination(from)) report_.FileGone(*name);
  if (auto name = InDestination(to)) report_.FileMade(*name, FileHow::kRenamed);
}

// Only a rewrite in place renames over a file: its work file takes the
// file's place.
void ReportingFileSystem::RenameReplacing(const std::wstring& from, const std::wstring& to) {
  target().RenameReplacing(from, to);
  if (auto name = InDestination(from)) report_.FileGone(*name);
  if (auto name = InDestination(to)) report_.FileMade(*name, FileHow::kReworked);
}

}  // namespace mobu
