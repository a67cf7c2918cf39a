#include "tables/table_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "memory_file_system.h"

namespace mobu {
namespace {

const std::wstring kTable = L"D:\\PATDAT\\L23.txt";

class TableCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { fs_.PutFile(kTable, "1,A\r\n"); }

  // Reads the table as words, counting the readings.
  template <typename T = std::wstring>
  std::shared_ptr<const T> Words(TableCache* cache, const TableKey<T>& key) {
    return SharedTable(cache, fs_, key, [&] {
      ++readings_;
      const std::string bytes = fs_.ReadFile(key.path);
      return T(bytes.begin(), bytes.end());
    });
  }

  test::MemoryFileSystem fs_{L"D"};
  TableCache cache_;
  int readings_ = 0;
};

TEST_F(TableCacheTest, SharedDataServesWhileTheFileKeepsItsStamp) {
  auto first = Words(&cache_, TableKey<std::wstring>{kTable, L"words"});
  // The file system's spelling rules make one table of both names.
  auto again = Words(&cache_, TableKey<std::wstring>{L"d:\\patdat\\l23.TXT", L"words"});
  EXPECT_EQ(first, again);
  EXPECT_EQ(readings_, 1);

  fs_.PutFile(kTable, "1,B\r\n");
  auto changed = Words(&cache_, TableKey<std::wstring>{kTable, L"words"});
  EXPECT_EQ(readings_, 2);
  EXPECT_EQ(*changed, L"1,B\r\n");
  EXPECT_EQ(*first, L"1,A\r\n");  // a run holding the old data keeps it
}

TEST_F(TableCacheTest, ReadingsAndTypesOfOneFileAreKeptApart) {
  auto words = Words(&cache_, TableKey<std::wstring>{kTable, L"words"});
  auto other_reading = Words(&cache_, TableKey<std::wstring>{kTable, L"other"});
  auto bytes = Words(&cache_, TableKey<std::vector<char>>{kTable, L"words"});
  EXPECT_EQ(readings_, 3);
  EXPECT_NE(words, other_reading);
  EXPECT_EQ(bytes->size(), 5u);
  // Each served again as its own.
  EXPECT_EQ(Words(&cache_, TableKey<std::vector<char>>{kTable, L"words"}), bytes);
  EXPECT_EQ(Words(&cache_, TableKey<std::wstring>{kTable, L"words"}), words);
  EXPECT_EQ(readings_, 3);
}

TEST_F(TableCacheTest, WithoutACacheOrAStampEveryUseReads) {
  Words(nullptr, TableKey<std::wstring>{kTable, L"words"});
  Words(nullptr, TableKey<std::wstring>{kTable, L"words"});
  EXPECT_EQ(readings_, 2);

  // A file that cannot tell its stamp (here: none there) is never kept.
  const TableKey<std::wstring> absent{L"D:\\PATDAT\\NONE.txt", L"words"};
  auto read_absent = [&] {
    return cache_.Shared(fs_, absent, [&] {
      ++readings_;
      return std::wstring(L"none");
    });
  };
  read_absent();
  read_absent();
  EXPECT_EQ(readings_, 4);
}

TEST_F(TableCacheTest, OwnedDataIsTakenOnceWhileTheFileHasTheStampItWasPutWith) {
  const TableKey<std::wstring> key{kTable, L"list"};
  cache_.Put(key, fs_.Stamp(kTable), std::make_unique<std::wstring>(L"kept"));
  auto taken = cache_.Take(key, fs_.Stamp(kTable));
  ASSERT_TRUE(taken);
  EXPECT_EQ(*taken, L"kept");
  EXPECT_FALSE(cache_.Take(key, fs_.Stamp(kTable)));  // taken out: a run that fails leaves nothing

  struct Case {
    const char* name;
    bool change_file;
    bool other_type;
  } cases[] = {
      {"the file changed since", true, false},
      {"asked as another type", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cache_.Put(key, fs_.Stamp(kTable), std::make_unique<std::wstring>(L"kept"));
    if (c.change_file) fs_.PutFile(kTable, "1,A\r\n2,B\r\n");
    if (c.other_type) {
      EXPECT_FALSE(cache_.Take(TableKey<std::vector<char>>{kTable, L"list"}, fs_.Stamp(kTable)));
      // The slot of the other type is untouched.
      EXPECT_TRUE(cache_.Take(key, fs_.Stamp(kTable)));
    } else {
      EXPECT_FALSE(cache_.Take(key, fs_.Stamp(kTable)));
      // Dropped, not kept for the old stamp.
      EXPECT_FALSE(cache_.Take(key, fs_.Stamp(kTable)));
    }
  }

  // Without a stamp nothing is kept.
  cache_.Put(key, std::nullopt, std::make_unique<std::wstring>(L"kept"));
  EXPECT_FALSE(cache_.Take(key, fs_.Stamp(kTable)));
  cache_.Put(key, fs_.Stamp(kTable), std::make_unique<std::wstring>(L"kept"));
  EXPECT_FALSE(cache_.Take(key, std::nullopt));
}

// Shared and owned data of one key take each other's place: the slot holds
// what was last put there.
TEST_F(TableCacheTest, OwnedDataReplacesSharedDataOfTheSameKey) {
  const TableKey<std::wstring> key{kTable, L"words"};
  Words(&cache_, key);
  EXPECT_FALSE(cache_.Take(key, fs_.Stamp(kTable)));  // shared data is never taken
  Words(&cache_, key);
  EXPECT_EQ(readings_, 2);  // the take dropped it
  cache_.Put(key, fs_.Stamp(kTable), std::make_unique<std::wstring>(L"owned"));
  EXPECT_EQ(*Words(&cache_, key), L"1,A\r\n");
  EXPECT_EQ(readings_, 3);
}

}  // namespace
}  // namespace mobu
