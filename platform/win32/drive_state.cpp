#include "platform/win32/drive_state.h"

#include <windows.h>

#include "platform/win32/win32_paths.h"

namespace mobu {
namespace {

using win32::BufferText;
using win32::DriveRoot;
using win32::Upper;
using win32::WithoutTrailingSeparator;

std::wstring CurrentDirectory() {
  return BufferText([](wchar_t* buffer, DWORD size) {
    DWORD length = ::GetCurrentDirectoryW(size, buffer);
    return length >= size ? length + 1 : length;
  });
}

std::wstring DriveVariableName(wchar_t drive) { return std::wstring{L'=', drive, L':'}; }

std::wstring DriveVariable(wchar_t drive) {
  return BufferText([&](wchar_t* buffer, DWORD size) {
    DWORD length = ::GetEnvironmentVariableW(DriveVariableName(drive).c_str(), buffer, size);
    return length >= size ? length + 1 : length;
  });
}

// Keeps the current drive's folder for a later return to that drive.
void RememberCurrentFolder() {
  std::wstring here = CurrentDirectory();
  if (here.size() >= 2 && here[1] == L':') {
    ::SetEnvironmentVariableW(DriveVariableName(Upper(here[0])).c_str(), here.c_str());
  }
}

}  // namespace

std::vector<wchar_t> DriveState::Drives() const {
  std::vector<wchar_t> drives;
  DWORD mask = ::GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if (mask & (1u << i)) drives.push_back(static_cast<wchar_t>(L'A' + i));
  }
  return drives;
}

std::wstring DriveState::VolumeLabel(wchar_t drive) const {
  wchar_t label[MAX_PATH + 1] = {};
  if (!::GetVolumeInformationW(DriveRoot(Upper(drive)).c_str(), label, MAX_PATH + 1, nullptr, nullptr,
                               nullptr, nullptr, 0)) {
    return std::wstring();
  }
  return label;
}

wchar_t DriveState::CurrentDrive() const {
  std::wstring here = CurrentDirectory();
  return here.size() >= 2 && here[1] == L':' ? Upper(here[0]) : L'C';
}

std::wstring DriveState::CurrentFolder(wchar_t drive) const {
  drive = Upper(drive);
  if (drive == CurrentDrive()) return WithoutTrailingSeparator(CurrentDirectory());
  std::wstring folder = DriveVariable(drive);
  return folder.empty() ? DriveRoot(drive) : WithoutTrailingSeparator(folder);
}

bool DriveState::ChangeDrive(wchar_t drive) {
  drive = Upper(drive);
  // Whether the drive exists and is ready is decided by entering it, not by
  // the drive mask, which a long-running Wine server does not refresh.
  if (drive < L'A' || drive > L'Z') return false;
  RememberCurrentFolder();
  std::wstring folder = DriveVariable(drive);
  if (!folder.empty() && ::SetCurrentDirectoryW(folder.c_str())) return true;
  // A remembered folder that is gone leaves the drive's root; a drive that
  // is not ready refuses even that.
  return ::SetCurrentDirectoryW(DriveRoot(drive).c_str()) != 0;
}

bool DriveState::ChangeFolder(const std::wstring& path) {
  std::wstring full = WithoutTrailingSeparator(win32::FullPath(win32::Clean(path)));
  DWORD bits = ::GetFileAttributesW(full.c_str());
  if (bits == INVALID_FILE_ATTRIBUTES || !(bits & FILE_ATTRIBUTE_DIRECTORY)) return false;
  if (full.size() < 2 || full[1] != L':') return false;  // a network path is no drive's
  wchar_t drive = Upper(full[0]);
  if (drive == CurrentDrive()) return ::SetCurrentDirectoryW(full.c_str()) != 0;
  return ::SetEnvironmentVariableW(DriveVariableName(drive).c_str(), full.c_str()) != 0;
}

}  // namespace mobu
