#pragma once
// Every text the program shows to its user, in one place: the window, the
// conversion run and the headless converter all take them from here. The
// reasons of a failed step are FileError's own (platform/file_error.h).
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace mobu {

// The title of every message box that names no other.
inline const std::wstring kApplicationTitle = L"StravoTR Mobu";
inline const std::wstring kWindowCaption = L"StravoR1 -> Ordal 変換プログラム";

// The main window's labels, frames and buttons.
inline const std::wstring kSourceFolderLabel = L"変換元ﾌｫﾙﾀﾞ名 ：";
inline const std::wstring kDestinationFolderLabel = L"変換先ﾌｫﾙﾀﾞ名 ：";
inline const std::wstring kSourceFolderFrame = L"変換元ﾌｫﾙﾀﾞ名選択";
inline const std::wstring kDestinationFolderFrame = L"変換先ﾌｫﾙﾀﾞ名選択";
inline const std::wstring kExecuteButton = L"実  行";
inline const std::wstring kExitButton = L"終  了";
inline const std::wstring kMessageFrame = L"メッセージ";

// Start-up and the window's own handlers.
inline const std::wstring kNoPatdatMessage = L" PATDAT の設定がありません.";
inline const std::wstring kNoGanbanMessage = L" ＳｔｒａｖｏＲ１のﾌｫﾙﾀﾞ（\\GANBAN）がありません.";
inline const std::wstring kDriveNameMessage =
    L"規定値のドライブ名が正しくありません。ドライブ名は１文字のアルファベットと "
    L"\":\" でなければいけません。  例 \"C:\", \"D:\"...";

// The conversion run.
inline const std::wstring kWorkingMessage = L"只今変換中！　しばらくお待ちください。";
inline const std::wstring kCompletedMessage = L"変換が正常に終了しました。";
inline const std::wstring kBadPathMessage = L"指定されたパスは正しくありません。";
inline const std::wstring kTrailingSeparatorMessage = L"最後のﾌｫﾙﾀﾞに「￥」は要りません。";
inline const std::wstring kNoDataMessage = L"データがありません。";
inline const std::wstring kSameFolderMessage = L"変換元と変換先に同じフォルダは指定できません。";
// A destination whose files the run reads; the folder follows on a line of its own.
inline const std::wstring kReadFolderAsDestinationMessage =
    L"変換先に、変換で読み込むファイルのあるフォルダは指定できません。";
// Another run holds the destination folder; the title names the folder.
inline const std::wstring kDestinationBusyMessage = L"ほかの変換がこのフォルダに書き込んでいます。";
inline const std::wstring kCreateFoldersQuestion = L"ﾌｫﾙﾀﾞがありません。新規作成しますか？";
inline const std::wstring kFailedMessage = L"変換中にエラーが発生しました。";
// What went wrong, for an error that names no file.
inline const std::wstring kOutOfMemoryReason = L"メモリが足りません。";
inline const std::wstring kInternalErrorReason = L"プログラムの内部エラーです。";

// The answers to a question, as the headless converter prints them.
inline const std::wstring kYesAnswer = L"はい";
inline const std::wstring kNoAnswer = L"いいえ";

// Batch conversion.
inline const std::wstring kNoBoringMessage = L"変換するボーリングのフォルダがありません。";
inline const std::wstring kDestinationInsideSourceMessage =
    L"変換先のフォルダが変換元のフォルダの中にあります。";
// A boring that another would be converted onto; the folder follows.
inline const std::wstring kSameDestinationMessage =
    L"ほかのボーリングと同じフォルダに変換されるため、変換しませんでした。変換先: ";
// Folders of an archive that the walk reports instead of converting; the
// folder follows.
inline const std::wstring kUnreadableFolderMessage =
    L"フォルダを開けないか読み込めないため、変換しませんでした。フォルダ: ";
inline const std::wstring kTrimmedFolderNameMessage =
    L"フォルダの名前が「.」か空白で終わっていて、Windows ではその名前で開けないため、変換しませんでした。フォルダ: ";
inline const std::wstring kUnconvertibleFolderNameMessage =
    L"フォルダの名前に Windows で使えない文字か変換できない文字があるため、変換しませんでした。フォルダ: ";
inline const std::wstring kUnconvertibleFileNameMessage =
    L"ファイルの名前に Windows で使えない文字か変換できない文字があるため、変換しませんでした。ファイル: ";
inline const std::wstring kLinkOutOfArchiveMessage =
    L"変換元のルートフォルダの外を指すリンクのため、その先は変換しませんでした。フォルダ: ";
// An ".xml" file under the source root whose root element is another than a
// boring's (a delivery disc's index and management files): why it was
// passed by, its root element named.
inline std::wstring XmlNotBoringReason(const std::wstring& root) {
  return L"ボーリング交換用データではないため、変換しませんでした（最上位の要素が「" + root + L"」です）。";
}
// The summary of a batch counts such files, and its page lists them.
inline const std::wstring kPassedByLabel = L"ボーリングでない XML の見送り ";
inline const std::wstring kPassedByHeading = L"ボーリングでないため見送った XML ファイル";
inline const std::wstring kFileColumn = L"ファイル";
inline const std::wstring kReasonColumn = L"理由";
// Before the summary of a batch that was stopped.
inline const std::wstring kInterruptedMessage = L"中断しました。";
// A single run stopped by Ctrl-C: it ran to its end all the same.
inline const std::wstring kRunInterruptedMessage =
    L"中断の指示（Ctrl-C）を受けました。ファイルが半端に残らないよう、変換は途中で止めずに終えました。";
// --jobs beyond what a batch can use; the number taken follows.
inline const std::wstring kJobsLimitedMessage =
    L"同時に変換するボーリングの数を次の数にしました（--jobs の上限は 64 とボーリングの数です）: ";
// --jobs that is no number of borings, or too large to be one; the text
// given follows.
inline const std::wstring kJobsNotANumberMessage = L"--jobs には 1 以上の整数を指定してください: ";
inline const std::wstring kJobsTooLargeMessage = L"--jobs の数が大きすぎます（上限は 64）: ";
inline const std::wstring kJobsWithoutBatchMessage = L"--jobs は --batch と一緒にだけ指定できます。";
// The command line of mobu-convert read wrong: one line says what is wrong
// (the argument concerned follows where there is one), the next what to do.
inline const std::wstring kUnknownOptionMessage = L"そのようなオプションはありません: ";
inline const std::wstring kTooManyFoldersMessage =
    L"フォルダの指定が多すぎます（変換元と変換先の 2 つだけです）: ";
inline const std::wstring kMissingFoldersMessage = L"変換元と変換先のフォルダを指定してください。";
inline const std::wstring kMissingValueMessage = L"オプションのあとに指定がありません: ";
inline const std::wstring kReportNameMessage =
    L"レポートのファイル名は .json、.html、.htm、.geojson のどれかで終わるようにしてください: ";
inline const std::wstring kBadArgumentsMessage = L"指定のしかたが正しくありません。";
// A report file that could not be written at the end of a run; the file follows.
inline const std::wstring kReportNotWrittenMessage = L"レポートを書き込めません: ";
inline const std::wstring kUsageHintMessage = L"使い方は mobu-convert -h で確かめてください。";
// A report file refused before the run: its folder is missing, it cannot be
// written, or it would go into the folder converted from; the file follows.
inline const std::wstring kReportFolderMissingMessage = L"レポートを書くフォルダがありません: ";
inline const std::wstring kReportInSourceMessage = L"レポートは変換元のフォルダの中には書けません: ";
inline const std::wstring kReportPlaceHint = L"レポートは、変換元の外の書き込めるフォルダに指定してください。";
// The folder question answered No because no one can be asked (standard
// input is no terminal): what gives the answer Yes.
inline const std::wstring kYesOptionHint = L"--yes を付けると作成します。";
// The folder question asked on a terminal, until one of the answers is typed.
inline const std::wstring kAnswerPrompt = L"はい か いいえ を入力してください（y/n）: ";

// A dry run's console lines: each begins so, and the completion line and
// the summary end saying that nothing was written.
inline const std::wstring kDryRunPrefix = L"試行：";
inline const std::wstring kNothingWrittenNote = L"ディスクは変更していません。";
// The summary of a batch: the names added to the shared tables, or those a
// dry run would add; their number follows.
inline const std::wstring kAddedNamesLabel = L"共有の表に追加した名前 ";
inline const std::wstring kWouldAddNamesLabel = L"共有の表に追加される名前 ";

// The window's system menu, the batch window and the kept reports.
inline const std::wstring kBatchMenuItem = L"一括変換(&B)...";
inline const std::wstring kReportMenuItem = L"変換レポート(&R)";
inline const std::wstring kBatchWindowCaption = L"一括変換";
inline const std::wstring kSourceRootLabel = L"変換元ﾙｰﾄﾌｫﾙﾀﾞ ：";
inline const std::wstring kDestinationRootLabel = L"変換先ﾙｰﾄﾌｫﾙﾀﾞ ：";
inline const std::wstring kBrowseButton = L"参照...";
inline const std::wstring kRunButton = L"実行";
inline const std::wstring kStopButton = L"中止";
inline const std::wstring kCloseButton = L"閉じる";
inline const std::wstring kOpenReportButton = L"レポートを開く";
inline const std::wstring kPickSourceRoot = L"変換元のルートフォルダを選んでください。";
inline const std::wstring kPickDestinationRoot = L"変換先のルートフォルダを選んでください。";
// The columns of the list of borings, and the result of each.
inline const std::wstring kFolderColumn = L"フォルダ";
inline const std::wstring kResultColumn = L"結果";
inline const std::wstring kFindingsColumn = L"指摘";
inline const std::wstring kMessageColumn = L"メッセージ";
inline const std::wstring kCompletedResult = L"完了";
inline const std::wstring kFailedResult = L"失敗";
inline const std::wstring kRefusedResult = L"中止";
inline const std::wstring kNotStartedResult = L"未処理";
// A boring in hand, while the batch goes on.
inline const std::wstring kRunningResult = L"変換中";
inline const std::wstring kStopAndCloseQuestion = L"一括変換を中止して閉じますか？";
inline const std::wstring kNoReportMessage = L"変換レポートはまだありません。";
inline const std::wstring kCannotOpenReportMessage = L"レポートを開けません。";

// The report page: the program and the time of the run under its title; a
// message box's answer after its text; the boring's name before the work's
// title in the caption of the boring log picture.
inline const std::wstring kRunTimeLabel = L"実行日時 ";
inline const std::wstring kAnswerLabel = L"答え：";
inline const std::wstring kOkAnswer = L"OK";
inline const std::wstring kBoringNameLabel = L"ボーリング名：";
// A batch's page opens with its overview: the totals, every boring (those
// not completed first, each linked to its part of the page), then the names
// the batch added to the shared tables and the boring that added each first.
inline const std::wstring kOverviewHeading = L"一括変換の概要";
inline const std::wstring kLegendHeading = L"柱状図の凡例（各ボーリングの柱状図に共通）";
inline const std::wstring kAllBoringsColumn = L"ボーリングの数";
inline const std::wstring kBoringsHeading = L"ボーリングごとの結果（失敗と中止が先）";
inline const std::wstring kBatchAddedHeading = L"一括変換で共有の表に追加した名前";
inline const std::wstring kBatchWouldAddHeading = L"一括変換で共有の表に追加される名前";
inline const std::wstring kTableColumn = L"表";
inline const std::wstring kCodeColumn = L"コード";
inline const std::wstring kNameColumn = L"名前";
inline const std::wstring kFirstBoringColumn = L"最初のボーリング";
inline const std::wstring kBackToOverview = L"概要に戻る";
// A boring exchange file's part of the page: its title values that the
// target files cannot hold.
inline const std::wstring kTitleLeftOutHeading = L"変換先に入らなかった標題情報";

// Where the borings lie. A run's part of the page gives its position with
// the datum; a batch's overview draws the site plan, each boring with a
// position a mark at its place, and lists those without one.
inline const std::wstring kPositionLabel = L"位置：";
inline const std::wstring kNoPositionText = L"緯度・経度がないか、読めません。";
inline const std::wstring kSitePlanHeading = L"ボーリング位置図";
inline const std::wstring kNoPositionsText = L"緯度・経度の読めるボーリングはありません。";
inline const std::wstring kWithoutPositionLabel = L"位置の読めないボーリング：";
inline const std::wstring kFarMarkNote =
    L"赤い輪の印は、ほかのボーリングから大きく離れている位置です（図の端に方向を示して描いています）。";
// A boring far from the rest of its batch, on the plan and as a warning of
// its run (its distance from the group's middle follows).
inline const std::wstring kFarFromTheRestFinding =
    L"このボーリングの位置は、一括変換したほかのボーリングから大きく離れています。"
    L"緯度・経度の誤り（桁や度・分・秒の取り違え）か、測地系の違い（日本測地系の値を世界測地系として書いたなど）が考えられます。";
inline std::wstring FarFromTheRestDistance(double metres) {
  const bool kilometres = metres >= 1000;
  char text[32];
  std::snprintf(text, sizeof text, kilometres ? "%.1f km" : "%.0f m", kilometres ? metres / 1000 : metres);
  return L"（ボーリング群の中心から約 " + std::wstring(text, text + std::strlen(text)) + L"）";
}
// The GeoJSON report: a source folder's TITL2.TXT names no datum.
inline const std::wstring kDatumAssumedNote =
    L"測地系の書かれていない位置（変換元フォルダの TITL2.TXT など）は JGD2011 とみなしました。";

// An output left unwritten because Patdat.ini names no folder for the
// layer tables: the reason, in the console line after the completion text
// ("X6.txt は作りませんでした（Patdat.ini がありません）。") and in the
// report's warning, which then says what to do.
inline const std::wstring kNoPatdatIniReason = L"Patdat.ini がありません";
inline const std::wstring kPatdatIniWithoutFolderReason =
    L"Patdat.ini の 2 行目にフォルダが書かれていません";
inline const std::wstring kNotWrittenBefore = L" は作りませんでした（";
inline const std::wstring kNotWrittenAfter = L"）。";
inline const std::wstring kPatdatIniAdvice =
    L"Windows のシステムフォルダにある Patdat.ini の 2 行目に、L8.txt、L9.txt、L22.txt "
    L"のあるフォルダを書いてから、変換し直してください。";

// Where a finding lies in a copy that the run renamed (N7.TXT from
// G50.TXT): the source file the engineer can mend, then the copy and its
// line, before the finding's text.
inline std::wstring PlaceInRenamedCopy(const std::wstring& source, const std::wstring& copy,
                                       long line) {
  return source + L"（" + copy + L" の " + std::to_wstring(line) + L" 行目）：";
}

// A finding among others of its kind in one file, in the report page: its
// line before its text.
inline std::wstring AtLine(long line) { return std::to_wstring(line) + L" 行目："; }

// A finding: a file of the destination folder that a step read, which the
// run did not write (the file's name goes before it).
inline const std::wstring kEarlierFileFinding =
    L" は今回の変換で書いたものではなく、変換の前からこのフォルダにあったもの"
    L"（以前の変換の残り）です。そのまま読んで変換しました。";

// Boring exchange XML files (ボーリング交換用データ): why a file is refused,
// and the findings of its import.
inline std::wstring XmlNotWellFormedMessage(long line, long column) {
  return L"XML として読めません（" + std::to_wstring(line) + L" 行 " + std::to_wstring(column) +
         L" 桁目）。";
}
inline const std::wstring kXmlExpansionMessage =
    L"XML の中で定義された実体（<!ENTITY>）を展開すると大きくなりすぎるため読みません"
    L"（展開で増える文字数の上限は 100 万字です）。";
inline std::wstring XmlEncodingUnreadMessage(const std::wstring& declared) {
  return L"文字コード " + declared +
         L"（XML 宣言の encoding）のファイルは読めません。読める文字コードは Shift_JIS、"
         L"UTF-8、UTF-16 です。";
}
inline const std::wstring kXmlNotBoringMessage =
    L"ボーリング交換用データではありません（最上位の要素が「ボーリング情報」ではありません）。";
inline std::wstring XmlVersionMessage(const std::wstring& version) {
  return L"この版のボーリング交換用データは読めません（DTD_version " +
         (version.empty() ? std::wstring(L"がありません") : L"\"" + version + L"\"") +
         L"）。読める版は 1.10、2.00、2.01、2.10、3.00、4.00 です。";
}
inline std::wstring XmlEncodingFinding(const std::wstring& declared, const std::wstring& read) {
  return (declared.empty() ? std::wstring(L"文字コードの宣言がありませんが")
                           : L"文字コードは " + declared + L" と宣言されていますが") +
         L"、中身は " + read + L" なので " + read + L" として読みました。";
}
inline std::wstring SoilNameNormalisedFinding(const std::wstring& from, const std::wstring& to) {
  return L"土質名「" + from + L"」を「" + to + L"」と読み替えました。";
}
inline std::wstring NewSoilNameFinding(const std::wstring& name, long long code) {
  return L"土質名「" + name + L"」は組み込みの土質名にないため、新しい土質名としてコード " +
         std::to_wstring(code) + L" を付けました（G10A.TXT）。";
}

inline std::wstring SkippedLayerFinding(const std::wstring& depth) {
  return L"層の下端深度が数値でない（「" + depth + L"」）ため、この層は読み込みませんでした。";
}
inline std::wstring SkippedTestFinding(const std::wstring& depth) {
  return L"標準貫入試験の開始深度が数値でない（「" + depth +
         L"」）ため、この試験は読み込みませんでした。";
}
inline std::wstring SkippedNoteFinding(const std::wstring& depth) {
  return L"観察記事の上端深度が数値でない（「" + depth + L"」）ため、この記事は読み込みませんでした。";
}
inline const std::wstring kPositionNotCarriedFinding =
    L"緯度・経度が読めない（6 つの値のどれかが数値でないか、度・分が整数でない）ため、TITL2.TXT "
    L"は作らず、緯度・経度は変換先に写しませんでした。";
// The datum by its code as the file writes it, and as a number (leading
// zeros gone); only JGD2011 (2) is not told. Positions of the Tokyo datum
// (0) lie some 400-500 m from the same latitude and longitude in JGD; those
// of JGD2000 (1) differ from JGD2011 by centimetres (metres where the 2011
// earthquake moved the ground).
inline std::wstring DatumFinding(const std::wstring& code, const std::wstring& number) {
  std::wstring name = number == L"0"   ? L"日本測地系"
                      : number == L"1" ? L"世界測地系（JGD2000）"
                                       : L"不明";
  std::wstring text = L"測地系は" + name + L"（コード「" + code +
                      L"」）です。緯度・経度は換算せず、書かれているまま写しました。";
  if (number == L"0") {
    text += L"日本測地系の位置は、世界測地系（JGD2000、JGD2011）の同じ緯度・経度の位置から "
            L"400～500 m ほど離れています。";
  }
  return text;
}

// Where a finding of a boring exchange file lies, before its text: the
// element's path below the root, each step an element's name with its place
// among its kind where that counts ("コア情報/岩石土区分 3 件目："); for a
// kind of data, its first element, with "ほか" when there are more.
inline std::wstring ElementStep(std::wstring_view name, long ordinal) {
  std::wstring step(name);
  if (ordinal > 0) step += L" " + std::to_wstring(ordinal) + L" 件目";
  return step;
}
inline std::wstring AtElement(const std::wstring& path, bool more = false) {
  return path + (more ? L"ほか" : L"") + L"：";
}

// A length or a height in metres as the file writes it; nothing when empty.
inline std::wstring MetresText(const std::wstring& value) {
  return value.empty() ? std::wstring() : value + L" m";
}
// A groundwater level: its depth, then when it was measured and what the
// file says of it, as given: "5.05 m（測定日 2001-05-21、作業開始時、清水位、被圧）".
inline std::wstring GroundwaterLevelText(const std::wstring& depth, const std::wstring& date,
                                         const std::wstring& state, const std::wstring& note) {
  std::wstring more;
  for (const std::wstring& part : {date.empty() ? date : L"測定日 " + date, state, note}) {
    if (part.empty()) continue;
    more += (more.empty() ? L"" : L"、") + part;
  }
  return (depth.empty() ? std::wstring(L"深度なし") : MetresText(depth)) +
         (more.empty() ? L"" : L"（" + more + L"）");
}
// The ground elevation and the groundwater levels, which the target files
// have no place for: an engineer needs them, so they are warned of.
inline std::wstring GroundElevationFinding(const std::wstring& value) {
  return L"孔口標高 " + MetresText(value) +
         L" は変換先のファイルに入れる場所がないため、写しませんでした。";
}
inline std::wstring GroundwaterLevelFinding(const std::wstring& level_text) {
  return L"孔内水位 " + level_text + (level_text.ends_with(L"）") ? L"" : L" ") +
         L"は変換先のファイルに入れる場所がないため、写しませんでした。";
}

// Data of the file that the target files have no place for, by kind (the
// element's name), and the observation notes without text.
inline std::wstring NotCarriedFinding(const std::wstring& kind, long count) {
  return L"「" + kind + L"」（" + std::to_wstring(count) +
         L" 件）は変換先のファイルに入れる場所がないため、写しませんでした。";
}
inline std::wstring EmptyNotesFinding(long count) {
  return L"記事のない観察記事（" + std::to_wstring(count) + L" 件）は写しませんでした。";
}

}  // namespace mobu
