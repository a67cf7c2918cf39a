/*
 * Checks TextOutput, which encodes wide text as Shift-JIS lines ended with CR LF, buffers them
 * into large appends and finishes the file once, together with AppendLineToFile, reading back
 * through TextInput::Open, and FileRewrite. FakeFileSystem keeps files in a map, logs every
 * Append, Sync and Close of the files it opens, and can refuse opening, appending or closing; its
 * other members throw. FileRewriteTest uses the file system in memory instead, wrapped by the
 * faulty one either to log calls or to fail one step, and checks that after any failure the old
 * file is whole and the work file is gone.
 */
#include "platform/text_output.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "platform/file_error.h"
#include "platform/file_system.h"
#include "platform/text_input.h"
#include "faulty_file_system.h"
#include "memory_file_system.h"

namespace mobu::text_output_test {
namespace {

// Files held in memory, keyed by the path as written; every Append is
// recorded, and writes can be made to fail.
class FakeFileSystem : public FileSystem {
 public:
  // Keyed by the exact path string with no folding, so tests must look up the same spelling
  // TextOutput was given.
  std::map<std::wstring, std::string> files;
  std::vector<std::string> appends;  // each Append call's bytes, in order
  int syncs = 0;
  int closes = 0;
  // Each refusal throws kCannotWrite naming the path: at open, at every Append, or at Close.
  bool refuse_open = false;
  bool refuse_append = false;
  bool refuse_close = false;
  std::vector<std::pair<long, unsigned char>> told;  // (line, first invalid byte)

  std::string ReadFile(const std::wstring& path) override {
    auto it = files.find(path);
    if (it == files.end()) throw FileError(path, FailureReason::kMissing);
    return it->second;
  }

  std::unique_ptr<WritableFile> OpenForWriting(const std::wstring& path) override {
    if (refuse_open) throw FileError(path, FailureReason::kCannotWrite);
    // Opening for writing empties any earlier content, as a newly made file would.
    files[path].clear();
    return std::make_unique<File>(*this, path);
  }
  std::unique_ptr<WritableFile> OpenForAppend(const std::wstring& path) override {
    if (refuse_open) throw FileError(path, FailureReason::kCannotWrite);
    // try_emplace keeps earlier content, so appends extend it, and makes an empty entry for a path
    // not yet held.
    files.try_emplace(path);
    return std::make_unique<File>(*this, path);
  }

  // Each member below throws through Unused, so a test reaching beyond reading, opening and
  // writing fails instead of passing silently.
  bool DriveReady(wchar_t) override { Unused(); }
  std::wstring SystemFolder() override { Unused(); }
  std::wstring ProgramFolder() override { Unused(); }
  std::optional<FileAttributes> Attributes(const std::wstring&) override { Unused(); }
  std::optional<std::uint64_t> FileLength(const std::wstring&) override { Unused(); }
  std::optional<FileStamp> Stamp(const std::wstring&) override { Unused(); }
  std::uint64_t OpenCreatingLength(const std::wstring&) override { Unused(); }
  std::optional<std::uint64_t> CopyFile(const std::wstring&, const std::wstring&) override { Unused(); }
  void DeleteFile(const std::wstring&) override { Unused(); }
  void RenameFile(const std::wstring&, const std::wstring&) override { Unused(); }
  void RenameReplacing(const std::wstring&, const std::wstring&) override { Unused(); }
  void MakeFolder(const std::wstring&) override { Unused(); }
  void FlushFolder(const std::wstring&) override { Unused(); }
  std::vector<DirEntry> FindFiles(const std::wstring&) override { Unused(); }
  bool SameFolder(const std::wstring&, const std::wstring&) override { Unused(); }
  std::vector<FolderId> FolderLineage(const std::wstring&) override { Unused(); }
  void RemoveFolder(const std::wstring&) override { Unused(); }
  std::unique_ptr<FileLock> TryLockFolder(const std::wstring&) override { Unused(); }
  std::unique_ptr<FileLock> TryLock(const std::wstring&) override { Unused(); }

 private:
  // The file also listens for invalid bytes; that is how TextOutput's reports reach told.
  class File : public WritableFile, public InvalidBytesListener {
   public:
    File(FakeFileSystem& fs, std::wstring path) : fs_(fs), path_(std::move(path)) {}
    void Append(std::string_view bytes) override {
      if (fs_.refuse_append) throw FileError(path_, FailureReason::kCannotWrite);
      // Logged call by call so tests can see how TextOutput groups bytes into writes.
      fs_.appends.emplace_back(bytes);
      fs_.files[path_] += bytes;
    }
    void Sync() override { ++fs_.syncs; }
    void CarriesInvalidBytes(long line, unsigned char first) override {
      fs_.told.emplace_back(line, first);
    }
    void Close() override {
      // A refused close throws before counting, so closes counts only closes that succeeded.
      if (fs_.refuse_close) throw FileError(path_, FailureReason::kCannotWrite);
      ++fs_.closes;
    }

   private:
    FakeFileSystem& fs_;
    std::wstring path_;
  };

  // Being noreturn lets the overrides above compile without returning a value.
  [[noreturn]] static void Unused() { throw std::logic_error("not used by these tests"); }
};

const wchar_t kPath[] = L"D:\\OUT\\X1.txt";

class TextOutputTest : public ::testing::Test {
 protected:
  FakeFileSystem fs_;
};

TEST_F(TextOutputTest, WritesShiftJisLinesEndedWithCrLf) {
  TextOutput out = TextOutput::Create(fs_, kPath);
  out.Write(L"あ,");
  out.WriteLine(L"表1");
  out.WriteLine(L"");
  out.Write(L"ｱ");
  out.Close();
  EXPECT_EQ(fs_.files[kPath], "\x82\xA0,\x95\x5C" "1\r\n\r\n\xB1");
  EXPECT_EQ(fs_.closes, 1);
  // Create ends with Close but no Sync, unlike AppendLineToFile below.
  EXPECT_EQ(fs_.syncs, 0);  // a file made anew need not reach the disk at once
}

// Bytes that form no character, read from a source, go out unchanged; a file
// that listens hears of each piece of a line that carries them, the line
// numbered from 1 and its first such byte given.
TEST_F(TextOutputTest, InvalidBytesGoOutUnchangedAndAreToldToAFileThatListens) {
  // DecodeCp932 keeps bytes that form no character so that encoding gives them back; the ASSERT
  // checks this before the output is judged.
  const std::wstring carried = DecodeCp932("A\x81\x20" "B");
  ASSERT_EQ(EncodeCp932(carried), "A\x81\x20" "B");
  TextOutput out = TextOutput::Create(fs_, kPath);
  out.WriteLine(L"clean");
  out.Write(carried);
  out.Write(L",");
  out.WriteLine(DecodeCp932("\xFC"));
  out.Close();
  EXPECT_EQ(fs_.files[kPath], "clean\r\nA\x81\x20" "B,\xFC\r\n");
  EXPECT_EQ(fs_.told, (std::vector<std::pair<long, unsigned char>>{{2, 0x81}, {2, 0xFC}}));
}

TEST_F(TextOutputTest, CreateReplacesAndAppendExtends) {
  fs_.files[kPath] = "old\r\n";
  {
    // Append keeps the old content; Create below empties it first.
    TextOutput out = TextOutput::Append(fs_, kPath);
    out.WriteLine(L"more");
    out.Close();
  }
  EXPECT_EQ(fs_.files[kPath], "old\r\nmore\r\n");
  {
    TextOutput out = TextOutput::Create(fs_, kPath);
    out.WriteLine(L"new");
    out.Close();
  }
  EXPECT_EQ(fs_.files[kPath], "new\r\n");
}

TEST_F(TextOutputTest, BuffersIntoLargeWrites) {
  TextOutput out = TextOutput::Create(fs_, kPath);
  std::string expected;
  for (int i = 0; i < 3; ++i) {
    out.WriteLine(L"12,345");
    expected += "12,345\r\n";
  }
  // The three short lines, 24 bytes, are still in the buffer.
  EXPECT_TRUE(fs_.appends.empty());  // nothing written line by line
  std::wstring long_line(1000, L'x');
  for (int i = 0; i < 300; ++i) {
    out.WriteLine(long_line);
    expected += std::string(1000, 'x') + "\r\n";
  }
  out.Close();
  EXPECT_EQ(fs_.files[kPath], expected);
  EXPECT_GE(fs_.appends.size(), 4u);
  // The total is 24 + 300 × 1002 = 300,624 bytes, so 4 to 10 writes means they average between
  // about 30,000 and 75,000 bytes each.
  EXPECT_LE(fs_.appends.size(), 10u);
}

TEST_F(TextOutputTest, DestructorWritesWhatIsBufferedAndCloses) {
  {
    TextOutput out = TextOutput::Create(fs_, kPath);
    out.WriteLine(L"kept");
  }
  EXPECT_EQ(fs_.files[kPath], "kept\r\n");
  EXPECT_EQ(fs_.closes, 1);
}

TEST_F(TextOutputTest, DestructorSwallowsAFailedWrite) {
  {
    TextOutput out = TextOutput::Create(fs_, kPath);
    out.WriteLine(L"lost");
    fs_.refuse_append = true;
  }
  // Opening emptied the file and the only Append was refused, yet no exception left the scope.
  EXPECT_EQ(fs_.files[kPath], "");
}

TEST_F(TextOutputTest, FailuresReachTheCaller) {
  struct Case {
    const char* name;
    bool refuse_open, refuse_append, refuse_close;
  } cases[] = {
      {"open refused", true, false, false},
      {"write refused", false, true, false},
      {"close refused", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three flags are set in every case, since fs_ is shared across cases; a refused write
    // shows once the buffer is flushed, at Close at the latest.
    fs_.refuse_open = c.refuse_open;
    fs_.refuse_append = c.refuse_append;
    fs_.refuse_close = c.refuse_close;
    try {
      TextOutput out = TextOutput::Create(fs_, kPath);
      out.WriteLine(L"line");
      out.Close();
      ADD_FAILURE() << "no failure reported";
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), kPath);
      EXPECT_EQ(error.reason(), FailureReason::kCannotWrite);
    }
  }
}

TEST_F(TextOutputTest, NothingIsWrittenTwiceAfterAFailedClose) {
  std::optional<TextOutput> out = TextOutput::Create(fs_, kPath);
  out->WriteLine(L"once");
  fs_.refuse_close = true;
  // The bytes were appended before the close was refused, so the content is already complete.
  EXPECT_THROW(out->Close(), FileError);
  fs_.refuse_close = false;
  out->Close();   // already finished: no second write
  out.reset();    // nor from the destructor
  EXPECT_EQ(fs_.files[kPath], "once\r\n");
  // Writing after Close throws FileError instead of reopening the file.
  EXPECT_THROW(
      {
        TextOutput closed = TextOutput::Create(fs_, L"D:\\OUT\\X2.txt");
        closed.Close();
        closed.WriteLine(L"late");
      },
      FileError);
}

TEST_F(TextOutputTest, MovedOutputWritesOnce) {
  TextOutput first = TextOutput::Create(fs_, kPath);
  first.WriteLine(L"a");
  // After the move only second holds the file; first's destruction at the end writes and closes
  // nothing.
  TextOutput second = std::move(first);
  second.WriteLine(L"b");
  // Assigning over an open output finishes the file it held.
  TextOutput other = TextOutput::Create(fs_, L"D:\\OUT\\X2.txt");
  other.WriteLine(L"c");
  other = std::move(second);
  // The assignment flushed and closed X2 with its buffered "c" before taking over second's file.
  EXPECT_EQ(fs_.files[L"D:\\OUT\\X2.txt"], "c\r\n");
  other.Close();
  EXPECT_EQ(fs_.files[kPath], "a\r\nb\r\n");
  // Two closes: X2 at the assignment and kPath at other.Close(); the moved-from objects add none.
  EXPECT_EQ(fs_.closes, 2);
}

TEST_F(TextOutputTest, AppendLineToFileWritesTheWholeLineAtOnce) {
  fs_.files[kPath] = "1,\x82\xA0\r\n";
  AppendLineToFile(fs_, kPath, L"2,い");
  AppendLineToFile(fs_, L"D:\\OUT\\NEW.TXT", L"3");
  // Each call is one Append holding the whole encoded line with its CR LF; NEW.TXT did not exist
  // and was made.
  EXPECT_EQ(fs_.appends, (std::vector<std::string>{"2,\x82\xA2\r\n", "3\r\n"}));
  EXPECT_EQ(fs_.files[kPath], "1,\x82\xA0\r\n2,\x82\xA2\r\n");
  EXPECT_EQ(fs_.files[L"D:\\OUT\\NEW.TXT"], "3\r\n");
  EXPECT_EQ(fs_.closes, 2);
  EXPECT_EQ(fs_.syncs, 2);  // a record added to a table is on disk before the run goes on
}

TEST_F(TextOutputTest, WrittenLinesReadBackThroughOpen) {
  TextOutput out = TextOutput::Create(fs_, kPath);
  out.WriteLine(L"1,土質,\"a,b\"");
  out.Close();
  TextInput input = TextInput::Open(fs_, kPath);
  EXPECT_EQ(input.ReadNumber(), 1);
  EXPECT_EQ(input.ReadField().text, L"土質");
  EXPECT_EQ(input.ReadField().text, L"a,b");
  EXPECT_TRUE(input.AtEnd());
  try {
    TextInput::Open(fs_, L"D:\\OUT\\NONE.TXT");
    ADD_FAILURE() << "a missing file opened";
  } catch (const FileError& error) {
    EXPECT_EQ(error.reason(), FailureReason::kMissing);
  }
}

// A rewrite in place through its work file, on the file system in memory,
// counted and failed by the faulty one.
class FileRewriteTest : public ::testing::Test {
 protected:
  static constexpr wchar_t kFile[] = L"D:\\OUT\\N4.TXT";
  static constexpr wchar_t kWork[] = L"D:\\OUT\\N4_WK.TXT";

  FileRewriteTest() : memory_(L"D") { memory_.PutFile(kFile, "old\r\n"); }

  // FileRewrite writes into kWork; without Commit, its destruction at the end of this function
  // abandons the rewrite.
  void Rewrite(FileSystem& fs, bool commit = true) {
    FileRewrite rewrite(fs, kFile, kWork);
    rewrite.WriteLine(L"  1,あ");
    rewrite.WriteLine(L"  2,い");
    if (commit) rewrite.Commit();
  }

  test::MemoryFileSystem memory_;
};

TEST_F(FileRewriteTest, ACommitPutsTheNewLinesInPlaceThroughAFlushedWorkFile) {
  // A work file left from earlier is replaced, not appended to.
  memory_.PutFile(kWork, "stale work file of an earlier run");
  test::FaultyFileSystem counting(memory_);
  Rewrite(counting);
  EXPECT_EQ(memory_.Content(kFile), "  1,\x82\xA0\r\n  2,\x82\xA2\r\n");
  EXPECT_FALSE(memory_.Content(kWork));
  const std::wstring work(kWork);
  // Both lines go out in one Append, and the work file is synced and closed before the rename
  // replaces kFile, so kFile changes only once the work file is complete.
  EXPECT_EQ(counting.log(),
            (std::vector<std::wstring>{L"OpenForWriting " + work, L"Append " + work, L"Sync " + work,
                                       L"Close " + work,
                                       L"RenameReplacing " + work + L" -> " + kFile}));
}

TEST_F(FileRewriteTest, ARewriteThatStopsLeavesTheOldFileAndNoWorkFile) {
  // Abandoned: the reading of the old file stopped before the commit.
  memory_.PutFile(kWork, "stale");
  Rewrite(memory_, false);
  EXPECT_EQ(memory_.Content(kFile), "old\r\n");
  // Abandoning removes the stale work file as well, not only the one this rewrite made.
  EXPECT_FALSE(memory_.Content(kWork));

  // Failed at each step of the rewrite: open, write, flush, close, rename.
  const test::Fault faults[] = {{test::OperationKind::kOpen, 1},  {test::OperationKind::kWrite, 1},
                                {test::OperationKind::kWrite, 2}, {test::OperationKind::kWrite, 3},
                                {test::OperationKind::kRename, 1}};
  for (const auto& fault : faults) {
    // A fresh faulty wrapper per fault over the same memory_; each run starts from what the last
    // left, the old kFile and no work file.
    test::FaultyFileSystem faulty(memory_, fault);
    try {
      Rewrite(faulty);
      ADD_FAILURE() << "no failure";
    } catch (const FileError& error) {
      // The file the user knows, not the work file that is gone.
      EXPECT_EQ(error.path(), kFile);
      EXPECT_EQ(error.reason(), FailureReason::kCannotWrite);
    }
    const std::string at = std::string(test::KindName(fault.kind)) + " " + std::to_string(fault.ordinal);
    // at names the fault in the failure message, so a failing loop pass can be told apart.
    EXPECT_EQ(memory_.Content(kFile), "old\r\n") << at;
    EXPECT_FALSE(memory_.Content(kWork)) << at;
  }
}

}  // namespace
}  // namespace mobu::text_output_test
