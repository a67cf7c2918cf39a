// Every boring exchange file the tests hold (the Ministry's examples and 80
// public borings) read through to the source files, and the layer records
// read back as the conversion reads them.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/record_reader.h"
#include "import/import_numbers.h"
#include "import/import_refusal.h"
#include "import/soil_names.h"
#include "import/source_files.h"
#include "memory_file_system.h"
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

}  // namespace
}  // namespace mobu
