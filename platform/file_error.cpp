/*
 * Builds the texts of a FileError: the user-facing reason chosen by the failure kind, with the
 * record number in front for the two record failures, and the UTF-8 path-and-reason string that
 * what() hands out. That string is made once, at construction, so what() only returns a pointer
 * into it.
 */
#include "platform/file_error.h"

#include <utility>

#include "platform/codec.h"

namespace mobu {
namespace {

// "12 件目の" for a record at fault; nothing when no record number is known.
std::wstring RecordPrefix(long record) {
  // Negative numbers count as no record, just as 0 does.
  if (record <= 0) return L"";
  return std::to_wstring(record) + L" 件目の";
}

}  // namespace

FileError::FileError(std::wstring path, FailureReason reason, long record)
    : path_(std::move(path)), reason_(reason), record_(record) {
  // Building what_ here lets the noexcept what() return a pointer that stays valid as long as the
  // error without converting anything.
  what_ = ToUtf8(path_) + ": " + ToUtf8(ReasonText());
}

std::wstring FileError::ReasonText() const {
  switch (reason_) {
    case FailureReason::kMissing:
      return L"ファイルがありません。";
    case FailureReason::kCannotRead:
      return L"ファイルを読み込めません。";
    case FailureReason::kCannotWrite:
      return L"ファイルに書き込めません。";
    case FailureReason::kShortRecord:
      return RecordPrefix(record_) + L"データが足りません。";
    case FailureReason::kNotNumeric:
      return RecordPrefix(record_) + L"データが数値ではありません。";
    case FailureReason::kCannotMakeFolder:
      return L"フォルダを作成できません。";
    case FailureReason::kTableLocked:
      return L"ほかの変換が使用中です。しばらくしてからやり直してください。";
    case FailureReason::kAfterEndMark:
      return L"終わりの印（Ctrl-Z）の後には書き足せません。";
  }
  // Reached only for a value outside the listed reasons.
  return L"";
}

}  // namespace mobu
