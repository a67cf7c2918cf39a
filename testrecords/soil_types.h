#pragma once
// X4.txt: the soil type of every record of N4.TXT, its D12A.TXT name and the
// number KONNYU.TXT gives that name.
namespace mobu {

// Step 2 of the test-record run: X4.txt from N4.TXT, skipped when N4.TXT is
// missing or empty.
void ConvertSoilTypes();

}  // namespace mobu
