#include "platform/held_folder_file_system.h"

#include <gtest/gtest.h>

#include "counting_file_system.h"
#include "faulty_file_system.h"
#include "memory_file_system.h"

namespace mobu {
namespace {

constexpr wchar_t kFolder[] = L"D:\\OUT\\B-1\\";

class HeldFolderFileSystemTest : public ::testing::Test {
 protected:
  HeldFolderFileSystemTest() : disk_(L"D"), below_(disk_), held_(below_) {
    disk_.PutFile(L"D:\\OUT\\B-1\\N7.TXT", "7");
    disk_.PutFile(L"D:\\OUT\\OTHER.TXT", "o");
  }
  std::size_t CallsBelow() const { return below_.counts().Total(); }

  test::MemoryFileSystem disk_;
  CountingFileSystem below_;
  HeldFolderFileSystem held_;
};

// While the folder is held, whether a file of it is there is answered from
// one listing and from what was done there since; nothing is asked below
// for a name that is not there, and a failure names the path as asked.
TEST_F(HeldFolderFileSystemTest, AHeldFolderIsListedOnceAndAnswersForItsFiles) {
  held_.Hold(kFolder);
  EXPECT_EQ(below_.counts().Of(CallKind::kFindFiles), 1u);
  const std::size_t after_hold = CallsBelow();
  EXPECT_FALSE(held_.Attributes(L"D:\\OUT\\B-1\\N4.TXT"));
  EXPECT_FALSE(held_.FileLength(L"D:\\OUT\\B-1\\N4.TXT"));
  EXPECT_FALSE(held_.Stamp(L"D:\\OUT\\B-1\\N4.TXT"));
  try {
    held_.ReadFile(L"d:\\out\\b-1\\n4.txt");
    ADD_FAILURE() << "read a missing file";
  } catch (const FileError& error) {
    EXPECT_EQ(error.reason(), FailureReason::kMissing);
    EXPECT_EQ(error.path(), L"d:\\out\\b-1\\n4.txt");
  }
  EXPECT_TRUE(held_.Attributes(L"D:\\OUT\\B-1\\n7.txt"));
  EXPECT_EQ(CallsBelow(), after_hold);

  // What the run makes, copies, renames and deletes there is known at once.
  held_.OpenForWriting(L"D:\\OUT\\B-1\\N4.TXT")->Close();
  held_.CopyFile(L"D:\\OUT\\OTHER.TXT", L"D:\\OUT\\B-1\\X1.txt");
  held_.RenameFile(L"D:\\OUT\\B-1\\N7.TXT", L"D:\\OUT\\B-1\\G50.TXT");
  held_.DeleteFile(L"D:\\OUT\\B-1\\X1.txt");
  const std::size_t after_changes = CallsBelow();
  EXPECT_TRUE(held_.Attributes(L"D:\\OUT\\B-1\\N4.TXT"));
  EXPECT_TRUE(held_.Attributes(L"D:\\OUT\\B-1\\G50.TXT"));
  EXPECT_FALSE(held_.Attributes(L"D:\\OUT\\B-1\\N7.TXT"));
  EXPECT_FALSE(held_.Attributes(L"D:\\OUT\\B-1\\X1.txt"));
  EXPECT_EQ(CallsBelow(), after_changes);
  EXPECT_EQ(held_.ReadFile(L"D:\\OUT\\B-1\\G50.TXT"), "7");
  // Files of other folders are asked for as always.
  EXPECT_TRUE(held_.Attributes(L"D:\\OUT\\OTHER.TXT"));
  EXPECT_EQ(below_.counts().Of(CallKind::kAttributes), 1u);
}

// Once let go, every call asks below again: another program may have
// written in the folder meanwhile.
TEST_F(HeldFolderFileSystemTest, ALetGoFolderIsAskedForAgain) {
  held_.Hold(kFolder);
  EXPECT_FALSE(held_.Attributes(L"D:\\OUT\\B-1\\N4.TXT"));
  held_.LetGo();
  disk_.PutFile(L"D:\\OUT\\B-1\\N4.TXT", "4");
  EXPECT_TRUE(held_.Attributes(L"D:\\OUT\\B-1\\N4.TXT"));
  EXPECT_EQ(held_.ReadFile(L"D:\\OUT\\B-1\\N4.TXT"), "4");
  // Held again: listed again, the new file among its entries.
  held_.Hold(kFolder);
  EXPECT_EQ(below_.counts().Of(CallKind::kFindFiles), 2u);
  const std::size_t after_hold = CallsBelow();
  EXPECT_TRUE(held_.Attributes(L"D:\\OUT\\B-1\\N4.TXT"));
  EXPECT_EQ(CallsBelow(), after_hold);
}

// A file's length and stamp, once the listing or a look told them, are
// answered again without a call until the run changes the file; a file the
// run wrote whole is known at the length it wrote, one open for writing is
// asked for each time.
TEST_F(HeldFolderFileSystemTest, LengthsAndStampsAreKnownUntilTheRunChangesTheFile) {
  const auto on_disk = disk_.Stamp(L"D:\\OUT\\B-1\\N7.TXT");
  held_.Hold(kFolder);
  std::size_t calls = CallsBelow();
  EXPECT_EQ(held_.FileLength(L"D:\\OUT\\B-1\\N7.TXT"), 1u);
  EXPECT_EQ(held_.Stamp(L"D:\\OUT\\B-1\\n7.txt"), on_disk);
  EXPECT_EQ(held_.OpenCreatingLength(L"D:\\OUT\\B-1\\N7.TXT"), 1u);
  EXPECT_EQ(CallsBelow(), calls);

  {
    auto file = held_.OpenForWriting(L"D:\\OUT\\B-1\\X1.txt");
    file->Append("abc");
    calls = CallsBelow();
    EXPECT_EQ(held_.FileLength(L"D:\\OUT\\B-1\\X1.txt"), 3u);
    EXPECT_GT(CallsBelow(), calls);
    file->Append("de");
    EXPECT_EQ(held_.FileLength(L"D:\\OUT\\B-1\\X1.txt"), 5u);
    file->Close();
  }
  calls = CallsBelow();
  EXPECT_EQ(held_.FileLength(L"D:\\OUT\\B-1\\X1.txt"), 5u);
  EXPECT_EQ(CallsBelow(), calls);

  // Renamed over another file, the written file keeps what is known of it.
  held_.RenameReplacing(L"D:\\OUT\\B-1\\X1.txt", L"D:\\OUT\\B-1\\N7.TXT");
  calls = CallsBelow();
  EXPECT_EQ(held_.OpenCreatingLength(L"D:\\OUT\\B-1\\N7.TXT"), 5u);
  EXPECT_EQ(CallsBelow(), calls);
  const auto stamp = held_.Stamp(L"D:\\OUT\\B-1\\N7.TXT");
  EXPECT_EQ(stamp, disk_.Stamp(L"D:\\OUT\\B-1\\N7.TXT"));
  EXPECT_NE(stamp, on_disk);
  EXPECT_EQ(CallsBelow(), calls + 1);
  EXPECT_EQ(held_.Stamp(L"D:\\OUT\\B-1\\N7.TXT"), stamp);
  EXPECT_EQ(CallsBelow(), calls + 1);

  // Appended to at a known length, copied over: the length each leaves is known.
  {
    auto file = held_.OpenForAppend(L"D:\\OUT\\B-1\\N7.TXT");
    file->Append("fg");
    file->Close();
  }
  calls = CallsBelow();
  EXPECT_EQ(held_.FileLength(L"D:\\OUT\\B-1\\N7.TXT"), 7u);
  EXPECT_EQ(CallsBelow(), calls);
  held_.CopyFile(L"D:\\OUT\\OTHER.TXT", L"D:\\OUT\\B-1\\N7.TXT");
  calls = CallsBelow();
  EXPECT_EQ(held_.FileLength(L"D:\\OUT\\B-1\\N7.TXT"), 1u);
  EXPECT_EQ(CallsBelow(), calls);
  EXPECT_EQ(held_.Stamp(L"D:\\OUT\\B-1\\N7.TXT"), disk_.Stamp(L"D:\\OUT\\B-1\\N7.TXT"));
  EXPECT_EQ(CallsBelow(), calls + 1);
}

// A write that failed leaves the file's length to be asked for: how much of
// it reached the file is the disk's to tell.
TEST(HeldFolderFileSystemFaultTest, AFailedWriteLeavesTheLengthUnknown) {
  test::MemoryFileSystem disk(L"D");
  disk.MakeFolder(L"D:\\OUT");
  test::FaultyFileSystem faulty(disk, test::Fault{test::OperationKind::kWrite, 2});
  CountingFileSystem below(faulty);
  HeldFolderFileSystem held(below);
  held.Hold(L"D:\\OUT\\");
  {
    auto file = held.OpenForWriting(L"D:\\OUT\\X1.txt");
    file->Append("abc");
    EXPECT_THROW(file->Append("de"), FileError);
  }
  const std::size_t calls = below.counts().Total();
  EXPECT_EQ(held.FileLength(L"D:\\OUT\\X1.txt"), 3u);
  EXPECT_EQ(below.counts().Total(), calls + 1);
}

}  // namespace
}  // namespace mobu
