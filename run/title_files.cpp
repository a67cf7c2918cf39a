#include "run/title_files.h"

#include <cstddef>
#include <string>
#include <vector>

#include "common/finding_texts.h"
#include "common/output_line.h"
#include "common/presence.h"
#include "common/strings.h"
#include "platform/text_input.h"
#include "platform/text_output.h"
#include "run/title_tables.h"
#include "support/formatters.h"

namespace mobu {
namespace {

// The lines of a title file that the target files use; later lines are read
// and ignored.
constexpr std::size_t kTitle1Lines = 28;
constexpr std::size_t kTitle2Lines = 15;
// Lines of TITL1.TXT that no target file shows.
constexpr std::size_t kTitle1LinesLeftOut[] = {8, 21, 27, 28};

const std::wstring kTitle01File = L"titl01.txt";

// The lines of a title file, numbered from 1; a line the file does not have
// is empty.
class TitleLines {
 public:
  TitleLines(ConversionRun& run, const std::wstring& name, std::size_t used)
      : run_(run), lines_(used + 1) {
    const std::wstring path = run.destination_folder + name;
    if (!HoldsData(run.fs, path)) return;
    run.ReadsFromDestination(name);
    TextInput input = TextInput::Open(run.fs, path);
    for (std::size_t n = 1; !input.AtEnd(); ++n) {
      std::wstring line = input.ReadLine();
      if (n <= used) {
        lines_[n] = TrimRightBlanks(line);
      } else if (n == used + 1) {
        run.Found([&] { return Finding{Severity::kWarning, name, static_cast<long>(n), std::nullopt,
                   TitleLinesUnusedFinding(name, used, n)}; });
      }
    }
  }

  const std::wstring& operator[](std::size_t n) const { return lines_.at(n); }
  // A line followed by the next one without its leading blanks.
  std::wstring Joined(std::size_t n) const {
    return lines_.at(n) + TrimLeftBlanks(lines_.at(n + 1));
  }
  // The trimmed line right-aligned in width characters, cut on the left, for
  // the line of titl01.txt where it goes.
  std::wstring Aligned(std::size_t n, std::size_t width, long title01_line) const {
    return OutputLine(run_, kTitle01File, title01_line).Right(std::nullopt, TrimBlanks(lines_.at(n)), width);
  }

  // Tells the run of each line of these numbers that holds text.
  void TellLeftOut(const std::wstring& name, const std::size_t (&numbers)[4]) const {
    for (std::size_t n : numbers) {
      if (lines_.at(n).empty()) continue;
      run_.Found([&] {
        return Finding{Severity::kWarning, name, static_cast<long>(n), std::nullopt,
                       TitleLineLeftOutFinding(name, n, lines_.at(n))};
      });
    }
  }

 private:
  ConversionRun& run_;
  std::vector<std::wstring> lines_;
};

void WriteLines(FileSystem& fs, const std::wstring& path, const std::vector<std::wstring>& lines) {
  TextOutput output = TextOutput::Create(fs, path);
  for (const auto& line : lines) output.WriteLine(line);
  output.Close();
}

std::vector<std::wstring> Title01Lines(const TitleLines& t1, const TitleLines& t2) {
  return {
      t1.Joined(1),          t1[4],                 t1[3],
      t1.Aligned(9, 4, 4),   t1.Aligned(10, 2, 5),  t1.Aligned(11, 2, 6),
      t1.Aligned(12, 4, 7),  t1.Aligned(13, 2, 8),  t1.Aligned(14, 2, 9),
      t1.Joined(6),          t2.Aligned(5, 3, 11),  t2.Aligned(6, 2, 12),
      t2.Aligned(7, 5, 13),  t2.Aligned(8, 3, 14),  t2.Aligned(9, 2, 15),
      t2.Aligned(10, 5, 16), t2.Joined(1),          t2[3],
      t2[4],                 t2[15],                L"",
      t1[19],                t1[20],
  };
}

// The three values that the code tables turn from codes into names.
struct TitleNames {
  std::wstring l1;
  std::wstring l2;
  std::wstring l3;
};

std::vector<std::wstring> Title02Lines(ConversionRun& run, const TitleLines& t1,
                                       const TitleLines& t2, const TitleNames& names) {
  std::vector<std::wstring> lines(42);  // numbered from 1
  lines[1] = t1[5];
  lines[15] = t1[23];
  lines[16] = t1[22];
  lines[18] = names.l1;
  lines[19] = t1[16];
  lines[20] = t2[11];
  lines[22] = names.l3;
  lines[23] = t1[18];
  lines[25] = t2[12];
  lines[26] = t2[13];
  lines[27] = t2[14];
  lines[29] = t1[24];
  lines[30] = t1[25];
  lines[32] = names.l2;
  // The latitude and longitude places (lines 9 to 14) stay empty, so the grid
  // square code is that of no point, followed by an empty three-character value.
  lines[40] = GridSquareCode(0, 0, 0, 0, 0, 0) + L"   ";
  // The code lines come last: each may add its name to a table.
  lines[17] = RegisterTitleName(run, kL1Table, names.l1);
  lines[21] = RegisterTitleName(run, kL3Table, names.l3);
  lines[31] = RegisterTitleName(run, kL2Table, names.l2);
  lines.erase(lines.begin());
  return lines;
}

}  // namespace

std::optional<PositionTexts> ReadTitlePosition(FileSystem& fs, const std::wstring& folder) {
  const std::wstring path = folder + L"TITL2.TXT";
  if (!HoldsDataReadOnly(fs, path)) return std::nullopt;
  constexpr std::size_t kFirstLine = 5;  // the latitude's degrees
  PositionTexts position;
  TextInput input = TextInput::Open(fs, path);
  for (std::size_t n = 1; n < kFirstLine + position.values.size() && !input.AtEnd(); ++n) {
    std::wstring line = input.ReadLine();
    if (n >= kFirstLine) position.values[n - kFirstLine] = TrimRightBlanks(line);
  }
  return position;
}

void ConvertTitleFiles(ConversionRun& run) {
  const std::wstring& folder = run.destination_folder;
  const TitleLines t1(run, L"TITL1.TXT", kTitle1Lines);
  const TitleLines t2(run, L"TITL2.TXT", kTitle2Lines);
  t1.TellLeftOut(L"TITL1.TXT", kTitle1LinesLeftOut);

  TitleNames names;
  names.l1 = LookupTitleName(run, kL1Table, t1[15]);
  names.l2 = LookupTitleName(run, kL2Table, t1[26]);
  names.l3 = LookupTitleName(run, kL3Table, t1[17]);

  WriteLines(run.fs, folder + kTitle01File, Title01Lines(t1, t2));
  WriteLines(run.fs, folder + kTitle02File, Title02Lines(run, t1, t2, names));
}

}  // namespace mobu
