#pragma once
// The one failure that every file operation and record read raises: the file
// concerned, what went wrong, and the record at fault where there is one.
#include <exception>
#include <string>

namespace mobu {

enum class FailureReason {
  kMissing,           // ファイルがありません。
  kCannotRead,        // ファイルを読み込めません。
  kCannotWrite,       // ファイルに書き込めません。
  kShortRecord,       // N 件目のデータが足りません。
  kNotNumeric,        // N 件目のデータが数値ではありません。
  kCannotMakeFolder,  // フォルダを作成できません。
  kTableLocked,       // ほかの変換が使用中です。…
  kAfterEndMark,      // 終わりの印（Ctrl-Z）の後には書き足せません。
};

class FileError : public std::exception {
 public:
  FileError(std::wstring path, FailureReason reason, long record = 0);

  const std::wstring& path() const { return path_; }
  FailureReason reason() const { return reason_; }
  long record() const { return record_; }  // 1-based; 0 when no record is at fault

  // What went wrong, in the words the user reads.
  std::wstring ReasonText() const;
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  std::wstring path_;
  FailureReason reason_;
  long record_;
  std::string what_;  // UTF-8 path and reason, for logs and test output
};

// Runs an operation; a FileError it throws is thrown again naming the given
// file, with its reason and record kept: the file the user knows, where the
// operation reached another (the work file of a rewrite).
template <typename Operation>
void NamingFailuresAs(const std::wstring& path, Operation operation) {
  try {
    operation();
  } catch (const FileError& error) {
    throw FileError(path, error.reason(), error.record());
  }
}

}  // namespace mobu
