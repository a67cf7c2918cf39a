// The file system a boring exchange file is converted on: a folder held in
// memory stands where the file is, files held shadow those below, and
// nothing held can be changed, while everything else is the disk below.
#include "platform/shadow_file_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "memory_file_system.h"

namespace mobu {
namespace {

std::set<std::wstring> Names(const std::vector<DirEntry>& entries) {
  std::set<std::wstring> names;
  for (const auto& entry : entries) names.insert(entry.name + (entry.attributes.directory ? L"\\" : L""));
  return names;
}

class ShadowFileSystemTest : public ::testing::Test {
 protected:
  ShadowFileSystemTest() : below_(L"D"), shadow_(below_) {
    below_.PutFile(L"D:\\XML\\B-1.xml", "<x/>");
    below_.PutFile(L"D:\\XML\\B-2.xml", "<y/>");
    below_.PutFile(L"D:\\XML\\G10A.TXT", "1001,,disk,\r\n");
    below_.PutFile(L"D:\\XML\\D12A.TXT", "1,disk\r\n");
    below_.PutFolder(L"D:\\OUT");
    shadow_.HoldFolder(L"D:\\XML\\B-1.xml\\");
    shadow_.HoldFile(L"D:\\XML\\B-1.xml\\D10A.TXT", "d10a");
    shadow_.HoldFile(L"D:\\XML\\G10A.TXT", "1001,,held,\r\n");
    shadow_.HoldNothing(L"D:\\XML\\D12A.TXT");
  }

  test::MemoryFileSystem below_;
  ShadowFileSystem shadow_;
};

TEST_F(ShadowFileSystemTest, WhatIsHeldIsSeenInPlaceOfWhatIsBelow) {
  EXPECT_TRUE(shadow_.Attributes(L"d:\\xml\\b-1.XML")->directory);
  EXPECT_EQ(shadow_.ReadFile(L"D:\\XML\\B-1.xml\\d10a.txt"), "d10a");
  EXPECT_EQ(shadow_.FileLength(L"D:\\XML\\B-1.xml\\\\D10A.TXT"), 4u);
  EXPECT_EQ(shadow_.ReadFile(L"D:\\XML\\G10A.TXT"), "1001,,held,\r\n");
  // Below a folder held, only what is held is there.
  EXPECT_FALSE(shadow_.Attributes(L"D:\\XML\\B-1.xml\\N5.TXT"));
  EXPECT_FALSE(shadow_.FileLength(L"D:\\XML\\B-1.xml"));
  EXPECT_FALSE(shadow_.Attributes(L"D:\\XML\\D12A.TXT"));
  try {
    shadow_.ReadFile(L"D:\\XML\\D12A.TXT");
    ADD_FAILURE() << "a file held as nothing was read";
  } catch (const FileError& error) {
    EXPECT_EQ(error.reason(), FailureReason::kMissing);
  }
  EXPECT_EQ(Names(shadow_.FindFiles(L"D:\\XML\\*.*")),
            (std::set<std::wstring>{L"B-1.xml\\", L"B-2.xml", L"G10A.TXT"}));
  EXPECT_EQ(Names(shadow_.FindFiles(L"D:\\XML\\B-1.xml\\*.TXT")), (std::set<std::wstring>{L"D10A.TXT"}));
  EXPECT_EQ(Names(shadow_.FindFiles(L"D:\\XML\\*.xml")), (std::set<std::wstring>{L"B-1.xml\\", L"B-2.xml"}));
  // The rest is the disk below.
  EXPECT_EQ(shadow_.ReadFile(L"D:\\XML\\B-2.xml"), "<y/>");
  EXPECT_EQ(shadow_.Stamp(L"D:\\XML\\B-2.xml"), below_.Stamp(L"D:\\XML\\B-2.xml"));
}

// Whatever is asked, what is held stays as it is and so does the disk below
// it; the failure names the path held.
TEST_F(ShadowFileSystemTest, NothingHeldChanges) {
  const std::wstring held = L"D:\\XML\\B-1.xml\\D10A.TXT";
  const std::wstring missing = L"D:\\XML\\B-1.xml\\N5.TXT";
  const std::wstring hidden = L"D:\\XML\\D12A.TXT";
  const std::pair<std::function<void(ShadowFileSystem&)>, std::pair<std::wstring, FailureReason>> cases[] = {
      {[&](auto& fs) { fs.OpenForWriting(held); }, {held, FailureReason::kCannotWrite}},
      {[&](auto& fs) { fs.OpenForAppend(held); }, {held, FailureReason::kCannotWrite}},
      {[&](auto& fs) { fs.OpenForWriting(missing); }, {missing, FailureReason::kCannotWrite}},
      {[&](auto& fs) { fs.OpenForWriting(hidden); }, {hidden, FailureReason::kCannotWrite}},
      {[&](auto& fs) { fs.OpenCreatingLength(missing); }, {missing, FailureReason::kCannotWrite}},
      {[&](auto& fs) { fs.DeleteFile(held); }, {held, FailureReason::kCannotWrite}},
      {[&](auto& fs) { fs.DeleteFile(hidden); }, {hidden, FailureReason::kCannotWrite}},
      {[&](auto& fs) { fs.RenameFile(held, L"D:\\OUT\\X.TXT"); }, {held, FailureReason::kCannotWrite}},
      {[&](auto& fs) { fs.RenameReplacing(L"D:\\XML\\B-2.xml", held); }, {held, FailureReason::kCannotWrite}},
      {[&](auto& fs) { fs.CopyFile(L"D:\\XML\\B-2.xml", missing); }, {missing, FailureReason::kCannotWrite}},
      {[&](auto& fs) { fs.MakeFolder(L"D:\\XML\\B-1.xml\\SUB"); },
       {L"D:\\XML\\B-1.xml\\SUB", FailureReason::kCannotMakeFolder}},
      {[&](auto& fs) { fs.MakeFolder(held); }, {held, FailureReason::kCannotMakeFolder}},
      {[&](auto& fs) { fs.RemoveFolder(L"D:\\XML\\B-1.xml"); }, {L"D:\\XML\\B-1.xml", FailureReason::kCannotWrite}},
      {[&](auto& fs) { fs.TryLockFolder(held); }, {held, FailureReason::kCannotWrite}},
      {[&](auto& fs) { fs.TryLock(missing); }, {missing, FailureReason::kMissing}},
  };
  const auto before = below_.AllPaths();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    try {
      cases[i].first(shadow_);
      ADD_FAILURE() << "not refused";
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), cases[i].second.first);
      EXPECT_EQ(error.reason(), cases[i].second.second);
    }
  }
  EXPECT_EQ(shadow_.ReadFile(held), "d10a");
  EXPECT_EQ(below_.AllPaths(), before);
  EXPECT_EQ(below_.ReadFile(L"D:\\XML\\B-1.xml"), "<x/>");
  EXPECT_EQ(below_.ReadFile(L"D:\\XML\\D12A.TXT"), "1,disk\r\n");
  // The folder held counts as made, and its files can be locked: nothing
  // else can change them.
  shadow_.MakeFolder(L"D:\\XML\\B-1.xml");
  EXPECT_TRUE(shadow_.TryLock(held));
  EXPECT_TRUE(shadow_.TryLockFolder(L"D:\\XML\\B-1.xml"));
}

TEST_F(ShadowFileSystemTest, AHeldFileCopiesToTheDiskAndIsNeverTakenForAnother) {
  shadow_.CopyFile(L"D:\\XML\\B-1.xml\\D10A.TXT", L"D:\\OUT\\D10A.TXT");
  EXPECT_EQ(below_.ReadFile(L"D:\\OUT\\D10A.TXT"), "d10a");
  // Changes elsewhere reach the disk.
  auto file = shadow_.OpenForAppend(L"D:\\OUT\\D10A.TXT");
  file->Append("+");
  file->Close();
  EXPECT_EQ(below_.ReadFile(L"D:\\OUT\\D10A.TXT"), "d10a+");
  // Another run's file held at the same path, of the same size, has another
  // stamp, and neither is the disk's.
  ShadowFileSystem other(below_);
  other.HoldFile(L"D:\\XML\\G10A.TXT", "1001,,else,\r\n");
  ASSERT_TRUE(shadow_.Stamp(L"D:\\XML\\G10A.TXT"));
  EXPECT_NE(shadow_.Stamp(L"D:\\XML\\G10A.TXT"), other.Stamp(L"D:\\XML\\G10A.TXT"));
  EXPECT_NE(shadow_.Stamp(L"D:\\XML\\G10A.TXT"), below_.Stamp(L"D:\\XML\\G10A.TXT"));
  EXPECT_FALSE(shadow_.Stamp(L"D:\\XML\\D12A.TXT"));
}

TEST_F(ShadowFileSystemTest, AHeldFolderIsTheSameFolderOnlyAsItself) {
  EXPECT_TRUE(shadow_.SameFolder(L"D:\\XML\\B-1.xml", L"d:\\xml\\B-1.XML\\"));
  EXPECT_FALSE(shadow_.SameFolder(L"D:\\XML\\B-1.xml", L"D:\\XML"));
  EXPECT_FALSE(shadow_.SameFolder(L"D:\\XML\\B-1.xml\\D10A.TXT", L"D:\\XML\\B-1.xml\\D10A.TXT"));
  EXPECT_TRUE(shadow_.SameFolder(L"D:\\XML", L"D:\\xml\\"));
  // Its lineage: an identity of its own, then the folder it stands in.
  const std::vector<FolderId> lineage = shadow_.FolderLineage(L"D:\\XML\\B-1.xml\\");
  const std::vector<FolderId> above = below_.FolderLineage(L"D:\\XML");
  ASSERT_EQ(lineage.size(), above.size() + 1);
  EXPECT_EQ(std::vector<FolderId>(lineage.begin() + 1, lineage.end()), above);
  EXPECT_EQ(std::count(above.begin(), above.end(), lineage.front()), 0);
  EXPECT_TRUE(shadow_.FolderLineage(L"D:\\XML\\B-1.xml\\D10A.TXT").empty());
  EXPECT_TRUE(shadow_.FolderLineage(L"D:\\XML\\B-1.xml\\NONE").empty());
}

}  // namespace
}  // namespace mobu
