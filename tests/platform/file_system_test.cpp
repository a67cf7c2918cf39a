// The path helpers, and the cases every file system must pass alike: the
// native backend of this build in a scratch folder (natively and under Wine)
// and the file system in memory that tests put in its place.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>

#include "memory_file_system.h"
#include "platform/codec.h"
#include "platform/forwarding_file_system.h"
#include "platform/overlay_file_system.h"
#include "test_support.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace mobu {
namespace {

namespace fs = std::filesystem;

// ---- path helpers ----------------------------------------------------------------

TEST(MatchesPatternTest, MatchesAsWindowsDoes) {
  struct Case {
    const wchar_t* name;
    const wchar_t* pattern;
    bool matches;
  };
  const Case cases[] = {
      {L"ABC", L"*.*", true},           // "*.*" takes names without a dot too
      {L"a.txt", L"*.*", true},
      {L".hidden", L"*.*", true},
      {L"n7.txt", L"*.TXT", true},      // letter case does not count
      {L"N7.TXT", L"*.txt", true},
      {L"n7.txt.bak", L"*.TXT", false},
      {L"a.b.txt", L"*.TXT", true},
      {L"N7.TXTX", L"*.TXT", false},
      {L"ABC", L"*", true},
      {L"A", L"?", true},               // "?" is one character
      {L"AB", L"?", false},
      {L"D1A.TXT", L"D1?.TXT", true},
      {L"D1.TXT", L"D1?.TXT", true},    // before a dot it may match nothing
      {L"D12.TXT", L"D1?.TXT", true},
      {L"D123.TXT", L"D1?.TXT", false},
      {L"D1A.TXT", L"d1?.txt", true},
      {L"README", L"*.", true},         // "*." takes names without an extension
      {L"README.TXT", L"*.", false},
      {L"N7", L"N7.*", true},
      {L"N7.TXT", L"N7.*", true},
      {L"N77.TXT", L"N7.*", false},
      {L"地質.TXT", L"地質.*", true},
      {L"ＡＢ.TXT", L"ａｂ.TXT", false}, // only ASCII letters fold
      {L"KISHITU.TXT", L"KISHITU.TXT", true},
      {L"KISHITU.TXT", L"XKISHITU.TXT", false},
      {L"X", L"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches)
        << ToUtf8(c.name) << " against " << ToUtf8(c.pattern);
  }
}

TEST(PathPartsTest, SplitsPathsIntoComponents) {
  struct Case {
    const wchar_t* path;
    std::vector<std::wstring> components;
  };
  const Case cases[] = {
      {L"D:\\A\\\\B\\", {L"A", L"B"}},
      {L"D:\\", {}},
      {L"D:", {}},
      {L"", {}},
      {L"D:\\DATA\\SITE1\\B-1\\N7.TXT", {L"DATA", L"SITE1", L"B-1", L"N7.TXT"}},
      {L"D:REL\\X", {L"REL", L"X"}},
      {L"\\ROOT\\X", {L"ROOT", L"X"}},
      {L"/opt/mobu/", {L"opt", L"mobu"}},
      {L"D:\\地質\\ﾃﾞｰﾀ", {L"地質", L"ﾃﾞｰﾀ"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathComponents(c.path), c.components) << ToUtf8(c.path);
  }
}

TEST(PathPartsTest, TakesNameAndFolderApart) {
  struct Case {
    const wchar_t* path;
    const wchar_t* folder;
    const wchar_t* name;
  };
  const Case cases[] = {
      {L"D:\\DATA\\N7.TXT", L"D:\\DATA\\", L"N7.TXT"},
      {L"D:\\GANBAN\\\\*.*", L"D:\\GANBAN\\\\", L"*.*"},
      {L"D:\\DATA\\", L"D:\\DATA\\", L""},
      {L"D:N7.TXT", L"D:", L"N7.TXT"},
      {L"N7.TXT", L"", L"N7.TXT"},
      {L"D:", L"D:", L""},
      {L"/opt/mobu/Patdat.ini", L"/opt/mobu/", L"Patdat.ini"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderPart(c.path), c.folder) << ToUtf8(c.path);
    EXPECT_EQ(FileNamePart(c.path), c.name) << ToUtf8(c.path);
    EXPECT_EQ(FolderPart(c.path) + FileNamePart(c.path), c.path);
  }
}

// ---- every implementation -----------------------------------------------------

// One implementation of the interface under test, with what a test needs
// besides the interface: a folder to work in, and ways to put a file there,
// read one back, tell what an entry is, list the names a folder holds as they
// are stored, and mark an entry read-only or hidden. Names given to these are
// relative to the folder, with "\" between components.
class Subject {
 public:
  enum class Kind { kNothing, kFile, kFolder };

  virtual ~Subject() = default;
  virtual FileSystem& fs() = 0;
  // The folder the tests work in, in Windows form, ending with "\".
  virtual std::wstring base() const = 0;
  virtual void Put(const std::wstring& name, const std::string& bytes) = 0;
  virtual std::string Get(const std::wstring& name) const = 0;
  virtual Kind KindOf(const std::wstring& name) const = 0;
  virtual std::set<std::wstring> Names(const std::wstring& folder) const = 0;
  virtual void MakeReadOnly(const std::wstring& name) = 0;
  // A name that shows hidden once MakeHidden has been called for it.
  virtual std::wstring HiddenName() const = 0;
  virtual void MakeHidden(const std::wstring& name) = 0;
};

// The native backend over a scratch folder, named by `base_` in Windows form
// ("D:\" with MOBU_ROOT on a POSIX host, beside a drive C:; the folder's own
// Windows path on Windows) and by `host_` on the host. What it stores is read
// from the host itself: the names as spelled on disk, the host's permissions,
// and on a POSIX host the leading dot that hides a name.
class NativeSubject : public Subject {
 public:
  NativeSubject() {
#ifdef _WIN32
    host_ = scratch_.path();
    base_ = host_.wstring() + L"\\";
#else
    host_ = scratch_.path() / "d";
    fs::create_directory(host_);
    fs::create_directory(scratch_.path() / "c");  // a second drive
    const char* old_root = std::getenv("MOBU_ROOT");
    std::string saved = old_root ? old_root : "";
    ::setenv("MOBU_ROOT", scratch_.path().c_str(), 1);
    base_ = L"D:\\";
    fs_ = MakeNativeFileSystem();
    if (old_root) {
      ::setenv("MOBU_ROOT", saved.c_str(), 1);
    } else {
      ::unsetenv("MOBU_ROOT");
    }
#endif
    if (!fs_) fs_ = MakeNativeFileSystem();
  }

  ~NativeSubject() override {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(host_, ignored)) {
      fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    }
  }

  FileSystem& fs() override { return *fs_; }
  std::wstring base() const override { return base_; }

  void Put(const std::wstring& name, const std::string& bytes) override {
    test::WriteHostFile(H(name), bytes);
  }
  std::string Get(const std::wstring& name) const override { return test::ReadHostFile(H(name)); }

  Kind KindOf(const std::wstring& name) const override {
    if (fs::is_directory(H(name))) return Kind::kFolder;
    return fs::exists(H(name)) ? Kind::kFile : Kind::kNothing;
  }

  std::set<std::wstring> Names(const std::wstring& folder) const override {
    std::set<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(H(folder))) names.insert(WideName(entry.path()));
    return names;
  }

  void MakeReadOnly(const std::wstring& name) override {
    fs::permissions(H(name), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }

#ifdef _WIN32
  std::wstring HiddenName() const override { return L"HIDDEN.TXT"; }
  void MakeHidden(const std::wstring& name) override {
    ASSERT_TRUE(::SetFileAttributesW(H(name).c_str(), FILE_ATTRIBUTE_HIDDEN));
  }
#else
  std::wstring HiddenName() const override { return L".HIDDEN.TXT"; }
  void MakeHidden(const std::wstring& name) override {}  // names beginning with "." are hidden there
#endif

 private:
  fs::path H(const std::wstring& name) const {
#ifdef _WIN32
    return host_ / name;
#else
    std::wstring slashed = name;
    for (auto& c : slashed) {
      if (c == L'\\') c = L'/';
    }
    return host_ / ToUtf8(slashed);
#endif
  }

  static std::wstring WideName(const fs::path& path) {
#ifdef _WIN32
    return path.filename().wstring();
#else
    return FromUtf8(path.filename().string());
#endif
  }

  test::ScratchFolder scratch_;
  fs::path host_;
  std::wstring base_;
  std::unique_ptr<FileSystem> fs_;
};

// The file system in memory, on its drive D: beside a drive C:. What it
// stores is read through its own test hooks.
class MemorySubject : public Subject {
 public:
  FileSystem& fs() override { return memory_; }
  std::wstring base() const override { return L"D:\\"; }

  void Put(const std::wstring& name, const std::string& bytes) override {
    memory_.PutFile(base() + name, bytes);
  }
  std::string Get(const std::wstring& name) const override {
    auto bytes = memory_.Content(base() + name);
    if (!bytes) throw std::runtime_error("no file " + ToUtf8(name));
    return *bytes;
  }

  Kind KindOf(const std::wstring& name) const override {
    const std::wstring wanted = Folded(base() + name);
    for (const auto& path : memory_.AllPaths()) {
      const bool folder = path.back() == L'\\';
      if (Folded(folder ? path.substr(0, path.size() - 1) : path) == wanted) {
        return folder ? Kind::kFolder : Kind::kFile;
      }
    }
    return Kind::kNothing;
  }

  std::set<std::wstring> Names(const std::wstring& folder) const override {
    std::wstring wanted = Folded(base() + folder);
    if (wanted.back() != L'\\') wanted += L'\\';
    std::set<std::wstring> names;
    for (auto path : memory_.AllPaths()) {
      if (path.back() == L'\\') path.pop_back();
      if (path.size() > 2 && Folded(FolderPart(path)) == wanted) names.insert(FileNamePart(path));
    }
    return names;
  }

  void MakeReadOnly(const std::wstring& name) override { memory_.MakeReadOnly(base() + name); }
  std::wstring HiddenName() const override { return L"HIDDEN.TXT"; }
  void MakeHidden(const std::wstring& name) override { memory_.MakeHidden(base() + name); }

 private:
  static std::wstring Folded(std::wstring text) {
    for (auto& c : text) {
      if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return text;
  }

  test::MemoryFileSystem memory_{L"CD"};
};

// The same behind a ForwardingFileSystem, which must pass every call on
// unchanged for an overlay that overrides only some of them.
class ForwardedMemorySubject : public MemorySubject {
 public:
  FileSystem& fs() override { return forwarding_; }

 private:
  ForwardingFileSystem forwarding_{MemorySubject::fs()};
};

// The file system in memory below an overlay that keeps every change: files
// are put below, as the disk holds them before a dry run, and read back
// through the overlay, as the run sees them.
class OverlaidMemorySubject : public MemorySubject {
 public:
  FileSystem& fs() override { return overlay_; }

  std::string Get(const std::wstring& name) const override {
    return overlay_.ReadFile(base() + name);
  }
  Kind KindOf(const std::wstring& name) const override {
    auto attributes = overlay_.Attributes(base() + name);
    if (!attributes) return Kind::kNothing;
    return attributes->directory ? Kind::kFolder : Kind::kFile;
  }
  std::set<std::wstring> Names(const std::wstring& folder) const override {
    std::set<std::wstring> names;
    std::wstring path = base() + folder;
    if (path.back() != L'\\') path += L'\\';
    for (const auto& entry : overlay_.FindFiles(path + L"*")) names.insert(entry.name);
    return names;
  }

 private:
  mutable OverlayFileSystem overlay_{MemorySubject::fs()};
};

struct Implementation {
  const char* name;
  std::unique_ptr<Subject> (*make)();
};

void PrintTo(const Implementation& implementation, std::ostream* out) {
  *out << implementation.name;
}

// The cases every implementation must pass alike: the backends natively and
// under Wine, and the file system in memory that tests use in their place.
class FileSystemTest : public ::testing::TestWithParam<Implementation> {
 protected:
  using Kind = Subject::Kind;

  FileSystemTest()
      : subject_(GetParam().make()),
        fs_(&subject_->fs()),
        base_(subject_->base()),
        hidden_name_(subject_->HiddenName()) {}

  std::wstring P(std::wstring_view name) const { return base_ + std::wstring(name); }

  void Put(const std::wstring& name, const std::string& bytes) { subject_->Put(name, bytes); }
  std::string Get(const std::wstring& name) const { return subject_->Get(name); }
  Kind KindOf(const std::wstring& name) const { return subject_->KindOf(name); }
  // The names a folder holds, as stored.
  std::set<std::wstring> Names(const std::wstring& folder = L"") const {
    return subject_->Names(folder);
  }
  void MakeReadOnly(const std::wstring& name) { subject_->MakeReadOnly(name); }
  void MakeHidden(const std::wstring& name) { subject_->MakeHidden(name); }

  void Write(const std::wstring& path, bool append, std::initializer_list<std::string_view> parts) {
    auto file = append ? fs_->OpenForAppend(path) : fs_->OpenForWriting(path);
    for (auto part : parts) file->Append(part);
    file->Sync();
    file->Close();
  }

  std::unique_ptr<Subject> subject_;
  FileSystem* fs_;
  const std::wstring base_;
  // A hidden name of this implementation.
  const std::wstring hidden_name_;
};

INSTANTIATE_TEST_SUITE_P(Native, FileSystemTest,
                         ::testing::Values(Implementation{"native", [] {
                           return std::unique_ptr<Subject>(std::make_unique<NativeSubject>());
                         }}));
INSTANTIATE_TEST_SUITE_P(Memory, FileSystemTest,
                         ::testing::Values(Implementation{"memory", [] {
                           return std::unique_ptr<Subject>(std::make_unique<MemorySubject>());
                         }}));
INSTANTIATE_TEST_SUITE_P(Forwarded, FileSystemTest,
                         ::testing::Values(Implementation{"memory behind forwarding", [] {
                           return std::unique_ptr<Subject>(
                               std::make_unique<ForwardedMemorySubject>());
                         }}));

INSTANTIATE_TEST_SUITE_P(Overlaid, FileSystemTest,
                         ::testing::Values(Implementation{"memory below an overlay", [] {
                           return std::unique_ptr<Subject>(
                               std::make_unique<OverlaidMemorySubject>());
                         }}));

TEST_P(FileSystemTest, WritesAppendsAndReads) {
  Write(P(L"A.TXT"), false, {"one\r\n", "two"});
  EXPECT_EQ(fs_->ReadFile(P(L"A.TXT")), "one\r\ntwo");
  Write(P(L"A.TXT"), true, {"3"});
  EXPECT_EQ(fs_->ReadFile(P(L"A.TXT")), "one\r\ntwo3");
  Write(P(L"A.TXT"), false, {"new"});
  EXPECT_EQ(Get(L"A.TXT"), "new");
  Write(P(L"NEW.TXT"), true, {"made"});  // appending creates a missing file
  EXPECT_EQ(Get(L"NEW.TXT"), "made");
  EXPECT_EQ(Names(), (std::set<std::wstring>{L"A.TXT", L"NEW.TXT"}));
}

TEST_P(FileSystemTest, BytesPassUnchanged) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  bytes += "\x1a\r\n\x82\xa0";
  Write(P(L"BIN.DAT"), false, {bytes});
  EXPECT_EQ(fs_->ReadFile(P(L"BIN.DAT")), bytes);
}

TEST_P(FileSystemTest, ExistingNamesOpenWhateverTheCaseAndKeepTheirSpelling) {
  Put(L"Data.Txt", "old");
  EXPECT_EQ(fs_->ReadFile(P(L"DATA.TXT")), "old");
  EXPECT_EQ(fs_->FileLength(P(L"data.txt")), 3u);
  Write(P(L"DATA.TXT"), false, {"written"});
  EXPECT_EQ(Names(), std::set<std::wstring>{L"Data.Txt"});
  Put(L"SOURCE.TXT", "copied");
  // The copy tells its length, as a look at it would.
  EXPECT_EQ(fs_->CopyFile(P(L"source.txt"), P(L"DATA.TXT")), 6u);
  EXPECT_EQ(Names(), (std::set<std::wstring>{L"Data.Txt", L"SOURCE.TXT"}));
  EXPECT_EQ(Get(L"Data.Txt"), "copied");
  fs_->MakeFolder(P(L"Sub"));
  Write(P(L"SUB\\Inner.txt"), false, {"x"});
  EXPECT_EQ(Names(L"Sub"), std::set<std::wstring>{L"Inner.txt"});
}

// As Windows reads a name, its trailing dots and blanks are not part of it.
TEST_P(FileSystemTest, TrailingDotsAndBlanksOfANameAreDropped) {
  Put(L"Data.Txt", "old");
  EXPECT_EQ(fs_->ReadFile(P(L"DATA.TXT.")), "old");
  EXPECT_EQ(fs_->FileLength(P(L"data.txt . ")), 3u);
  Write(P(L"NEW.TXT.."), false, {"new"});
  fs_->MakeFolder(P(L"SUB "));
  EXPECT_EQ(Names(), (std::set<std::wstring>{L"Data.Txt", L"NEW.TXT", L"SUB"}));
  EXPECT_EQ(Get(L"NEW.TXT"), "new");
}

TEST_P(FileSystemTest, NewEntriesTakeTheNameAsWritten) {
  fs_->MakeFolder(P(L"SubFolder"));
  Write(P(L"subfolder\\MixedCase.Txt"), false, {"x"});
  Write(P(L"N7.TXT"), false, {"y"});
  fs_->CopyFile(P(L"N7.TXT"), P(L"n4.txt"));
  fs_->RenameFile(P(L"n4.txt"), P(L"G31.Txt"));
  EXPECT_EQ(Names(), (std::set<std::wstring>{L"SubFolder", L"N7.TXT", L"G31.Txt"}));
  EXPECT_EQ(Names(L"SubFolder"), std::set<std::wstring>{L"MixedCase.Txt"});
}

TEST_P(FileSystemTest, FileLengthNeverCreates) {
  EXPECT_EQ(fs_->FileLength(P(L"NONE.TXT")), std::nullopt);
  EXPECT_EQ(fs_->FileLength(P(L"NOFOLDER\\NONE.TXT")), std::nullopt);
  fs_->MakeFolder(P(L"SUB"));
  EXPECT_EQ(fs_->FileLength(P(L"SUB")), std::nullopt);  // a folder is no file
  Put(L"FIVE.TXT", "12345");
  EXPECT_EQ(fs_->FileLength(P(L"FIVE.TXT")), 5u);
  EXPECT_EQ(Names(), (std::set<std::wstring>{L"SUB", L"FIVE.TXT"}));
}

// A stamp stays while the file does not change and moves with its size; it
// never creates. (Two writes of one size within one tick of the clock may
// leave it alone on a real disk: no case asks that of it.)
TEST_P(FileSystemTest, AStampFollowsTheFilesChanges) {
  EXPECT_EQ(fs_->Stamp(P(L"NONE.TXT")), std::nullopt);
  fs_->MakeFolder(P(L"SUB"));
  EXPECT_EQ(fs_->Stamp(P(L"SUB")), std::nullopt);
  Put(L"T.TXT", "abc");
  const auto first = fs_->Stamp(P(L"t.txt"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size, 3u);
  EXPECT_EQ(fs_->Stamp(P(L"T.TXT")), first);
  auto file = fs_->OpenForAppend(P(L"T.TXT"));
  file->Append("d");
  file->Close();
  const auto second = fs_->Stamp(P(L"T.TXT"));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->size, 4u);
  EXPECT_EQ(Names(), (std::set<std::wstring>{L"SUB", L"T.TXT"}));
}

TEST_P(FileSystemTest, OpenCreatingLengthCreatesAnEmptyFile) {
  EXPECT_EQ(fs_->OpenCreatingLength(P(L"D10B.TXT")), 0u);
  EXPECT_EQ(KindOf(L"D10B.TXT"), Kind::kFile);
  EXPECT_EQ(Get(L"D10B.TXT"), "");
  Put(L"HELD.TXT", "data");
  EXPECT_EQ(fs_->OpenCreatingLength(P(L"held.txt")), 4u);
  EXPECT_EQ(Get(L"HELD.TXT"), "data");
  MakeReadOnly(L"HELD.TXT");  // still opened, for reading
  EXPECT_EQ(fs_->OpenCreatingLength(P(L"HELD.TXT")), 4u);
}

TEST_P(FileSystemTest, RenameFileRefusesAnExistingTarget) {
  Put(L"G50.TXT", "moved");
  fs_->RenameFile(P(L"G50.TXT"), P(L"N7.TXT"));
  EXPECT_EQ(Names(), std::set<std::wstring>{L"N7.TXT"});
  EXPECT_EQ(Get(L"N7.TXT"), "moved");

  Put(L"D11.TXT", "source");
  try {
    fs_->RenameFile(P(L"D11.TXT"), P(L"n7.txt"));
    FAIL() << "renamed over an existing file";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), P(L"n7.txt"));
    EXPECT_EQ(error.reason(), FailureReason::kCannotWrite);
  }
  EXPECT_EQ(Get(L"D11.TXT"), "source");
  EXPECT_EQ(Get(L"N7.TXT"), "moved");
}

TEST_P(FileSystemTest, RenameChangesOnlyTheLetterCase) {
  Put(L"n7.txt", "x");
  fs_->RenameFile(P(L"n7.txt"), P(L"N7.TXT"));
  EXPECT_EQ(Names(), std::set<std::wstring>{L"N7.TXT"});
  EXPECT_EQ(Get(L"N7.TXT"), "x");
}

TEST_P(FileSystemTest, RenameReplacingReplacesTheTarget) {
  Put(L"D12.TXT", "new");
  Put(L"N4.TXT", "old");
  fs_->RenameReplacing(P(L"d12.txt"), P(L"n4.txt"));
  EXPECT_EQ(Names(), std::set<std::wstring>{L"N4.TXT"});
  EXPECT_EQ(Get(L"N4.TXT"), "new");
  Put(L"D20.TXT", "made");
  fs_->RenameReplacing(P(L"D20.TXT"), P(L"N3.TXT"));  // no target: a plain rename
  EXPECT_EQ(Get(L"N3.TXT"), "made");
}

TEST_P(FileSystemTest, CopyFileReplacesTheTarget) {
  Put(L"SRC\\N7.TXT", "fresh");
  fs_->MakeFolder(P(L"DST"));
  Put(L"DST\\N7.TXT", "stale and longer");
  fs_->CopyFile(P(L"SRC\\N7.TXT"), P(L"DST\\N7.TXT"));
  EXPECT_EQ(Get(L"DST\\N7.TXT"), "fresh");
  EXPECT_EQ(Get(L"SRC\\N7.TXT"), "fresh");
  fs_->CopyFile(P(L"SRC\\N7.TXT"), P(L"DST\\\\G50.TXT"));
  EXPECT_EQ(Names(L"DST"), (std::set<std::wstring>{L"N7.TXT", L"G50.TXT"}));
}

TEST_P(FileSystemTest, CopyFromReadOnlyMediaGivesAWritableCopy) {
  Put(L"SRC.TXT", "x");
  MakeReadOnly(L"SRC.TXT");
  EXPECT_EQ(fs_->CopyFile(P(L"SRC.TXT"), P(L"COPY.TXT")), 1u);
  EXPECT_FALSE(fs_->Attributes(P(L"COPY.TXT"))->read_only);
  Write(P(L"COPY.TXT"), false, {"rewritten"});
  EXPECT_EQ(Get(L"COPY.TXT"), "rewritten");
}

TEST_P(FileSystemTest, DeleteFileAndMakeFolder) {
  Put(L"GONE.TXT", "x");
  fs_->DeleteFile(P(L"gone.TXT"));
  EXPECT_EQ(KindOf(L"GONE.TXT"), Kind::kNothing);
  fs_->MakeFolder(P(L"PATDAT"));
  EXPECT_EQ(KindOf(L"PATDAT"), Kind::kFolder);
  fs_->MakeFolder(P(L"patdat\\INNER"));
  EXPECT_EQ(KindOf(L"PATDAT\\INNER"), Kind::kFolder);
  EXPECT_TRUE(fs_->Attributes(P(L"PATDAT\\INNER\\"))->directory);
  // A folder that is there already (another run made it first) counts as
  // made; a file of that name does not.
  Put(L"PATDAT\\INNER\\KEEP.TXT", "k");
  fs_->MakeFolder(P(L"patdat\\inner"));
  EXPECT_EQ(fs_->ReadFile(P(L"PATDAT\\INNER\\KEEP.TXT")), "k");
  EXPECT_THROW(fs_->MakeFolder(P(L"PATDAT\\INNER\\KEEP.TXT")), FileError);
  // Only an empty folder is removed: what another run put there stays.
  EXPECT_THROW(fs_->RemoveFolder(P(L"patdat\\inner")), FileError);
  EXPECT_EQ(fs_->ReadFile(P(L"PATDAT\\INNER\\KEEP.TXT")), "k");
  fs_->MakeFolder(P(L"PATDAT\\EMPTY"));
  fs_->RemoveFolder(P(L"patdat\\empty"));
  EXPECT_EQ(KindOf(L"PATDAT\\EMPTY"), Kind::kNothing);
  EXPECT_THROW(fs_->RemoveFolder(P(L"PATDAT\\EMPTY")), FileError);
}

TEST_P(FileSystemTest, FindFilesListsEveryEntryThatMatches) {
  Put(L"A.TXT", "a");
  Put(L"b.dat", "b");
  Put(L"README", "r");
  Put(hidden_name_, "h");
  MakeHidden(hidden_name_);
  fs_->MakeFolder(P(L"SUB.TXT"));
  Put(L"SUB.TXT\\INNER.TXT", "not listed");

  std::map<std::wstring, FileAttributes> all;
  for (const auto& entry : fs_->FindFiles(P(L"\\*.*"))) all[entry.name] = entry.attributes;
  ASSERT_EQ(all.size(), 5u);
  ASSERT_EQ(all.count(L"SUB.TXT"), 1u);
  ASSERT_EQ(all.count(hidden_name_), 1u);
  EXPECT_TRUE(all[L"SUB.TXT"].directory);
  EXPECT_FALSE(all[L"SUB.TXT"].hidden);
  EXPECT_TRUE(all[hidden_name_].hidden);
  EXPECT_FALSE(all[hidden_name_].directory);
  for (const auto* plain : {L"A.TXT", L"b.dat", L"README"}) {
    ASSERT_EQ(all.count(plain), 1u) << ToUtf8(plain);
    EXPECT_FALSE(all[plain].directory || all[plain].hidden || all[plain].system) << ToUtf8(plain);
  }

  std::set<std::wstring> texts;
  for (const auto& entry : fs_->FindFiles(P(L"*.txt"))) texts.insert(entry.name);
  std::set<std::wstring> expected{L"A.TXT", L"SUB.TXT"};
  if (MatchesPattern(hidden_name_, L"*.txt")) expected.insert(hidden_name_);
  EXPECT_EQ(texts, expected);

  EXPECT_EQ(fs_->FindFiles(P(L"B.DAT")).size(), 1u);
  EXPECT_TRUE(fs_->FindFiles(P(L"*.CSV")).empty());
  EXPECT_TRUE(fs_->FindFiles(P(L"MISSING\\*.*")).empty());
}

TEST_P(FileSystemTest, AttributesTellFoldersHiddenAndReadOnlyEntries) {
  Put(L"PLAIN.TXT", "p");
  Put(L"LOCKED.TXT", "l");
  MakeReadOnly(L"LOCKED.TXT");
  Put(hidden_name_, "h");
  MakeHidden(hidden_name_);
  fs_->MakeFolder(P(L"SUB"));
  EXPECT_EQ(fs_->Attributes(P(L"MISSING.TXT")), std::nullopt);
  auto plain = fs_->Attributes(P(L"plain.txt"));
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->directory || plain->hidden || plain->read_only || plain->system);
  EXPECT_TRUE(fs_->Attributes(P(L"LOCKED.TXT"))->read_only);
  EXPECT_TRUE(fs_->Attributes(P(hidden_name_))->hidden);
  EXPECT_TRUE(fs_->Attributes(P(L"sub"))->directory);
}

TEST_P(FileSystemTest, SameFolderWhateverTheSpelling) {
  fs_->MakeFolder(P(L"Site1"));
  fs_->MakeFolder(P(L"Site2"));
  EXPECT_TRUE(fs_->SameFolder(P(L"Site1"), P(L"SITE1\\")));
  EXPECT_TRUE(fs_->SameFolder(P(L"site1\\\\"), P(L"Site2\\..\\SITE1")));
  EXPECT_TRUE(fs_->SameFolder(P(L""), base_ + L"SITE1\\.."));
  EXPECT_FALSE(fs_->SameFolder(P(L"Site1"), P(L"Site2")));
  EXPECT_FALSE(fs_->SameFolder(P(L"Site1"), P(L"MISSING")));
  EXPECT_FALSE(fs_->SameFolder(P(L"MISSING"), P(L"missing")));  // nothing is no folder
  Put(L"FILE.TXT", "x");
  EXPECT_FALSE(fs_->SameFolder(P(L"FILE.TXT"), P(L"file.txt")));  // a file is no folder
}

// A folder's lineage is itself, then each folder above it up to the top,
// whatever the spelling; a folder inside another has the other's identity in
// its lineage.
TEST_P(FileSystemTest, FolderLineageIsTheFolderAndEveryFolderAboveIt) {
  fs_->MakeFolder(P(L"Site1"));
  fs_->MakeFolder(P(L"Site1\\B-1"));
  fs_->MakeFolder(P(L"Site2"));
  const auto site = fs_->FolderLineage(P(L"Site1"));
  const auto boring = fs_->FolderLineage(P(L"SITE1\\b-1."));
  ASSERT_GE(site.size(), 1u);
  ASSERT_EQ(boring.size(), site.size() + 1);
  EXPECT_TRUE(std::equal(site.begin(), site.end(), boring.begin() + 1));
  EXPECT_EQ(fs_->FolderLineage(P(L"Site2\\..\\site1\\")), site);
  EXPECT_NE(fs_->FolderLineage(P(L"Site2")).front(), site.front());
  EXPECT_TRUE(fs_->FolderLineage(P(L"MISSING")).empty());
  Put(L"FILE.TXT", "x");
  EXPECT_TRUE(fs_->FolderLineage(P(L"FILE.TXT")).empty());  // a file is no folder
}

// Whether a drive is ready is only asked: the base folder's drive is, in
// either letter case; what is no drive letter never is.
TEST_P(FileSystemTest, DriveReadyTellsTheDrivesThatCanBeRead) {
  const wchar_t here = base_[0];
  EXPECT_TRUE(fs_->DriveReady(here));
  EXPECT_TRUE(fs_->DriveReady(static_cast<wchar_t>(std::towlower(here))));
  for (wchar_t not_a_letter : {L'1', L'@', L'[', L'\0'}) EXPECT_FALSE(fs_->DriveReady(not_a_letter));
  bool some_missing = false;
  for (wchar_t drive = L'Z'; drive >= L'A' && !some_missing; --drive) some_missing = !fs_->DriveReady(drive);
  EXPECT_TRUE(some_missing) << "every letter ready";
}

TEST_P(FileSystemTest, JapaneseNamesRoundTrip) {
  const std::wstring name = L"地質データ.TXT";
  fs_->MakeFolder(P(L"現場"));
  Write(P(L"現場\\" + name), false, {"jp"});
  EXPECT_EQ(Names(L"現場"), std::set<std::wstring>{name});
  auto found = fs_->FindFiles(P(L"現場\\*.*"));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, name);
  EXPECT_EQ(fs_->ReadFile(P(L"現場\\地質データ.txt")), "jp");
}

// A lock on a file excludes a second holder, whatever the spelling of the
// file's name, until it is released. It makes no file, and the file is read
// and appended to meanwhile as ever; a read-only file is locked as any other.
TEST_P(FileSystemTest, ALockExcludesASecondHolderUntilReleased) {
  Put(L"KISHITU.TXT", "1000,A\r\n");
  Put(L"L1.txt", "1,B\r\n");
  MakeReadOnly(L"L1.txt");
  auto first = fs_->TryLock(P(L"KISHITU.TXT"));
  ASSERT_TRUE(first);
  EXPECT_FALSE(fs_->TryLock(P(L"kishitu.txt")));
  EXPECT_EQ(fs_->ReadFile(P(L"KISHITU.TXT")), "1000,A\r\n");
  auto appended = fs_->OpenForAppend(P(L"KISHITU.TXT"));
  appended->Append("1001,C\r\n");
  appended->Close();
  auto read_only = fs_->TryLock(P(L"L1.TXT"));
  EXPECT_TRUE(read_only);
  EXPECT_FALSE(fs_->TryLock(P(L"L1.txt")));
  first.reset();
  EXPECT_EQ(Names(), (std::set<std::wstring>{L"KISHITU.TXT", L"L1.txt"}));
  EXPECT_EQ(Get(L"KISHITU.TXT"), "1000,A\r\n1001,C\r\n");
  auto again = fs_->TryLock(P(L"kishitu.txt"));
  EXPECT_TRUE(again);
}

// A folder's lock, for a run that writes in it: a second holder is kept out
// until it goes, writing in the folder goes on, and nothing of the lock stays.
TEST_P(FileSystemTest, AFolderLockExcludesASecondHolderAndLeavesNothing) {
  fs_->MakeFolder(P(L"OUT"));
  fs_->MakeFolder(P(L"OTHER"));
  auto first = fs_->TryLockFolder(P(L"OUT"));
  ASSERT_TRUE(first);
  EXPECT_FALSE(fs_->TryLockFolder(P(L"out\\")));
  EXPECT_TRUE(fs_->TryLockFolder(P(L"OTHER")));
  Write(P(L"OUT\\NEW.TXT"), false, {"new"});
  first.reset();
  EXPECT_EQ(Names(L"OUT"), (std::set<std::wstring>{L"NEW.TXT"}));
  EXPECT_TRUE(fs_->TryLockFolder(P(L"Out")));
  EXPECT_THROW(fs_->TryLockFolder(P(L"MISSING")), FileError);
}

// Each refused operation names the path it was given and why.
TEST_P(FileSystemTest, ErrorsCarryThePathAndTheReason) {
  Put(L"HELD.TXT", "x");
  Put(L"LOCKED.TXT", "locked");
  MakeReadOnly(L"LOCKED.TXT");
  fs_->MakeFolder(P(L"FOLDER"));
  struct Case {
    const char* what;
    std::function<void()> operation;
    std::wstring path;
    FailureReason reason;
  };
  const Case cases[] = {
      {"read a missing file", [&] { fs_->ReadFile(P(L"NONE.TXT")); }, P(L"NONE.TXT"),
       FailureReason::kMissing},
      {"read in a missing folder", [&] { fs_->ReadFile(P(L"NODIR\\A.TXT")); }, P(L"NODIR\\A.TXT"),
       FailureReason::kMissing},
      {"read a folder", [&] { fs_->ReadFile(P(L"FOLDER")); }, P(L"FOLDER"),
       FailureReason::kCannotRead},
      {"write into a missing folder", [&] { fs_->OpenForWriting(P(L"NODIR\\A.TXT")); },
       P(L"NODIR\\A.TXT"), FailureReason::kCannotWrite},
      {"append into a missing folder", [&] { fs_->OpenForAppend(P(L"NODIR\\A.TXT")); },
       P(L"NODIR\\A.TXT"), FailureReason::kCannotWrite},
      {"write a read-only file", [&] { fs_->OpenForAppend(P(L"LOCKED.TXT")); },
       P(L"LOCKED.TXT"), FailureReason::kCannotWrite},
      {"write over a folder", [&] { fs_->OpenForWriting(P(L"FOLDER")); }, P(L"FOLDER"),
       FailureReason::kCannotWrite},
      {"create in a missing folder", [&] { fs_->OpenCreatingLength(P(L"NODIR\\A.TXT")); },
       P(L"NODIR\\A.TXT"), FailureReason::kCannotWrite},
      {"open a folder as a file", [&] { fs_->OpenCreatingLength(P(L"FOLDER")); }, P(L"FOLDER"),
       FailureReason::kCannotRead},
      {"copy a missing file", [&] { fs_->CopyFile(P(L"NONE.TXT"), P(L"B.TXT")); }, P(L"NONE.TXT"),
       FailureReason::kMissing},
      {"copy a folder", [&] { fs_->CopyFile(P(L"FOLDER"), P(L"B.TXT")); }, P(L"FOLDER"),
       FailureReason::kCannotRead},
      {"copy into a missing folder", [&] { fs_->CopyFile(P(L"HELD.TXT"), P(L"NODIR\\B.TXT")); },
       P(L"NODIR\\B.TXT"), FailureReason::kCannotWrite},
      {"copy over a read-only file", [&] { fs_->CopyFile(P(L"HELD.TXT"), P(L"LOCKED.TXT")); },
       P(L"LOCKED.TXT"), FailureReason::kCannotWrite},
      {"copy over a folder", [&] { fs_->CopyFile(P(L"HELD.TXT"), P(L"FOLDER")); }, P(L"FOLDER"),
       FailureReason::kCannotWrite},
      {"copy a file onto itself", [&] { fs_->CopyFile(P(L"HELD.TXT"), P(L"held.txt")); },
       P(L"held.txt"), FailureReason::kCannotWrite},
      {"delete a missing file", [&] { fs_->DeleteFile(P(L"NONE.TXT")); }, P(L"NONE.TXT"),
       FailureReason::kMissing},
      {"delete a read-only file", [&] { fs_->DeleteFile(P(L"LOCKED.TXT")); }, P(L"LOCKED.TXT"),
       FailureReason::kCannotWrite},
      {"delete a folder", [&] { fs_->DeleteFile(P(L"FOLDER")); }, P(L"FOLDER"),
       FailureReason::kCannotWrite},
      {"rename a missing file", [&] { fs_->RenameFile(P(L"NONE.TXT"), P(L"B.TXT")); },
       P(L"NONE.TXT"), FailureReason::kMissing},
      {"rename into a missing folder", [&] { fs_->RenameFile(P(L"HELD.TXT"), P(L"NODIR\\B")); },
       P(L"NODIR\\B"), FailureReason::kCannotWrite},
      {"rename over a read-only file",
       [&] { fs_->RenameReplacing(P(L"HELD.TXT"), P(L"LOCKED.TXT")); }, P(L"LOCKED.TXT"),
       FailureReason::kCannotWrite},
      {"make a folder where a file is", [&] { fs_->MakeFolder(P(L"HELD.TXT")); }, P(L"HELD.TXT"),
       FailureReason::kCannotMakeFolder},
      {"make a folder in a missing one", [&] { fs_->MakeFolder(P(L"NODIR\\SUB")); },
       P(L"NODIR\\SUB"), FailureReason::kCannotMakeFolder},
      {"lock in a missing folder", [&] { fs_->TryLock(P(L"NODIR\\A.TXT")); }, P(L"NODIR\\A.TXT"),
       FailureReason::kMissing},
      {"lock a missing file", [&] { fs_->TryLock(P(L"NONE.TXT")); }, P(L"NONE.TXT"),
       FailureReason::kMissing},
      {"lock a folder", [&] { fs_->TryLock(P(L"FOLDER")); }, P(L"FOLDER"),
       FailureReason::kCannotRead},
      {"write a name Windows refuses", [&] { fs_->OpenForWriting(P(L"A?.TXT")); },
       P(L"A?.TXT"), FailureReason::kCannotWrite},
      {"make a folder of a name Windows refuses", [&] { fs_->MakeFolder(P(L"A|B")); }, P(L"A|B"),
       FailureReason::kCannotMakeFolder},
  };
  for (const auto& c : cases) {
    try {
      c.operation();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), c.path) << c.what;
      EXPECT_EQ(error.reason(), c.reason) << c.what;
    }
  }
  // Nothing refused left anything behind or changed anything.
  EXPECT_EQ(Names(), (std::set<std::wstring>{L"HELD.TXT", L"LOCKED.TXT", L"FOLDER"}));
  EXPECT_EQ(Get(L"HELD.TXT"), "x");
  EXPECT_EQ(Get(L"LOCKED.TXT"), "locked");
}

// ---- the native backend alone -----------------------------------------------------

TEST(NativeFileSystemTest, TheProgramAndSystemFoldersAreNamed) {
  auto native = MakeNativeFileSystem();
  std::wstring program = native->ProgramFolder();
  ASSERT_FALSE(program.empty());
  EXPECT_TRUE(program.back() == L'\\' || program.back() == L'/');
  auto attributes = native->Attributes(program);
  ASSERT_TRUE(attributes);
  EXPECT_TRUE(attributes->directory);
  EXPECT_FALSE(native->FindFiles(program + L"mobu_core_tests*").empty());
  std::wstring system = native->SystemFolder();
  ASSERT_GE(system.size(), 3u);
  EXPECT_EQ(system[1], L':');
  EXPECT_NE(system.back(), L'\\');
}

}  // namespace
}  // namespace mobu
