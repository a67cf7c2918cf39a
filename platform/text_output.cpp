#include "platform/text_output.h"

#include <utility>

#include "platform/codec.h"
#include "platform/file_error.h"

namespace mobu {
namespace {

// Output is gathered into writes of about this size: few system calls for
// large files, little memory.
constexpr std::size_t kFlushSize = 64 * 1024;

}  // namespace

TextOutput TextOutput::Create(FileSystem& fs, const std::wstring& path) {
  return TextOutput(path, fs.OpenForWriting(path));
}

TextOutput TextOutput::Append(FileSystem& fs, const std::wstring& path) {
  return TextOutput(path, fs.OpenForAppend(path));
}

TextOutput::TextOutput(std::wstring path, std::unique_ptr<WritableFile> file)
    : path_(std::move(path)),
      file_(std::move(file)),
      listener_(dynamic_cast<InvalidBytesListener*>(file_.get())) {}

TextOutput::TextOutput(TextOutput&& other) noexcept
    : path_(std::move(other.path_)),
      file_(std::move(other.file_)),
      listener_(other.listener_),
      buffer_(std::move(other.buffer_)),
      line_(other.line_) {
  other.buffer_.clear();
}

TextOutput& TextOutput::operator=(TextOutput&& other) noexcept {
  if (this != &other) {
    // The file this one held is finished first, as its destructor would.
    TextOutput finished(std::move(*this));
    path_ = std::move(other.path_);
    file_ = std::move(other.file_);
    listener_ = other.listener_;
    buffer_ = std::move(other.buffer_);
    line_ = other.line_;
    other.buffer_.clear();
  }
  return *this;
}

TextOutput::~TextOutput() {
  if (!file_) return;
  try {
    Close();
  } catch (...) {
    // A destructor cannot report; Close is the call that does.
  }
}

void TextOutput::Write(std::wstring_view text) {
  // Writing after Close is refused like a write the file system refuses.
  if (!file_) throw FileError(path_, FailureReason::kCannotWrite);
  Encode(text);
  if (buffer_.size() >= kFlushSize) Flush();
}

void TextOutput::WriteLine(std::wstring_view line) {
  if (!file_) throw FileError(path_, FailureReason::kCannotWrite);
  Encode(line);
  buffer_ += "\r\n";
  ++line_;
  if (buffer_.size() >= kFlushSize) Flush();
}

void TextOutput::Encode(std::wstring_view text) {
  const auto invalid = AppendCp932(text, buffer_);
  if (invalid && listener_) listener_->CarriesInvalidBytes(line_, *invalid);
}

void TextOutput::Flush() {
  if (buffer_.empty()) return;
  try {
    file_->Append(buffer_);
  } catch (...) {
    // What the file refused is not offered again by a later write.
    buffer_.clear();
    throw;
  }
  buffer_.clear();
}

void TextOutput::Sync() {
  if (!file_) throw FileError(path_, FailureReason::kCannotWrite);
  Flush();
  file_->Sync();
}

void TextOutput::Close() {
  if (!file_) return;
  // The file is taken out first: after a failure here nothing is written
  // twice by a later Close or by the destructor, and the file is still
  // released when its object goes.
  std::unique_ptr<WritableFile> file = std::move(file_);
  std::string pending = std::move(buffer_);
  buffer_.clear();
  if (!pending.empty()) file->Append(pending);
  file->Close();
}

void AppendLineToFile(FileSystem& fs, const std::wstring& path, std::wstring_view line) {
  std::string record = EncodeCp932(line);
  record += "\r\n";
  std::unique_ptr<WritableFile> file = fs.OpenForAppend(path);
  file->Append(record);
  file->Sync();
  file->Close();
}

FileRewrite::FileRewrite(FileSystem& fs, std::wstring path, std::wstring work_path,
                         Replacement replacement)
    : fs_(fs), path_(std::move(path)), work_path_(std::move(work_path)), replacement_(replacement) {
  NamingFailuresAs(path_, [&] { output_.emplace(TextOutput::Create(fs_, work_path_)); });
}

FileRewrite::~FileRewrite() {
  if (committed_) return;
  // Nothing of the work file is worth keeping; failures here change nothing
  // for the old file, which is what matters.
  try {
    if (output_) output_->Close();
  } catch (...) {
  }
  output_.reset();
  try {
    fs_.DeleteFile(work_path_);
  } catch (...) {
  }
}

void FileRewrite::WriteLine(std::wstring_view line) {
  NamingFailuresAs(path_, [&] { output_->WriteLine(line); });
}

void FileRewrite::Commit() {
  NamingFailuresAs(path_, [&] {
    output_->Sync();
    output_->Close();
    fs_.RenameReplacing(work_path_, path_);
    if (replacement_ == Replacement::kReachesDisk) fs_.FlushFolder(FolderPart(path_));
  });
  committed_ = true;
}

}  // namespace mobu
