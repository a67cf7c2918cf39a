// Every boring exchange file the tests hold (the Ministry's examples and 80
// public borings) read through to the source files, and the layer records
// read back as the conversion reads them.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/record_reader.h"
#include "import/imported_run.h"
#include "import/import_numbers.h"
#include "import/import_refusal.h"
#include "import/soil_names.h"
#include "import/source_files.h"
#include "memory_file_system.h"
#include "platform/codec.h"
#include "recording_prompter.h"
#include "tables/soil_code_tables.h"
#include "test_support.h"
#include "testrecords/soil_layers.h"

namespace mobu {
namespace {

std::vector<std::filesystem::path> CorpusFiles() {
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"samples", "real"}) {
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(MOBU_IMPORT_TEST_DATA) / folder)) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The soil description the conversion composes from each layer record built
// is the layer's normalised name, with the boring's G10A.TXT as the
// conversion loads it.
TEST(ImportCorpus, EveryFileReadsAndItsLayerNamesComposeBack) {
  std::vector<std::filesystem::path> files = CorpusFiles();
  ASSERT_EQ(files.size(), 84u);
  const SoilCodeTables built_in = BuiltInSoilCodeTables();
  long layers = 0;
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    BoringFile file = ReadBoringFile(test::ReadHostFile(path));
    ImportedSource source = BuildSourceFiles(file, built_in, L"B.xml");
    test::MemoryFileSystem disk;
    ShadowFileSystem fs(disk);
    HoldSourceFiles(fs, L"C:\\IMPORT\\B.xml", source.files);
    SoilCodeTables tables = LoadSoilCodeTables(fs, L"C:\\IMPORT\\B.xml\\");

    std::vector<std::wstring> names;
    for (const auto& layer : file.boring.layers) {
      if (ImportedNumber(layer.depth)) names.push_back(NormaliseSoilName(layer.name));
    }
    ASSERT_FALSE(names.empty());
    std::optional<RecordReader> reader = RecordReader::Open(fs, L"C:\\IMPORT\\B.xml\\D10A.TXT");
    ASSERT_TRUE(reader);
    for (const auto& name : names) {
      RecordFields* fields = reader->Next(20);
      ASSERT_NE(fields, nullptr);
      EXPECT_EQ(ComposeSoilName(tables, *fields), name);
    }
    EXPECT_EQ(reader->Next(20), nullptr);
    layers += static_cast<long>(names.size());
  }
  EXPECT_GT(layers, 500);
}

// A file cut short inside its root element is refused as not well-formed,
// whatever the cut splits (a character, a name, a tag).
TEST(ImportCorpus, CutCopiesAreRefused) {
  const SoilCodeTables built_in = BuiltInSoilCodeTables();
  for (const auto& path : CorpusFiles()) {
    SCOPED_TRACE(path.filename().string());
    std::string bytes = test::ReadHostFile(path);
    std::size_t root_end = bytes.rfind("</");
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{40}, bytes.size() / 3,
                            bytes.size() / 2 + 1, root_end + 3}) {
      try {
        BoringFile file = ReadBoringFile(std::string_view(bytes).substr(0, cut));
        BuildSourceFiles(file, built_in, L"B.xml");
        ADD_FAILURE() << "a file cut at " << cut << " was read";
      } catch (const ImportRefused& refusal) {
        EXPECT_TRUE(refusal.text().starts_with(L"XML として読めません（")) << cut;
      }
    }
  }
}

std::wstring LineNumber(std::size_t k) { return test::RightAligned(L" " + std::to_wstring(k), 3); }

std::wstring Column3(const std::wstring& text) {
  std::wstring column = test::RightAligned(text, 3);
  while (!column.empty() && column.back() == L' ') column.pop_back();
  return column;
}

// A number text as a whole number scaled by a power of ten: "27.5" is 275, 1.
struct Scaled {
  long long digits = 0;
  int decimals = 0;
};
Scaled ScaledOf(const std::wstring& number) {
  Scaled scaled;
  bool after_point = false;
  for (wchar_t c : number) {
    if (c == L'.') {
      after_point = true;
      continue;
    }
    scaled.digits = scaled.digits * 10 + (c - L'0');
    if (after_point) ++scaled.decimals;
  }
  return scaled;
}
// The shortest text of a scaled number: "2.75", "30", "0.5".
std::wstring ShortestText(Scaled number) {
  std::wstring text = std::to_wstring(number.digits);
  if (text.size() <= static_cast<std::size_t>(number.decimals)) {
    text.insert(0, number.decimals + 1 - text.size(), L'0');
  }
  text.insert(text.size() - number.decimals, 1, L'.');
  while (text.back() == L'0' && number.decimals-- > 0) text.pop_back();
  if (text.back() == L'.') text.pop_back();
  return text;
}
long long PowerOfTen(int n) { return n == 0 ? 1 : 10 * PowerOfTen(n - 1); }

// The N-value: the blows when the penetration is 0, else the whole part of
// 30 blows over the penetration in cm.
long long NValue(const std::wstring& blows, const std::wstring& penetration_cm) {
  const Scaled b = ScaledOf(blows), p = ScaledOf(penetration_cm);
  if (p.digits == 0) return b.digits / PowerOfTen(b.decimals);
  return 30 * b.digits * PowerOfTen(p.decimals) / (p.digits * PowerOfTen(b.decimals));
}

// Every file converted by the unchanged run: its layers, in document order,
// are the lines of X1.txt (number, bottom depth, the code the soil name
// lists give the normalised name, the name), and its penetration tests the
// lines of X5.txt (number, depth, blows, N-value, penetration in cm).
TEST(ImportCorpus, EveryFileConvertsAndItsLayersAndTestsLandInTheTargetFiles) {
  long files = 0;
  for (const auto& path : CorpusFiles()) {
    SCOPED_TRACE(path.filename().string());
    const std::string bytes = test::ReadHostFile(path);
    const BoringFile file = ReadBoringFile(bytes);
    test::MemoryFileSystem fs(L"CD");
    fs.PutFile(L"D:\\PATDAT\\KONNYU.TXT", "3,SAND,,,0,0\r\n");
    fs.PutFile(L"D:\\PATDAT\\KISHITU.TXT", "");
    fs.PutFile(L"D:\\PATDAT\\XKISHITU.TXT", "");
    fs.PutFile(L"D:\\XML\\B.xml", bytes);
    test::RecordingPrompter prompter;
    prompter.answers = {Answer::kYes};
    ASSERT_EQ(RunImportedConversion(fs, StartupSettings{L"D:\\PATDAT\\"}, {L"D:\\XML\\B.xml", L"D:\\OUT"},
                                    prompter)
                  .outcome,
              RunOutcome::kCompleted);

    std::map<std::wstring, std::wstring> codes;  // by name, from KISHITU.TXT after the run
    for (const auto& record : test::CommaRecords(fs.ReadFile(L"D:\\PATDAT\\KISHITU.TXT"))) codes.emplace(record.at(1), record.at(0));
    const auto x1 = test::CommaRecords(fs.ReadFile(L"D:\\OUT\\X1.txt"));
    std::size_t k = 0;
    for (const auto& layer : file.boring.layers) {
      const auto depth = ImportedNumber(layer.depth);
      if (!depth) continue;
      ASSERT_LT(k, x1.size());
      const auto& fields = x1[k++];
      ASSERT_EQ(fields.size(), 4u) << k;
      const std::wstring name = NormaliseSoilName(layer.name);
      EXPECT_EQ(fields[0], LineNumber(k));
      EXPECT_EQ(fields[1], test::RightAligned(TwoDecimals(*depth), 7)) << k;
      EXPECT_EQ(fields[3], name) << k;
      EXPECT_EQ(fields[2], name.empty() ? L"" : codes[name]) << k;
    }
    EXPECT_EQ(k, x1.size());

    std::size_t j = 0;
    const bool tested = std::any_of(file.boring.tests.begin(), file.boring.tests.end(),
                                    [](const auto& test) { return ImportedNumber(test.depth).has_value(); });
    if (!tested) {
      EXPECT_FALSE(fs.FileLength(L"D:\\OUT\\X5.txt").value_or(0));
      ++files;
      continue;
    }
    const auto x5 = test::CommaRecords(fs.ReadFile(L"D:\\OUT\\X5.txt"));
    for (const auto& test : file.boring.tests) {
      const auto depth = ImportedNumber(test.depth);
      if (!depth) continue;
      ASSERT_LT(j, x5.size());
      const auto& fields = x5[j++];
      ASSERT_EQ(fields.size(), 11u) << j;
      EXPECT_EQ(fields[0], LineNumber(j));
      EXPECT_EQ(fields[1], test::RightAligned(TwoDecimals(*depth), 7)) << j;
      const auto blows = ImportedNumber(test.blows);
      auto penetration = ImportedNumber(test.penetration);
      if (!blows || !penetration) continue;  // the conversion's own reading of empty fields
      std::wstring cm = ShortestNumber(*penetration);
      if (file.boring.penetration_in_mm) {
        const Scaled mm = ScaledOf(cm);
        cm = ShortestText({mm.digits, mm.decimals + 1});
      }
      EXPECT_EQ(fields[2], Column3(ShortestNumber(*blows))) << j;
      EXPECT_EQ(fields[3], Column3(L" " + std::to_wstring(NValue(ShortestNumber(*blows), cm)))) << j;
      EXPECT_EQ(fields[4], Column3(cm)) << j;
      for (std::size_t f = 5; f < 11; ++f) EXPECT_EQ(fields[f], L"   ") << j << " field " << f + 1;
    }
    EXPECT_EQ(j, x5.size());
    ++files;
  }
  EXPECT_EQ(files, 84);
}

}  // namespace
}  // namespace mobu
