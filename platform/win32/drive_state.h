#pragma once
// The drives the window lists, its current drive and each drive's current
// folder: the window's own state, kept as Windows keeps it for a program that
// changes drive and folder (the process's current directory, and the hidden
// environment variable "=D:" for each other drive). Only the window's thread
// uses it; conversion runs never do, so they never move the process's
// current directory.
#include <string>
#include <vector>

namespace mobu {

class DriveState {
 public:
  // Drives: letters 'A' to 'Z' in order; the label may be empty.
  std::vector<wchar_t> Drives() const;
  std::wstring VolumeLabel(wchar_t drive) const;
  // The current drive, and each drive's current folder ("D:\DATA", "D:\").
  wchar_t CurrentDrive() const;
  std::wstring CurrentFolder(wchar_t drive) const;
  // Makes the drive current, in the folder it had; false when there is no
  // such drive or it is not ready.
  bool ChangeDrive(wchar_t drive);
  // Makes the folder its drive's current folder (not the current drive).
  // False when the folder does not exist.
  bool ChangeFolder(const std::wstring& path);
};

}  // namespace mobu
