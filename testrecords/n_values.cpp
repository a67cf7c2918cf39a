/*
 * Converts the N5.TXT penetration records into X5.txt through the shared record step, then copies
 * the N5 header files beside it. Each line carries, after the depth, the blow count, the N-value
 * scaled to 30 cm, the penetration and six more fields.
 */
#include "testrecords/n_values.h"

#include <vector>

#include "common/exact_decimal.h"
#include "common/outside_library.h"
#include "common/strings.h"
#include "platform/number_text.h"
#include "testrecords/test_record_run.h"

namespace mobu {
namespace {

// The blow count, the converted N-value, the penetration and the rest, each a
// column of 3.
std::vector<std::wstring> X5Fields(const RecordFields& f, const OutputLine& place,
                                   const CompanionRecords&) {
  std::vector<std::wstring> fields{place.TrimmedRight(3, f[3], 3),
                                   place.Right(4, DoubleText(ConvertedNValue(f[3], f[4])), 3),
                                   place.TrimmedRight(5, f[4], 3)};
  // Source fields 5 to 10 land in output fields 6 to 11, after the three fields above.
  for (std::size_t i = 5; i <= 10; ++i) {
    fields.push_back(place.TrimmedRight(static_cast<int>(i) + 1, f[i], 3));
  }
  return fields;
}

void CopyWhenHoldingData(ConversionRun& run, const wchar_t* from, const wchar_t* to) {
  std::wstring source = run.DestinationFile(from);
  // A missing or zero-length header is reported as skipped instead of copied.
  if (FileSize(run.fs, source) > 0) {
    run.ReadsFromDestination(from);
    run.fs.CopyFile(source, run.DestinationFile(to));
  } else {
    run.Skipped(to, from);
  }
}

}  // namespace

double ConvertedNValue(const std::wstring& blows, const std::wstring& penetration) {
  ExactDecimal p = ExactDecimal::Leading(penetration);
  if (p.IsZero()) return NumericValue(blows);
  // For 11 blows over 11 cm: 11 × 30 = 330, whole quotient by 11 gives 30.
  return NumericValue(ExactDecimal::Leading(blows).Times(30).WholeQuotient(p).IntegerText());
}

void WriteX5(ConversionRun& run) {
  if (!RunRecordStep(run, {.source = L"N5.TXT",
                           .fields = 10,
                           .output = L"X5.txt",
                           .fields_after_depth = X5Fields})) {
    // Without X5.txt, the headers are not copied either.
    return;
  }
  CopyWhenHoldingData(run, L"N5.hed", L"X5.hed");
  CopyWhenHoldingData(run, L"N5.hd2", L"X5.hd2");
}

}  // namespace mobu
