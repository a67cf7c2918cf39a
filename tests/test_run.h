#pragma once
// A conversion run for a test that calls one step: on the given file system,
// with a recording view, the PATDAT folder and the destination folder set.
#include <string>

#include "common/conversion_run.h"
#include "recording_view.h"

namespace mobu::test {

class TestRun {
 public:
  TestRun(FileSystem& fs, const std::wstring& patdat_folder,
          const std::wstring& destination_folder = L"")
      : run_(fs, view_, StartupSettings{patdat_folder}) {
    run_.destination_folder = destination_folder;
  }
  ConversionRun& operator*() { return run_; }
  ConversionRun* operator->() { return &run_; }
  RecordingView& view() { return view_; }

 private:
  RecordingView view_;
  ConversionRun run_;
};

}  // namespace mobu::test
