#pragma once
// Every sentence the run's report gives as a finding, in one place: what was
// in the file and what the run kept of it. Each is built from the values it
// names, as they were read or written. (The texts the program shows in its
// windows and message boxes are in common/messages.h.)
#include <cstddef>
#include <string>
#include <vector>

namespace mobu {

// The unit a field's width is counted in.
enum class FieldUnit { kCharacters, kBytes };

// ---- a field or a line of a file the run writes ------------------------------------

inline const std::wstring kLineNumberWrappedFinding =
    L"行番号は 3 桁のため、1000 行目から下 3 桁だけを書きました（1000 は 000）。";

inline std::wstring CutFinding(const std::wstring& text, long width, FieldUnit unit,
                               const std::wstring& kept) {
  return L"「" + text + L"」は " + std::to_wstring(width) + L" " +
         (unit == FieldUnit::kCharacters ? L"文字" : L"バイト") + L"の欄に収まらないため、「" + kept +
         L"」だけを書きました。";
}

// The code as trimmed.
inline std::wstring NoNameFinding(const std::wstring& code, const std::wstring& table) {
  return L"コード「" + code + L"」は " + table + L" にないため、その名前は空のままです。";
}

// The first such byte, as "0x81".
inline std::wstring UndecodableBytesFinding(const std::wstring& byte) {
  return L"この行には Shift-JIS の文字にならないバイト（" + byte + L"）があり、変換元のまま書き写しました。";
}

// The findings of one kind in one field beyond the first `told`.
inline std::wstring RepeatsFinding(long more, long first, long last, int told) {
  return L"この欄には、ほかに " + std::to_wstring(more) + L" 行（" + std::to_wstring(first) +
         L" 行目から " + std::to_wstring(last) + L" 行目まで）同じ種類の指摘があります。最初の " +
         std::to_wstring(told) + L" 件だけを個別に挙げています。";
}

// ---- the steps ----------------------------------------------------------------------

// D10B.TXT: the records of D10A.TXT from the depth G10.TXT starts at.
inline std::wstring ReplacedByG10Finding(const std::wstring& limit, long record,
                                         const std::wstring& depth) {
  return L"G10.TXT の最初の深度 " + limit + L" 以深は G10.TXT のレコードに置き換えたため、"
         L"D10A.TXT の " + std::to_wstring(record) + L" 件目（深度 " + depth + L"）から後は使われません。";
}

// X6.txt: a record held back by one out of depth order; the depth as trimmed.
inline std::wstring UnorderedDepthFinding(const std::wstring& depth) {
  return L"深度 " + depth +
         L" のレコードは、深度が昇順に並んでいないレコードから後にあるため、X6.txt "
         L"に出力されませんでした。";
}

// X1.txt: a soil name given a new code; the name as trimmed.
inline std::wstring SoilNameAddedFinding(const std::wstring& name, const std::wstring& code) {
  return L"土質名「" + name + L"」は土質一覧になかったため、新しいコード " + code +
         L" を付けて KISHITU.TXT と XKISHITU.TXT に追加しました。";
}

// X4.txt: a code as trimmed.
inline std::wstring NoD12ANameFinding(const std::wstring& code) {
  return L"コード " + code + L" は D12A.TXT の名前表にないため、名前は空です。";
}

// A companion file whose records ran out (or broke off) before the main
// file's, from the line of the output on.
inline std::wstring CompanionRanOutFinding(const std::wstring& name, bool cut_short, long line) {
  return name + (cut_short ? L" のレコードが途中で切れているため、" : L" のレコードが本体より少ないため、") +
         std::to_wstring(line) + L" 行目から " + name + L" の値は空です。";
}

// X7.txt: a record of a class without a column, either because the columns
// are all taken or because L8.txt has no such class; its values as read,
// the blank ones left out.
inline std::wstring ClassLeftOutFinding(const std::wstring& code, bool columns_full,
                                        std::size_t columns,
                                        const std::vector<std::wstring>& values) {
  const std::wstring why = columns_full
                               ? L"区分の欄が " + std::to_wstring(columns) + L" 個までで足りないため"
                               : std::wstring(L"L8.txt にないため");
  std::wstring quoted;
  for (const auto& value : values) quoted += L"「" + value + L"」";
  return L"区分コード " + code + L" は " + why + L"、このレコードの区分" +
         (quoted.empty() ? L"" : L"とその値" + quoted) + L"は書かれていません。";
}

// CNT.TXT: fewer than 6 values.
inline std::wstring CountValuesMissingFinding(int read) {
  return L"元の CNT.TXT には値が " + std::to_wstring(read) +
         L" 個しかないため、5 行目と 6 行目のうち足りない値は空です。";
}

// CNT.TXT: a fifth value above the highest.
inline std::wstring CountValueReplacedFinding(const std::wstring& value, const std::wstring& highest) {
  return L"元の CNT.TXT の 5 番目の値「" + value + L"」は " + highest + L" を超えるため、「2」に置き換えました。";
}

// A title source file longer than its lines used.
inline std::wstring TitleLinesUnusedFinding(const std::wstring& name, std::size_t used,
                                            std::size_t line) {
  return name + L" は " + std::to_wstring(used) + L" 行までしか使われないため、" +
         std::to_wstring(line) + L" 行目から後は変換されません。";
}

// A line of a title source file that no destination file takes.
inline std::wstring TitleLineLeftOutFinding(const std::wstring& name, std::size_t line,
                                            const std::wstring& text) {
  return name + L" の " + std::to_wstring(line) + L" 行目「" + text + L"」は、変換先のどのファイルにも書かれません。";
}

// A code of a title code table (L1.txt-L3.txt) that names nothing there, the
// table missing or empty, or the code (trimmed) not in it; its name is the
// code itself or empty.
inline std::wstring TitleCodeUnnamedFinding(const std::wstring& table, const std::wstring& code,
                                            bool table_absent, bool code_kept) {
  const std::wstring why = table_absent ? table + L" がない（または空の）ため"
                                        : L"コード「" + code + L"」は " + table + L" にないため";
  return why + (code_kept ? L"、名前の代わりにコードをそのまま書きました。"
                          : L"、コード「" + code + L"」の名前は空です。");
}

// A name a full title code table cannot take.
inline std::wstring TitleTableFullFinding(const std::wstring& table, const std::wstring& last_code,
                                          const std::wstring& name) {
  return table + L" のコードは " + last_code + L" までのため、「" + name + L"」は追加されず、そのコードは空白です。";
}

// A layer property file of the older layout, rewritten.
inline std::wstring LayerFileUpgradedFinding(const std::wstring& name) {
  return name + L" は旧形式（番号・深度・コード 1 つ）だったため、現在の形式"
                L"（コード 2 つ、2 つ目は空）に書き換えました。";
}

}  // namespace mobu
