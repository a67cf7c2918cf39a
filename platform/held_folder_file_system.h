#pragma once
// A run's file system while it holds its destination folder. No one else
// writes in a held folder, so what the run finds there when it takes the
// hold and what it does there since tell what the folder holds: the folder
// is listed once, whether a file of it exists is answered without asking the
// disk, a file that is not there fails to be read without a call, and each
// file that is there, or is made, is reached by its name as spelled on disk
// (ExactFolder), without a search for another spelling of it. A file's
// stamp and length, once the listing or a look told them, are answered
// again without a call until the run changes the file (a file open for
// writing is asked for each time). Everything else, and everything while
// the folder is not held, passes through as asked. A FileError names the
// path as the caller gave it.
//
// One run's: used by one thread at a time, as the run is.
#include <map>
#include <memory>
#include <optional>
#include <set>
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
  std::optional<std::uint64_t> CopyFile(const std::wstring& from, const std::wstring& to) override;
  void DeleteFile(const std::wstring& path) override;
  void RenameFile(const std::wstring& from, const std::wstring& to) override;
  void RenameReplacing(const std::wstring& from, const std::wstring& to) override;
  void MakeFolder(const std::wstring& path) override;
  void RemoveFolder(const std::wstring& path) override;

 private:
  class HeldFile;
  // An entry of the held folder and what is known of its file since the
  // run last changed it: its stamp, or only its length.
  struct Entry {
    DirEntry dir;
    std::optional<std::uint64_t> length;
    std::optional<std::uint64_t> KnownLength() const { return dir.stamp ? dir.stamp->size : length; }
  };
  // A path of the held folder's own entries, as the disk is asked for it.
  struct Known {
    std::wstring key;        // PathKey of the name
    Entry* entry = nullptr;  // nothing: no entry has the name
    std::wstring exact;      // the path to ask for
  };
  std::optional<Known> KnownOf(const std::wstring& path);
  // The entry of a regular file whose stamp may be kept, with the length it
  // was written to if a file open for writing left it since: none is kept
  // for a folder, nor for a file open for writing, which each write changes.
  Entry* Steady(const std::optional<Known>& known, const std::wstring& path);
  // A file opened for writing, at the length given if known (0 for a file
  // made anew); it names the path the caller gave.
  std::unique_ptr<WritableFile> Writing(std::unique_ptr<WritableFile> file, const std::wstring& asked,
                                        const std::wstring& given, std::optional<std::uint64_t> length);
  // The path the disk is asked for: the exact one for a name of the held
  // folder, else as given.
  std::wstring Asked(const std::wstring& path);
  // The entry of a name made or replaced in the held folder, as the caller
  // spelled it unless an entry had the name already.
  void Made(const std::wstring& path, bool directory = false);
  void Gone(const std::wstring& path);
  void Renamed(const std::wstring& from, const std::wstring& to);

  std::optional<std::wstring> folder_key_;  // PathKey of the held folder
  std::wstring exact_folder_;               // ExactFolder of it
  bool spelled_as_asked_ = false;           // ExactFolder gave the folder as it was given
  std::map<std::wstring, Entry> entries_;  // by PathKey of the name
  // The files open for writing through this file system, and the lengths
  // that those written whole (every Append whole) left, by PathKey of the
  // path; shared with the open files, each of which tells when it goes.
  struct Writes {
    std::multiset<std::wstring> open;
    std::map<std::wstring, std::uint64_t> left;
  };
  std::shared_ptr<Writes> writes_ = std::make_shared<Writes>();
};

}  // namespace mobu
