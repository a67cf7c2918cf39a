#pragma once
// Every text the program shows to its user, in one place: the window, the
// conversion run and the headless converter all take them from here. The
// reasons of a failed step are FileError's own (platform/file_error.h).
#include <string>

namespace mobu {

// The title of every message box that names no other.
inline const std::wstring kApplicationTitle = L"StravoTR Mobu";
inline const std::wstring kWindowCaption = L"StravoR1 -> Ordal 変換プログラム";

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
inline const std::wstring kLinkOutOfArchiveMessage =
    L"変換元のルートフォルダの外を指すリンクのため、その先は変換しませんでした。フォルダ: ";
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
    L"レポートのファイル名は .json、.html、.htm のどれかで終わるようにしてください: ";
inline const std::wstring kBadArgumentsMessage = L"指定のしかたが正しくありません。";
// A report file that could not be written at the end of a run; the file follows.
inline const std::wstring kReportNotWrittenMessage = L"レポートを書き込めません: ";
inline const std::wstring kUsageHintMessage = L"使い方は mobu-convert -h で確かめてください。";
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
inline const std::wstring kAllBoringsColumn = L"ボーリングの数";
inline const std::wstring kBoringsHeading = L"ボーリングごとの結果（失敗と中止が先）";
inline const std::wstring kBatchAddedHeading = L"一括変換で共有の表に追加した名前";
inline const std::wstring kBatchWouldAddHeading = L"一括変換で共有の表に追加される名前";
inline const std::wstring kTableColumn = L"表";
inline const std::wstring kCodeColumn = L"コード";
inline const std::wstring kNameColumn = L"名前";
inline const std::wstring kFirstBoringColumn = L"最初のボーリング";
inline const std::wstring kBackToOverview = L"概要に戻る";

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

}  // namespace mobu
