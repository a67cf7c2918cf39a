// The test file system that fails one chosen operation: what it counts, what
// it throws, and what a failed operation leaves behind.
#include "faulty_file_system.h"

#include <gtest/gtest.h>

#include <functional>

#include "memory_file_system.h"

namespace mobu::test {
namespace {

constexpr wchar_t kTable[] = L"D:\\PATDAT\\XKISHITU.TXT";

class FaultyFileSystemTest : public ::testing::Test {
 protected:
  FaultyFileSystemTest() : memory_(L"D") { memory_.PutFile(kTable, "old\r\n"); }

  // Runs operation and returns the reason of the FileError it throws, also checking that the fault
  // the file system reports as injected carries that same reason; if nothing throws it records a
  // test failure and returns kShortRecord only so the caller still gets a value.
  FailureReason ReasonOf(FaultyFileSystem& fs, const std::function<void()>& operation) {
    try {
      operation();
    } catch (const FileError& error) {
      EXPECT_EQ(fs.injected()->reason(), error.reason());
      return error.reason();
    }
    ADD_FAILURE() << "nothing failed";
    return FailureReason::kShortRecord;
  }

  MemoryFileSystem memory_;
};

TEST_F(FaultyFileSystemTest, TheKthOperationOfItsKindFailsAndNoOther) {
  // Fault{kWrite, 2} counts write operations only: the first Append is write 1, the "b" Append is
  // write 2 and fails, and the "c" Append is write 3 and succeeds.
  FaultyFileSystem fs(memory_, Fault{OperationKind::kWrite, 2});
  auto file = fs.OpenForAppend(kTable);
  file->Append("a\r\n");
  EXPECT_EQ(ReasonOf(fs, [&] { file->Append("b\r\n"); }), FailureReason::kCannotWrite);
  // A failed write writes none of its bytes; later operations succeed.
  EXPECT_EQ(memory_.Content(kTable), "old\r\na\r\n");
  file->Append("c\r\n");
  file->Close();
  EXPECT_EQ(memory_.Content(kTable), "old\r\na\r\nc\r\n");
  // failed_call is the index in log() of the call that failed.
  EXPECT_EQ(fs.log()[fs.failed_call()], std::wstring(L"Append ") + kTable);
  // Finishing a file that was open at the failure is not going on.
  EXPECT_TRUE(fs.calls_after_failure().empty());
  fs.ReadFile(kTable);
  EXPECT_EQ(fs.calls_after_failure(), std::vector<std::wstring>{std::wstring(L"ReadFile ") + kTable});
}

TEST_F(FaultyFileSystemTest, EachOperationThrowsWhatTheRealBackendsThrow) {
  const std::wstring missing = L"D:\\PATDAT\\NONE.TXT";
  struct Case {
    OperationKind kind;
    std::function<void(FileSystem&)> operation;
    std::wstring path;
    FailureReason reason;
  } cases[] = {
      {OperationKind::kOpen, [&](FileSystem& fs) { fs.ReadFile(kTable); }, kTable,
       FailureReason::kCannotRead},
      {OperationKind::kOpen, [&](FileSystem& fs) { fs.OpenCreatingLength(kTable); }, kTable,
       FailureReason::kCannotRead},
      {OperationKind::kOpen, [&](FileSystem& fs) { fs.OpenCreatingLength(missing); }, missing,
       FailureReason::kCannotWrite},
      {OperationKind::kOpen, [&](FileSystem& fs) { fs.OpenForWriting(missing); }, missing,
       FailureReason::kCannotWrite},
      {OperationKind::kOpen, [&](FileSystem& fs) { fs.TryLock(kTable); }, kTable,
       FailureReason::kCannotRead},
      {OperationKind::kOpen, [&](FileSystem& fs) { fs.CopyFile(kTable, missing); }, kTable,
       FailureReason::kCannotRead},
      {OperationKind::kWrite, [&](FileSystem& fs) { fs.CopyFile(kTable, missing); }, missing,
       FailureReason::kCannotWrite},
      {OperationKind::kRename, [&](FileSystem& fs) { fs.RenameFile(kTable, missing); }, missing,
       FailureReason::kCannotWrite},
      {OperationKind::kRename, [&](FileSystem& fs) { fs.RenameReplacing(kTable, missing); },
       missing, FailureReason::kCannotWrite},
      {OperationKind::kDelete, [&](FileSystem& fs) { fs.DeleteFile(kTable); }, kTable,
       FailureReason::kCannotWrite},
      {OperationKind::kMakeFolder, [&](FileSystem& fs) { fs.MakeFolder(L"D:\\NEW"); }, L"D:\\NEW",
       FailureReason::kCannotMakeFolder},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh FaultyFileSystem so its count restarts, and Fault{kind, 1} fails the
    // first operation of that kind, all over the one shared memory_.
    FaultyFileSystem fs(memory_, Fault{c.kind, 1});
    EXPECT_EQ(ReasonOf(fs, [&] { c.operation(fs); }), c.reason) << KindName(c.kind);
    // The path is the one the failing step used: CopyFile's open fails on its source kTable, while
    // its write fails on the target missing.
    EXPECT_EQ(fs.injected()->path(), c.path) << KindName(c.kind);
    // Nothing changed.
    EXPECT_EQ(memory_.Content(kTable), "old\r\n") << KindName(c.kind);
    EXPECT_FALSE(memory_.Attributes(missing)) << KindName(c.kind);
    EXPECT_FALSE(memory_.Attributes(L"D:\\NEW")) << KindName(c.kind);
  }
}

}  // namespace
}  // namespace mobu::test
