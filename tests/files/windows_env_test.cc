// The Windows file seam: share modes and the sharing violation 32, a
// moment's sharing violation retried, files that are refused as output,
// identities, error codes and their texts, names in UTF-8, drive paths, and
// the engine's journal made, moved and removed on it.
//
// Started as `windows_env_tests --hold PATH MILLISECONDS`, the program is
// the second process of the tests: it opens PATH sharing nothing, makes
// PATH.held, and closes after the time given (0: when it is ended).
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "clean_table.h"
#include "corvane/env.h"
#include "corvane/error_codes.h"
#include "dbf/file.h"
#include "dbf/journal.h"
#include "dbf/table.h"
#include "failures/platform_codes.h"
#include "files/drive_path.h"
#include "files/output_file.h"

namespace corvane {
namespace {

std::wstring Wide(const std::string& text) {
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

bool Exists(const std::string& path) { return ::GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

void WriteFile(const std::string& path, const std::string& bytes) {
  std::unique_ptr<File> file;
  ASSERT_EQ(Env::Default()->Open(path, Env::OpenMode::kCreateNew, &file), 0) << path;
  ASSERT_EQ(dbf::WriteFully(*file, 0, bytes.data(), bytes.size()), 0);
  ASSERT_EQ(file->Close(), 0);
}

// A fresh directory under the temporary directory, with an accented and a
// CJK name in it, removed with what it holds at the end.
class WindowsEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    ASSERT_NE(::GetTempPathW(MAX_PATH + 1, temp), 0u);
    std::wstring base = temp;
    base += L"corvane-env-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++count_) +
            L"-Donn\u00e9es-\u8cc7\u6599";
    ASSERT_TRUE(::CreateDirectoryW(base.c_str(), nullptr)) << ::GetLastError();
    dir_wide_ = base;
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, base.data(), static_cast<int>(base.size()), nullptr, 0, nullptr, nullptr);
    dir_.assign(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, base.data(), static_cast<int>(base.size()), dir_.data(), size, nullptr, nullptr);
  }
  void TearDown() override {
    std::vector<std::string> names;
    if (Env::Default()->ListDirectory(dir_, &names) == 0) {
      for (const std::string& name : names) {
        const std::wstring path = Wide(Path(name));
        ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!::DeleteFileW(path.c_str())) ::RemoveDirectoryW(path.c_str());
      }
    }
    ::RemoveDirectoryW(dir_wide_.c_str());
  }

  std::string Path(const std::string& name) const { return dir_ + "\\" + name; }

  // A second process that holds `path` sharing nothing for `milliseconds`
  // (0: until it is ended), once it holds it.
  struct Holder {
    PROCESS_INFORMATION process{};
    ~Holder() {
      if (process.hProcess == nullptr) return;
      ::TerminateProcess(process.hProcess, 0);
      ::WaitForSingleObject(process.hProcess, INFINITE);
      ::CloseHandle(process.hProcess);
      ::CloseHandle(process.hThread);
    }
  };
  void Hold(const std::string& path, int milliseconds, Holder* holder) {
    wchar_t self[MAX_PATH];
    ASSERT_NE(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::wstring command =
        L"\"" + std::wstring(self) + L"\" --hold \"" + Wide(path) + L"\" " + std::to_wstring(milliseconds);
    ::DeleteFileW(Wide(path + ".held").c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &holder->process))
        << ::GetLastError();
    // Held once the marker is there; a holder that ends first failed.
    while (!Exists(path + ".held")) {
      ASSERT_EQ(::WaitForSingleObject(holder->process.hProcess, 10), static_cast<DWORD>(WAIT_TIMEOUT))
          << "the holder ended before it held " << path;
    }
  }

  std::string dir_;
  std::wstring dir_wide_;
  static inline int count_ = 0;
};

TEST_F(WindowsEnv, ATableHeldByAnotherProcessIsASharingViolationAndOneLetGoOfSoonOpens) {
  const std::string table = Path("VIDF06.DBF");
  WriteFile(table, "table");
  std::unique_ptr<File> file;
  {
    Holder holder;
    Hold(table, 0, &holder);
    // Every retry meets the holder: the open fails, as the lock held by
    // another fails on POSIX, and the error record shows the system's 32.
    EXPECT_EQ(Env::Default()->Open(table, Env::OpenMode::kReadWrite, &file), EAGAIN);
    EXPECT_EQ(Env::Default()->Open(table, Env::OpenMode::kReadOnly, &file), EAGAIN);
    EXPECT_EQ(PlatformCode(EAGAIN, IoStep::kOpen), oscode::kSharingViolation);
  }
  {
    // A scanner's moment: the holder lets go within the retries.
    Holder holder;
    Hold(table, 100, &holder);
    EXPECT_EQ(Env::Default()->Open(table, Env::OpenMode::kReadWrite, &file), 0);
  }
}

TEST_F(WindowsEnv, AReadWriteOpenSharesWithNoOneAndReadOnlyOpensShareWithReaders) {
  const std::string table = Path("t.dbf");
  WriteFile(table, "table");
  std::unique_ptr<File> writer;
  ASSERT_EQ(Env::Default()->Open(table, Env::OpenMode::kReadWrite, &writer), 0);
  std::unique_ptr<File> other;
  EXPECT_EQ(Env::Default()->Open(table, Env::OpenMode::kReadOnly, &other), EAGAIN);
  EXPECT_EQ(Env::Default()->OpenOutput(table, 0644, &other), EAGAIN);
  EXPECT_EQ(writer->Lock(File::LockKind::kExclusive), 0);
  // What asks for no data is not refused: the engine finds the table's real
  // name and looks at its directory while it holds the table.
  std::string real;
  EXPECT_EQ(Env::Default()->RealPath(table, &real), 0);
  FileStatus status;
  EXPECT_EQ(Env::Default()->StatName(table, &status), 0);
  std::vector<std::string> names;
  EXPECT_EQ(Env::Default()->ListDirectory(dir_, &names), 0);
  writer.reset();

  std::unique_ptr<File> reader;
  std::unique_ptr<File> second_reader;
  ASSERT_EQ(Env::Default()->Open(table, Env::OpenMode::kReadOnly, &reader), 0);
  EXPECT_EQ(Env::Default()->Open(table, Env::OpenMode::kReadOnly, &second_reader), 0);
  EXPECT_EQ(reader->Lock(File::LockKind::kShared), 0);
  EXPECT_EQ(Env::Default()->Open(table, Env::OpenMode::kReadWrite, &writer), EAGAIN);
}

TEST_F(WindowsEnv, ReadsWritesSizesAndSyncsAtOffsets) {
  const std::string path = Path("data");
  std::unique_ptr<File> file;
  ASSERT_EQ(Env::Default()->Open(path, Env::OpenMode::kCreateNew, &file), 0);
  size_t done = 0;
  ASSERT_EQ(file->WriteAt(5, "world", 5, &done), 0);
  EXPECT_EQ(done, 5u);
  ASSERT_EQ(file->WriteAt(0, "hello", 5, &done), 0);
  EXPECT_EQ(file->Sync(), 0);
  char buffer[16] = {};
  ASSERT_EQ(file->ReadAt(3, buffer, sizeof buffer, &done), 0);
  EXPECT_EQ(std::string(buffer, done), "loworld");
  EXPECT_EQ(file->ReadAt(10, buffer, sizeof buffer, &done), 0);
  EXPECT_EQ(done, 0u) << "a read at the end reads nothing";
  EXPECT_EQ(file->ReadAt(100, buffer, sizeof buffer, &done), 0);
  EXPECT_EQ(done, 0u);
  ASSERT_EQ(file->SetSize(4096), 0);
  FileStatus status;
  ASSERT_EQ(file->Stat(&status), 0);
  EXPECT_EQ(status.size, 4096u);
  ASSERT_EQ(file->SetSize(3), 0);
  ASSERT_EQ(file->Stat(&status), 0);
  EXPECT_EQ(status.size, 3u);
  std::unique_ptr<File> copy;
  ASSERT_EQ(file->Duplicate(&copy), 0);
  EXPECT_EQ(file->Close(), 0);
  ASSERT_EQ(copy->ReadAt(0, buffer, sizeof buffer, &done), 0);
  EXPECT_EQ(std::string(buffer, done), "hel");
}

TEST_F(WindowsEnv, TheIdentityIsTheFileIndexAndTheCreationTime) {
  const std::string path = Path("t.dbf");
  WriteFile(path, "x");
  std::unique_ptr<File> first;
  std::unique_ptr<File> second;
  ASSERT_EQ(Env::Default()->Open(path, Env::OpenMode::kReadOnly, &first), 0);
  ASSERT_EQ(Env::Default()->Open(path, Env::OpenMode::kReadOnly, &second), 0);
  FileStatus a;
  FileStatus b;
  ASSERT_EQ(first->Stat(&a), 0);
  ASSERT_EQ(second->Stat(&b), 0);
  EXPECT_TRUE(a.regular);
  EXPECT_NE(a.inode, 0u);
  EXPECT_EQ(a.inode, b.inode);
  EXPECT_TRUE(a.has_birth_time);
  EXPECT_FALSE(a.has_generation);
  EXPECT_EQ(a.birth_seconds, b.birth_seconds);
  EXPECT_EQ(a.birth_nanoseconds, b.birth_nanoseconds);
  // Within a day of now: counted from 1970, not from 1601.
  EXPECT_LT(std::llabs(a.birth_seconds - static_cast<int64_t>(std::time(nullptr))), 86400);
  EXPECT_EQ(a.links, 1u);
  EXPECT_EQ(a.mode, 0666u);

  WriteFile(Path("other"), "y");
  FileStatus other;
  ASSERT_EQ(Env::Default()->StatName(Path("other"), &other), 0);
  EXPECT_NE(other.inode, a.inode);

  ASSERT_TRUE(::CreateHardLinkW(Wide(Path("link")).c_str(), Wide(path).c_str(), nullptr)) << ::GetLastError();
  ASSERT_EQ(first->Stat(&a), 0);
  EXPECT_EQ(a.links, 2u);
}

TEST_F(WindowsEnv, NamesAreNeverReplacedAndDirectoriesAreNoFiles) {
  WriteFile(Path("old"), "old");
  WriteFile(Path("new"), "new");
  std::unique_ptr<File> file;
  EXPECT_EQ(Env::Default()->Open(Path("old"), Env::OpenMode::kCreateNew, &file), EEXIST);
  EXPECT_EQ(Env::Default()->RenameNew(Path("new"), Path("old")), EEXIST);
  EXPECT_TRUE(Exists(Path("new")));
  ASSERT_EQ(Env::Default()->RenameNew(Path("new"), Path("moved")), 0);
  EXPECT_FALSE(Exists(Path("new")));
  EXPECT_TRUE(Exists(Path("moved")));
  // The journal is renamed and removed while this process holds it open.
  ASSERT_EQ(Env::Default()->Open(Path("journal-new"), Env::OpenMode::kCreateNew, &file), 0);
  ASSERT_EQ(Env::Default()->RenameNew(Path("journal-new"), Path("journal")), 0);
  EXPECT_EQ(Env::Default()->Remove(Path("journal")), 0);
  file.reset();
  EXPECT_FALSE(Exists(Path("journal")));
  EXPECT_EQ(Env::Default()->Remove(Path("journal")), ENOENT);
  EXPECT_EQ(Env::Default()->SyncDir(dir_), 0);

  ASSERT_TRUE(::CreateDirectoryW(Wide(Path("sub")).c_str(), nullptr));
  EXPECT_EQ(Env::Default()->Open(Path("sub"), Env::OpenMode::kReadWrite, &file), EISDIR);
  FileStatus status;
  ASSERT_EQ(Env::Default()->StatName(Path("sub"), &status), 0);
  EXPECT_FALSE(status.regular);
}

TEST_F(WindowsEnv, UnicodeNamesAreListedAndResolvedInUtf8) {
  const std::string name = "Vidf06-\xC3\xA9\xE6\x95\xB0.dbf";  // é and 数
  WriteFile(Path(name), "x");
  std::vector<std::string> names;
  ASSERT_EQ(Env::Default()->ListDirectory(dir_, &names), 0);
  EXPECT_EQ(names, std::vector<std::string>{name});
  std::string real;
  ASSERT_EQ(Env::Default()->RealPath(Path(name), &real), 0);
  EXPECT_TRUE(real.ends_with("\\" + name)) << real;
  EXPECT_FALSE(real.starts_with("\\\\?\\")) << real;
  EXPECT_EQ(dbf::DirectoryOf(real).size(), real.size() - name.size() - 1) << real;
  ASSERT_EQ(Env::Default()->Remove(Path(name)), 0);
  ASSERT_EQ(Env::Default()->ListDirectory(dir_, &names), 0);
  EXPECT_TRUE(names.empty());
}

TEST_F(WindowsEnv, CodesTravelAsErrnosWhereTheyComeBackAndAsSystemCodesOtherwise) {
  std::unique_ptr<File> file;
  const struct {
    std::string path;
    int err;
    int code;
  } kCases[] = {
      {Path("missing"), ENOENT, oscode::kFileNotFound},
      {Path("no-dir\\missing"), ENOTDIR, oscode::kPathNotFound},
      // ERROR_INVALID_NAME has no errno of its own: it arrives as itself.
      {Path("a<b"), EncodeSystemCode(ERROR_INVALID_NAME), ERROR_INVALID_NAME},
  };
  for (const auto& c : kCases) {
    const int err = Env::Default()->Open(c.path, Env::OpenMode::kReadOnly, &file);
    EXPECT_EQ(err, c.err) << c.path;
    EXPECT_EQ(PlatformCode(err, IoStep::kOpen), c.code) << c.path;
    EXPECT_FALSE(PlatformText(c.code).empty()) << c.code;
  }
  // The system's texts, without the line break the system ends them with.
  for (int code : {oscode::kFileNotFound, oscode::kAccessDenied, oscode::kSharingViolation, 112}) {
    const std::string text = PlatformText(code);
    ASSERT_FALSE(text.empty()) << code;
    EXPECT_NE(text.back(), '\n') << code;
    EXPECT_NE(text.back(), '\r') << code;
  }
  EXPECT_EQ(PlatformText(0x1FFFFFFF), "");
  EXPECT_EQ(DescriptionWithCause("Open error", 31, EncodeSystemCode(31)), "Open error: " + PlatformText(31));
}

TEST_F(WindowsEnv, AnOutputFileIsRefusedWhenHeldReadOnlyOrADirectory) {
  std::unique_ptr<File> log;
  uint64_t end = 0;
  bool created = false;
  ASSERT_EQ(OpenOutputFile(Env::Default(), Path("KVTERROR.LOG"), false, 0777, &log, &end, &created), 0);
  EXPECT_TRUE(created);
  size_t done = 0;
  ASSERT_EQ(log->WriteAt(0, "line", 4, &done), 0);
  // Another run's writer, in this process or another: the next name is tried.
  std::unique_ptr<File> second;
  EXPECT_EQ(OpenOutputFile(Env::Default(), Path("KVTERROR.LOG"), false, 0777, &second, &end), EAGAIN);
  {
    WriteFile(Path("KVTERROR.002"), "other");
    Holder holder;
    Hold(Path("KVTERROR.002"), 0, &holder);
    EXPECT_EQ(OpenOutputFile(Env::Default(), Path("KVTERROR.002"), false, 0777, &second, &end), EAGAIN);
  }
  // Readers share it, as a viewer opens a log that is still written.
  const HANDLE reader = ::CreateFileW(Wide(Path("KVTERROR.LOG")).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE) << ::GetLastError();
  ::CloseHandle(reader);
  log.reset();

  // Read-only by its attribute: refused whatever the ACL allows.
  WriteFile(Path("KVTERROR.001"), "kept");
  ASSERT_TRUE(::SetFileAttributesW(Wide(Path("KVTERROR.001")).c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(OpenOutputFile(Env::Default(), Path("KVTERROR.001"), false, 0777, &second, &end), EACCES);
  FileStatus status;
  ASSERT_EQ(Env::Default()->StatName(Path("KVTERROR.001"), &status), 0);
  EXPECT_EQ(status.size, 4u) << "nothing emptied";

  ASSERT_TRUE(::CreateDirectoryW(Wide(Path("KVTERROR.003")).c_str(), nullptr));
  EXPECT_EQ(OpenOutputFile(Env::Default(), Path("KVTERROR.003"), false, 0777, &second, &end), EISDIR);
}

TEST_F(WindowsEnv, AReparsePointUnderAnOutputOrJournalNameIsNotFollowed) {
  WriteFile(Path("elsewhere"), "kept");
  const std::wstring link = Wide(Path("KVTERROR.LOG"));
  // Wine reports success here but makes no reparse point that a program
  // sees (the name stays missing): there is nothing to refuse.
  if (!::CreateSymbolicLinkW(link.c_str(), Wide(Path("elsewhere")).c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
      ::GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "this system makes no symbolic link that a program sees (wine does not)";
  }
  std::unique_ptr<File> file;
  uint64_t end = 0;
  EXPECT_EQ(OpenOutputFile(Env::Default(), Path("KVTERROR.LOG"), false, 0777, &file, &end), ELOOP);
  EXPECT_EQ(Env::Default()->Open(Path("KVTERROR.LOG"), Env::OpenMode::kReadOnlyNoLink, &file), ELOOP);
  FileStatus status;
  ASSERT_EQ(Env::Default()->StatName(Path("elsewhere"), &status), 0);
  EXPECT_EQ(status.size, 4u) << "nothing emptied through the link";
}

TEST_F(WindowsEnv, DrivePathsAreTheSystemsOwnUnlessADriveVariableNamesAnother) {
  ::SetEnvironmentVariableW(L"CORVANE_DRIVE_C", nullptr);
  ResolvedPath mapped = MapPath("C:\\Quor\\Data");
  EXPECT_EQ(mapped.outcome, ResolvedPath::Outcome::kFound);
  EXPECT_EQ(mapped.path, "C:\\Quor\\Data");
  EXPECT_EQ(MapPath("c:/Quor/Data/VIDF06").path, "C:\\Quor\\Data\\VIDF06");
  // The drive itself is looked at as the first name of the path.
  EXPECT_EQ(ResolvePath("c:\\WINDOWS").outcome, ResolvedPath::Outcome::kFound);

  WriteFile(Path("vidf06.dbf"), "x");
  ASSERT_TRUE(::SetEnvironmentVariableW(L"CORVANE_DRIVE_Q", dir_wide_.c_str()));
  // The system ignores letter case: the name as asked is found.
  ResolvedPath found = ResolvePath("Q:\\VIDF06.DBF");
  EXPECT_EQ(found.outcome, ResolvedPath::Outcome::kFound);
  EXPECT_EQ(found.path, dir_ + "\\VIDF06.DBF");
  EXPECT_EQ(ResolvePath("Q:\\missing\\VIDF06.DBF").outcome, ResolvedPath::Outcome::kDirectoryMissing);
  EXPECT_EQ(ResolvePath("Q:\\VIDF07.DBF").outcome, ResolvedPath::Outcome::kFileMissing);

  ASSERT_TRUE(::SetEnvironmentVariableW(L"CORVANE_DRIVE_Q", L""));
  EXPECT_EQ(MapPath("Q:\\x").outcome, ResolvedPath::Outcome::kNoDriveDirectory);
  ::SetEnvironmentVariableW(L"CORVANE_DRIVE_Q", nullptr);

  EXPECT_EQ(dbf::DirectoryOf("C:\\Quor\\Data\\VIDF06.DBF"), "C:\\Quor\\Data");
  EXPECT_EQ(dbf::DirectoryOf("C:\\VIDF06.DBF"), "C:\\");
  EXPECT_EQ(dbf::DirectoryOf("VIDF06.DBF"), ".");
}

TEST_F(WindowsEnv, TheEngineJournalsItsTableHeldFromEveryOtherOpenAndCommits) {
  using dbf::Table;
  const std::string path = Path("VIDF06.DBF");
  // A hundred windows of four records: the walk spills every one but the last.
  WriteFile(path, dbf::testing::CleanTableWith(400));
  std::unique_ptr<Table> table;
  {
    Holder holder;
    Hold(path, 0, &holder);
    const dbf::Status held = Table::Open(path, Table::Access::kExclusive, &table);
    EXPECT_EQ(held.code, dbf::Status::Code::kLocked) << held.message;
    EXPECT_EQ(held.sys_errno, EAGAIN);
  }
  Table::Options options;
  options.window_bytes = 4 * dbf::testing::kCleanRecordLength;
  const dbf::Status opened = Table::Open(path, Table::Access::kExclusive, options, &table);
  ASSERT_TRUE(opened.ok()) << opened.message;
  const dbf::Status changed = dbf::testing::ZeroCurrentUncommitted(*table);
  ASSERT_TRUE(changed.ok()) << changed.message;
  ASSERT_TRUE(table->GoTo(1).ok()) << "a move out of the window waits for its spill";
  // Made under its temporary name and moved into place while held open.
  EXPECT_TRUE(Exists(path + "-journal"));
  std::unique_ptr<Table> second;
  EXPECT_EQ(Table::Open(path, Table::Access::kReadOnly, &second).code, dbf::Status::Code::kLocked);
  ASSERT_TRUE(table->Commit().ok());
  EXPECT_FALSE(Exists(path + "-journal")) << "removed while held open, at the commit";
  ASSERT_TRUE(table->Close().ok());

  ASSERT_TRUE(Table::Open(path, Table::Access::kExclusive, &table).ok());
  ASSERT_TRUE(dbf::testing::RunAgingJob(*table).ok());
  ASSERT_TRUE(table->Close().ok());
  std::vector<std::string> names;
  ASSERT_EQ(Env::Default()->ListDirectory(dir_, &names), 0);
  EXPECT_EQ(names, (std::vector<std::string>{"VIDF06.DBF", "VIDF06.DBF.held"}));
}

TEST_F(WindowsEnv, AJournalIsFoundBesideItsTableInAnyLetterCase) {
  WriteFile(Path("VIDF06.DBF"), "table");
  WriteFile(Path("vidf06.dbf-JOURNAL"), "journal");
  WriteFile(Path("Vidf06.Dbf-Journal-New"), "creation");
  WriteFile(Path("VIDF07.DBF-journal"), "another table's");
  std::vector<std::string> journals;
  std::vector<std::string> creations;
  const dbf::Status status = dbf::Journal::FindCandidates(Env::Default(), Path("VIDF06.DBF"), &journals, &creations);
  ASSERT_TRUE(status.ok()) << status.message;
  EXPECT_EQ(journals, std::vector<std::string>{Path("vidf06.dbf-JOURNAL")});
  EXPECT_EQ(creations, std::vector<std::string>{Path("Vidf06.Dbf-Journal-New")});
}

// The second process of the tests: holds PATH, says so, lets go.
int HoldFile(const wchar_t* path, int milliseconds) {
  const HANDLE file =
      ::CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  const std::wstring marker = std::wstring(path) + L".held";
  const HANDLE held = ::CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (held == INVALID_HANDLE_VALUE) return 3;
  ::CloseHandle(held);
  ::Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : INFINITE);
  ::CloseHandle(file);
  return 0;
}

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
  int wide_count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &wide_count);
  if (wide != nullptr && wide_count == 4 && std::wstring(wide[1]) == L"--hold") {
    return corvane::HoldFile(wide[2], std::stoi(wide[3]));
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
