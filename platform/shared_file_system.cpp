/*
 * Wraps the files and locks a shared file system hands out, so that every call on them, and their
 * destruction, runs under that file system's one mutex. Opening or locking runs the target's call
 * under the lock, then wraps the result. Each wrapper keeps a reference to its SharedFileSystem,
 * which must outlive it.
 */
#include "platform/shared_file_system.h"

namespace mobu {
namespace {

class SharedFile : public WritableFile {
 public:
  SharedFile(SharedFileSystem& fs, std::unique_ptr<WritableFile> target)
      : fs_(fs), target_(std::move(target)) {}
  ~SharedFile() override {
    // Destroying the target may close or release it, so it also happens under the lock.
    fs_.Locked([&] { target_.reset(); });
  }
  void Append(std::string_view bytes) override { fs_.Locked([&] { target_->Append(bytes); }); }
  void Sync() override { fs_.Locked([&] { target_->Sync(); }); }
  void Close() override { fs_.Locked([&] { target_->Close(); }); }

 private:
  SharedFileSystem& fs_;
  std::unique_ptr<WritableFile> target_;
};

// A lock released under the file system's lock: releasing removes its lock
// file.
class SharedLock : public FileLock {
 public:
  SharedLock(SharedFileSystem& fs, std::unique_ptr<FileLock> target)
      : fs_(fs), target_(std::move(target)) {}
  ~SharedLock() override {
    // Releasing the lock touches the target file system, so it happens under the same mutex as
    // every other call.
    fs_.Locked([&] { target_.reset(); });
  }

 private:
  SharedFileSystem& fs_;
  std::unique_ptr<FileLock> target_;
};

}  // namespace

std::unique_ptr<WritableFile> SharedFileSystem::OpenForWriting(const std::wstring& path) {
  auto file = Locked([&] { return target_.OpenForWriting(path); });
  // The mutex is already released here; only the wrapping happens outside it.
  return std::make_unique<SharedFile>(*this, std::move(file));
}

std::unique_ptr<WritableFile> SharedFileSystem::OpenForAppend(const std::wstring& path) {
  auto file = Locked([&] { return target_.OpenForAppend(path); });
  return std::make_unique<SharedFile>(*this, std::move(file));
}

std::unique_ptr<FileLock> SharedFileSystem::TryLock(const std::wstring& path) {
  auto lock = Locked([&] { return target_.TryLock(path); });
  // A lock someone else holds comes back as nullptr unwrapped, so callers can still test for it.
  if (!lock) return nullptr;
  return std::make_unique<SharedLock>(*this, std::move(lock));
}

std::unique_ptr<FileLock> SharedFileSystem::TryLockFolder(const std::wstring& path) {
  auto lock = Locked([&] { return target_.TryLockFolder(path); });
  if (!lock) return nullptr;
  return std::make_unique<SharedLock>(*this, std::move(lock));
}

}  // namespace mobu
