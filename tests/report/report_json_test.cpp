#include "report/report_json.h"

#include <gtest/gtest.h>

namespace mobu {
namespace {

// One run that fills every list, and a second default one, show how each member and each empty or
// absent value is written.
TEST(ReportJsonTest, WritesEveryPartOfARunInTheContractsShape) {
  RunReport run;
  run.source = L"D:\\GANBAN\\";
  run.destination = L"D:\\DATA\\B-1\\";
  run.outcome = RunOutcome::kFailed;
  run.messages = {L"ﾌｫﾙﾀﾞがありません。新規作成しますか？",
                  L"変換中にエラーが発生しました。\nD:\\DATA\\B-1\\G10.TXT\n2 件目のデータが足りません。"};
  run.FileMade(L"G10.TXT", FileHow::kCopied);
  // The later call for the same file replaces its "how", while the entry keeps the spelling of the
  // first call, so the JSON shows N4.TXT as "reworked".
  run.FileMade(L"N4.TXT", FileHow::kRenamed);
  run.FileMade(L"n4.txt", FileHow::kReworked);  // one file, whatever the spelling
  // After the merge there are only two entries, and index 1 is N4.TXT; G10.TXT keeps the default
  // of 0 bytes.
  run.mutable_files()[1].bytes = 24;
  // A skipped step whose reason is nullopt writes no "reason" key at all, unlike a finding's
  // field, which is written as null.
  run.skipped = {{L"X11.txt", L"N11.TXT", std::nullopt},
                 {L"X7.txt", L"Patdat.ini", L"Patdat.ini がありません"}};
  run.added = {{L"KISHITU.TXT", L"1000", L"砂礫"}};
  // The second finding has no field, so the JSON shows "field": null; record and field are written
  // as numbers, not strings.
  run.findings = {{Severity::kWarning, L"X5.txt", 3, 4, L"切り詰め"},
                  {Severity::kInfo, L"G31.TXT", 1, std::nullopt, L"更新"}};
  // A RunReport whose outcome is never set is written as "refused"; an empty destination becomes
  // "" and each empty list becomes [].
  RunReport refused;
  refused.source = L"Q:\\X";
  refused.destination = L"";
  refused.messages = {L"指定されたパスは正しくありません。"};

  // Only dry_run is set in the heading; every other heading key keeps its default of false, [] or
  // null.
  EXPECT_EQ(ReportJson({run, refused}, ReportHeading{.dry_run = true}),
            R"({
  "dry_run": true,
  "interrupted": false,
  "not_started": [],
  "refusal": null,
  "passed_by": [],
  "runs": [
    {
      "source": "D:\\GANBAN\\",
      "destination": "D:\\DATA\\B-1\\",
      "outcome": "failed",
      "messages": [
        "ﾌｫﾙﾀﾞがありません。新規作成しますか？",
        "変換中にエラーが発生しました。\nD:\\DATA\\B-1\\G10.TXT\n2 件目のデータが足りません。"
      ],
      "files": [
        {
          "name": "G10.TXT",
          "bytes": 0,
          "how": "copied"
        },
        {
          "name": "N4.TXT",
          "bytes": 24,
          "how": "reworked"
        }
      ],
      "skipped": [
        {
          "output": "X11.txt",
          "source": "N11.TXT"
        },
        {
          "output": "X7.txt",
          "source": "Patdat.ini",
          "reason": "Patdat.ini がありません"
        }
      ],
      "added": [
        {
          "table": "KISHITU.TXT",
          "code": "1000",
          "name": "砂礫"
        }
      ],
      "findings": [
        {
          "severity": "warning",
          "file": "X5.txt",
          "record": 3,
          "field": 4,
          "text": "切り詰め"
        },
        {
          "severity": "info",
          "file": "G31.TXT",
          "record": 1,
          "field": null,
          "text": "更新"
        }
      ]
    },
    {
      "source": "Q:\\X",
      "destination": "",
      "outcome": "refused",
      "messages": [
        "指定されたパスは正しくありません。"
      ],
      "files": [],
      "skipped": [],
      "added": [],
      "findings": []
    }
  ]
}
)");
}

// An exchange file's run carries its title values, as read, before its
// findings; a folder's run has no "title" (above).
TEST(ReportJsonTest, WritesTheTitleOfAnExchangeFile) {
  // The title's values stay strings exactly as read, such as "-1.60" and "-99.99", and an empty
  // date is written as "".
  RunReport run;
  run.source = L"D:\\XML\\B-2.xml";
  run.destination = L"D:\\OUT\\B-2\\";
  run.outcome = RunOutcome::kCompleted;
  // The sixth and seventh texts become survey_period's start and end, and each group of four
  // becomes one groundwater level with depth, date, state and note.
  run.title = BoringTitle{L"B-2", L"○○調査", L"-1.60", L"23.00", L"総削孔長", L"1999-05-01", L"",
                          {{L"-99.99", L"2001-05-20", L"作業開始時", L"水位無し"}, {L"5.05", L"", L"", L""}}};
  // An empty heading gives dry_run and interrupted false, not_started and passed_by [] and refusal
  // null.
  EXPECT_EQ(ReportJson({run}, {}), R"({
  "dry_run": false,
  "interrupted": false,
  "not_started": [],
  "refusal": null,
  "passed_by": [],
  "runs": [
    {
      "source": "D:\\XML\\B-2.xml",
      "destination": "D:\\OUT\\B-2\\",
      "outcome": "completed",
      "messages": [],
      "files": [],
      "skipped": [],
      "added": [],
      "title": {
        "boring_name": "B-2",
        "survey_name": "○○調査",
        "ground_elevation": "-1.60",
        "total_length": "23.00",
        "survey_period": {
          "start": "1999-05-01",
          "end": ""
        },
        "groundwater_levels": [
          {
            "depth": "-99.99",
            "date": "2001-05-20",
            "state": "作業開始時",
            "note": "水位無し"
          },
          {
            "depth": "5.05",
            "date": "",
            "state": "",
            "note": ""
          }
        ]
      },
      "findings": []
    }
  ]
}
)");
}

// A batch stopped with borings left, and one refused as a whole.
TEST(ReportJsonTest, TellsWhatStoppedOrRefusedTheWorkAsAWhole) {
  // A run with nothing in its lists still writes every key, with [] for each list.
  RunReport done;
  done.source = L"D:\\A\\B-1\\";
  done.destination = L"D:\\OUT\\B-1\\";
  done.outcome = RunOutcome::kCompleted;
  // The files passed by as no borings come before the runs, each with why.
  const ReportHeading stopped{.interrupted = true,
                              .not_started = {L"D:\\A\\B-2\\", L"D:\\A\\B-3\\"},
                              .passed_by = {{L"D:\\A\\BORING\\BORING.XML", L"ボーリングではありません（BORINGDATA）。"},
                                            {L"D:\\A\\INDEX_D.XML", L"ボーリングではありません（INDEXDATA）。"}}};
  // not_started is written as an array of plain paths, and passed_by as objects with source and
  // reason, in the order given.
  EXPECT_EQ(ReportJson({done}, stopped), R"({
  "dry_run": false,
  "interrupted": true,
  "not_started": [
    "D:\\A\\B-2\\",
    "D:\\A\\B-3\\"
  ],
  "refusal": null,
  "passed_by": [
    {
      "source": "D:\\A\\BORING\\BORING.XML",
      "reason": "ボーリングではありません（BORINGDATA）。"
    },
    {
      "source": "D:\\A\\INDEX_D.XML",
      "reason": "ボーリングではありません（INDEXDATA）。"
    }
  ],
  "runs": [
    {
      "source": "D:\\A\\B-1\\",
      "destination": "D:\\OUT\\B-1\\",
      "outcome": "completed",
      "messages": [],
      "files": [],
      "skipped": [],
      "added": [],
      "findings": []
    }
  ]
}
)");
  // With no runs, "runs" is [] and the refusal text replaces null.
  EXPECT_EQ(ReportJson({}, ReportHeading{.refusal = L"変換するボーリングのフォルダがありません。 D:\\A"}), R"({
  "dry_run": false,
  "interrupted": false,
  "not_started": [],
  "refusal": "変換するボーリングのフォルダがありません。 D:\\A",
  "passed_by": [],
  "runs": []
}
)");
}

}  // namespace
}  // namespace mobu
