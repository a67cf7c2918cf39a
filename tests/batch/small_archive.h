#pragma once
// A small archive of borings in memory for the batch tests: each boring adds
// names to the shared tables.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "memory_file_system.h"
#include "platform/codec.h"
#include "test_support.h"

namespace mobu::test {

// An archive of borings that each add names to the shared tables: one soil
// description all of them add, one each adds alone, and a boring method (a
// title code L2.txt lacks) each adds alone.
inline std::unique_ptr<MemoryFileSystem> Archive(int borings) {
  auto fs = std::make_unique<MemoryFileSystem>(L"CD");
  fs->PutFile(L"D:\\PATDAT\\KONNYU.TXT", Lines({L"3,崖錐堆積物,,,0,0"}));
  fs->PutFile(L"D:\\PATDAT\\KISHITU.TXT", Lines({L"0300,砂,    ,    ,    ,0000"}));
  fs->PutFile(L"D:\\PATDAT\\XKISHITU.TXT", Lines({L"4001,盛土,    ,    ,    ,0000"}));
  fs->PutFile(L"D:\\PATDAT\\L2.txt", Lines({L"1,ロータリー式"}));
  for (int i = 0; i < borings; ++i) {
    const std::wstring folder = L"D:\\ARCH\\S" + std::to_wstring(i % 2) + L"\\B" + std::to_wstring(i) + L"\\GANBAN\\";
    fs->PutFile(folder + L"D10A.TXT", Lines({L"1,1.00,,,,,,,0,0,300,,,,,,,,,",
                                             L"2,2.00,,,,,,,2,10,600,,,,,,,,,",
                                             L"3,3.00,,,,,,," + std::to_wstring(i % 8 + 1) + L",20,500,,,,,,,,,"}));
    fs->PutFile(folder + L"G10.TXT", Lines({L"1,90.00,300,"}));
    std::vector<std::wstring> title(26);
    title[25] = std::to_wstring(50 + i);
    fs->PutFile(folder + L"TITL1.TXT", Lines(title));
  }
  return fs;
}

inline std::vector<std::vector<std::wstring>> Records(const std::string& bytes) {
  std::vector<std::vector<std::wstring>> records;
  std::wstring text = DecodeCp932(bytes);
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(L"\r\n", start);
    std::wstring line = text.substr(start, end - start);
    std::vector<std::wstring> fields;
    for (std::size_t at = 0;;) {
      std::size_t comma = line.find(L',', at);
      fields.push_back(line.substr(at, comma - at));
      if (comma == std::wstring::npos) break;
      at = comma + 1;
    }
    records.push_back(fields);
    start = end + 2;
  }
  return records;
}

// The names of a table by their codes; each name and each code once.
inline std::map<std::wstring, std::wstring> NamesByCode(const std::string& bytes, const char* table) {
  std::map<std::wstring, std::wstring> names;
  std::set<std::wstring> seen;
  for (const auto& record : Records(bytes)) {
    EXPECT_TRUE(names.emplace(record[0], record[1]).second) << table << ": code " << ToUtf8(record[0]);
    EXPECT_TRUE(seen.insert(record[1]).second) << table << ": name " << ToUtf8(record[1]);
  }
  return names;
}

// A batch's progress told to no one; the borings that ended, in order.
class NoProgress : public BatchProgress {
 public:
  void Started(std::size_t, const Boring&) override {}
  void Finished(std::size_t, const Boring& boring, const RunReport&) override {
    finished.push_back(boring.source);
  }
  std::vector<std::wstring> finished;
};

// Checks that each layer of X1.txt has the code its description has in
// KISHITU.TXT, and that titl02.txt's boring method has its code in L2.txt.
inline void ExpectCodesOfTheTables(const MemoryFileSystem& fs, const std::wstring& destination) {
  const auto soil = NamesByCode(fs.Content(L"D:\\PATDAT\\KISHITU.TXT").value_or(""), "KISHITU.TXT");
  const auto methods = NamesByCode(fs.Content(L"D:\\PATDAT\\L2.txt").value_or(""), "L2.txt");
  for (const auto& record : Records(fs.Content(destination + L"X1.txt").value_or(""))) {
    const auto found = soil.find(record.at(2));
    ASSERT_NE(found, soil.end()) << ToUtf8(destination) << ": code " << ToUtf8(record[2]);
    EXPECT_EQ(found->second, record.at(3)) << ToUtf8(destination);
  }
  const auto lines = Records(fs.Content(destination + L"titl02.txt").value_or(""));
  ASSERT_GE(lines.size(), 32u) << ToUtf8(destination);
  const auto method = methods.find(lines[30][0]);
  ASSERT_NE(method, methods.end()) << ToUtf8(destination);
  EXPECT_EQ(method->second, lines[31][0]) << ToUtf8(destination);
}

}  // namespace mobu::test
