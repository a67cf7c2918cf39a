#pragma once
// A conversion run for a test that calls one step: on the given file system,
// with a recording prompter, the PATDAT folder and the destination folder set.
#include <string>

#include "common/conversion_run.h"
#include "recording_prompter.h"

namespace mobu::test {

class TestRun {
 public:
  TestRun(FileSystem& fs, const std::wstring& patdat_folder,
          const std::wstring& destination_folder = L"")
      : run_(fs, prompter_, StartupSettings{patdat_folder}) {
    run_.destination_folder = destination_folder;
  }
  ConversionRun& operator*() { return run_; }
  ConversionRun* operator->() { return &run_; }
  RecordingPrompter& prompter() { return prompter_; }

 private:
  RecordingPrompter prompter_;
  ConversionRun run_;
};

}  // namespace mobu::test
