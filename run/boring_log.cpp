/*
 * Reads back the soil layers, N-values and title lines a run wrote, so the report can draw the
 * boring log; AddBoringLog does this only for completed runs and drops the data if any read
 * throws.
 */
#include "run/boring_log.h"

#include "common/strings.h"
#include "platform/number_text.h"
#include "platform/text_input.h"

namespace mobu {
namespace {

// The fields of each record of a file of the destination, or none.
template <typename Visit>
void ForEachRecord(FileSystem& fs, const std::wstring& path, int fields, Visit visit) {
  // A missing or empty file gives no records.
  if (!fs.FileLength(path).value_or(0)) return;
  TextInput input = TextInput::Open(fs, path);
  // One fixed-size buffer is reused for every record; a field the record lacks is cleared, so no
  // value carries over from the previous record.
  std::vector<std::wstring> record(static_cast<std::size_t>(fields));
  while (!input.AtEnd()) {
    for (auto& field : record) {
      if (!input.TryReadFieldInto(field)) field.clear();
    }
    visit(record);
  }
}

}  // namespace

BoringLog ReadBoringLog(FileSystem& fs, const std::wstring& destination_folder) {
  BoringLog log;
  ForEachRecord(fs, destination_folder + L"X1.txt", 4, [&](const std::vector<std::wstring>& f) {
    // Field 1 is the depth; fields 3 and 2 go into the layer in that order.
    log.layers.push_back({NumericValue(f[1]), TrimBlanks(f[3]), TrimBlanks(f[2])});
  });
  ForEachRecord(fs, destination_folder + L"X5.txt", 11, [&](const std::vector<std::wstring>& f) {
    log.n_values.push_back({NumericValue(f[1]), NumericValue(f[3])});
  });
  const std::wstring title = destination_folder + L"titl01.txt";
  if (fs.FileLength(title).value_or(0)) {
    TextInput input = TextInput::Open(fs, title);
    if (!input.AtEnd()) log.caption = TrimBlanks(input.ReadLine());
    if (!input.AtEnd()) log.name = TrimBlanks(input.ReadLine());
  }
  return log;
}

void AddBoringLog(FileSystem& fs, RunReport& report) {
  if (report.outcome != RunOutcome::kCompleted) return;
  try {
    report.log = ReadBoringLog(fs, report.destination);
  } catch (...) {
    report.log.reset();
  }
}

}  // namespace mobu
