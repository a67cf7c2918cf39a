#pragma once
// The lock that makes a find-or-add on a shared reference table one unit:
// the read, the decision and the write of one run never interleave with
// another run's, on one machine or across a network share. The table file
// itself is locked: no lock file is made, so a run that only reads needs no
// right to write the reference folder, and a run that dies leaves nothing.
#include <chrono>
#include <memory>
#include <string>

#include "platform/file_system.h"

namespace mobu {

inline constexpr std::chrono::milliseconds kTableLockWait{30000};

// What a missing table means to the one who locks it.
enum class MissingTable {
  kFails,    // FileError kMissing naming it
  kCreated,  // made empty and locked: a name is about to be added to it
};

// Takes the lock of the table, retrying for up to `wait`; then throws
// kTableLocked naming the table. A table replaced or deleted while it was
// being taken is taken again as it now is.
std::unique_ptr<FileLock> LockTable(FileSystem& fs, const std::wstring& table_path,
                                    MissingTable missing = MissingTable::kFails,
                                    std::chrono::milliseconds wait = kTableLockWait);

}  // namespace mobu
