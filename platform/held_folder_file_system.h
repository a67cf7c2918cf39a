#pragma once
// A run's file system while it holds its destination folder. No one else
// writes in a held folder, so what the run finds there when it takes the
// hold and what it does there since tell what the folder holds: the folder
// is listed once, whether a file of it exists is answered without asking the
// disk, a file that is not there fails to be read without a call, and each
// file that is there, or is made, is reached by its name as spelled on disk
// (ExactFolder), without a search for another spelling of it. Everything
// else, and everything while the folder is not held, passes through as
// asked. A FileError names the path as the caller gave it.
//
// One run's: used by one thread at a time, as the run is.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/forwarding_file_system.h"

namespace mobu {

class HeldFolderFileSystem : public ForwardingFileSystem {
 public:
  explicit HeldFolderFileSystem(FileSystem& target) : ForwardingFileSystem(target) {}

  // The folder (ending with its separator) is held from now on: it is
  // listed. Throws as FindFiles does.
  void Hold(const std::wstring& folder);
  // The hold goes: from now on every call asks the disk again.
  void LetGo();

  std::optional<FileAttributes> Attributes(const std::wstring& path) override;
  std::optional<std::uint64_t> FileLength(const std::wstring& path) override;
  std::optional<FileStamp> Stamp(const std::wstring& path) override;
  std::uint64_t OpenCreatingLength(const std::wstring& path) override;
  std::string ReadFile(const std::wstring& path) override;
  std::unique_ptr<WritableFile> OpenForWriting(const std::wstring& path) override;
  std::unique_ptr<WritableFile> OpenForAppend(const std::wstring& path) override;
  void CopyFile(const std::wstring& from, const std::wstring& to) override;
  void DeleteFile(const std::wstring& path) override;
  void RenameFile(const std::wstring& from, const std::wstring& to) override;
  void RenameReplacing(const std::wstring& from, const std::wstring& to) override;
  void MakeFolder(const std::wstring& path) override;
  void RemoveFolder(const std::wstring& path) override;

 private:
  // A path of the held folder's own entries, as the disk is asked for it.
  struct Known {
    std::wstring key;                   // PathKey of the name
    const DirEntry* entry = nullptr;    // nothing: no entry has the name
    std::wstring exact;                 // the path to ask for
  };
  std::optional<Known> KnownOf(const std::wstring& path) const;
  // The path the disk is asked for: the exact one for a name of the held
  // folder, else as given.
  std::wstring Asked(const std::wstring& path) const;
  // The entry of a name made or replaced in the held folder, as the caller
  // spelled it unless an entry had the name already.
  void Made(const std::wstring& path, bool directory = false);
  void Gone(const std::wstring& path);
  void Renamed(const std::wstring& from, const std::wstring& to);

  std::optional<std::wstring> folder_key_;  // PathKey of the held folder
  std::wstring exact_folder_;               // ExactFolder of it
  bool spelled_as_asked_ = false;           // ExactFolder gave the folder as it was given
  std::map<std::wstring, DirEntry> entries_;  // by PathKey of the name
};

}  // namespace mobu
