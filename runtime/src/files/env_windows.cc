// The Windows half of the file seam. Paths are UTF-8 inside the runtime
// and UTF-16 at every call of the system.
#include "corvane/env.h"

#include <windows.h>

#include <cerrno>
#include <new>
#include <string>
#include <string_view>

namespace corvane {
namespace {

// A sharing violation that another program causes for a moment (a virus
// scanner or an indexer that opens every new or changed file) is tried
// again this often, this far apart, before it counts: a program that
// really holds the file holds it longer.
constexpr int kSharingRetries = 10;
constexpr DWORD kSharingRetryMilliseconds = 25;

// The largest read or write handed to the system at once: its counts are
// 32 bits wide.
constexpr size_t kLargestTransfer = size_t{1} << 30;

// Seconds between 1601-01-01, where FILETIME counts from, and 1970-01-01.
constexpr int64_t kFileTimeToUnixSeconds = 11644473600;

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string Narrow(const wchar_t* text, size_t size) {
  if (size == 0) return {};
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(size), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(size), narrow.data(), length, nullptr, nullptr);
  return narrow;
}

// A Windows error code as the Env reports it: the errno whose platform code
// is this same code again, so that nothing is lost on the way to the error
// record; any other code as an encoded system code.
int ErrorFromCode(DWORD code) {
  switch (code) {
    case ERROR_SUCCESS:
      return 0;
    case ERROR_FILE_NOT_FOUND:
      return ENOENT;
    case ERROR_PATH_NOT_FOUND:
      return ENOTDIR;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
      return ENOMEM;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_SHARING_VIOLATION:
      return EAGAIN;
    case ERROR_FILE_EXISTS:
      return EEXIST;
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return EncodeSystemCode(code);
  }
}

int LastError() { return ErrorFromCode(::GetLastError()); }

// Runs `call` (true on success) again while it fails for a sharing
// violation, up to kSharingRetries times: true, or false with the last
// error left in GetLastError().
bool RetryWhileShared(auto call) {
  for (int retry = 0;; ++retry) {
    if (call()) return true;
    if (::GetLastError() != ERROR_SHARING_VIOLATION || retry == kSharingRetries) return false;
    ::Sleep(kSharingRetryMilliseconds);
  }
}

void FromFileTime(const FILETIME& time, int64_t* seconds, uint32_t* nanoseconds) {
  const uint64_t ticks = uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;  // 100 ns each
  *seconds = static_cast<int64_t>(ticks / 10000000) - kFileTimeToUnixSeconds;
  *nanoseconds = static_cast<uint32_t>(ticks % 10000000) * 100;
}

// Windows keeps a file's creation time; wine reports the time of the last
// change in its place, so that there it moves with every write and would
// disown the journal of every cut or killed run. Under wine the file index
// alone is the identity, as an inode number without a birth time is on Linux.
bool CreationTimeIsKept() {
  static const bool kept = ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr;
  return kept;
}

int StatHandle(HANDLE handle, FileStatus* status) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!::GetFileInformationByHandle(handle, &info)) return LastError();
  const bool directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const bool reparse_point = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  status->size = uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow;
  status->regular = !directory && !reparse_point && ::GetFileType(handle) == FILE_TYPE_DISK;
  status->mode = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
  status->uid = 0;
  status->gid = 0;
  status->links = info.nNumberOfLinks;
  status->device = info.dwVolumeSerialNumber;
  status->inode = uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow;
  status->inode_is_file_index = true;
  status->has_birth_time = CreationTimeIsKept();
  if (status->has_birth_time) FromFileTime(info.ftCreationTime, &status->birth_seconds, &status->birth_nanoseconds);
  status->has_generation = false;
  status->generation = 0;
  return 0;
}

bool IsReparsePoint(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info;
  return ::GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

class WindowsFile final : public File {
 public:
  explicit WindowsFile(HANDLE handle) : handle_(handle) {}
  ~WindowsFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }

  int Stat(FileStatus* status) override { return StatHandle(handle_, status); }

  // The open already shares the file with no other writer (and a
  // read-write open with no one), which is what the lock asks for.
  int Lock(LockKind kind) override {
    static_cast<void>(kind);
    return 0;
  }

  int ReadAt(uint64_t offset, char* buffer, size_t size, size_t* done) override {
    OVERLAPPED at = At(offset);
    DWORD got = 0;
    if (!::ReadFile(handle_, buffer, Transfer(size), &got, &at)) {
      // A read that starts at or beyond the end.
      if (::GetLastError() != ERROR_HANDLE_EOF) return LastError();
      got = 0;
    }
    *done = got;
    return 0;
  }

  int WriteAt(uint64_t offset, const char* bytes, size_t size, size_t* done) override {
    OVERLAPPED at = At(offset);
    DWORD written = 0;
    if (!::WriteFile(handle_, bytes, Transfer(size), &written, &at)) return LastError();
    *done = written;
    return 0;
  }

  int SetSize(uint64_t size) override {
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFileInformationByHandle(handle_, FileEndOfFileInfo, &end, sizeof end) ? 0 : LastError();
  }

  // No retry: as on POSIX, a second success after a failed flush would
  // prove nothing.
  int Sync() override { return ::FlushFileBuffers(handle_) ? 0 : LastError(); }

  // Windows has no owner to hand over nor permission bits to set: a file
  // made here has the ACL that its directory hands down, the one the table
  // beside it got from the same directory.
  int ChangeOwner(int64_t uid, int64_t gid) override {
    static_cast<void>(uid);
    static_cast<void>(gid);
    return 0;
  }
  int ChangeMode(uint32_t mode) override {
    static_cast<void>(mode);
    return 0;
  }

  int Duplicate(std::unique_ptr<File>* out) override {
    HANDLE copy = INVALID_HANDLE_VALUE;
    const HANDLE process = ::GetCurrentProcess();
    if (!::DuplicateHandle(process, handle_, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) return LastError();
    *out = std::make_unique<WindowsFile>(copy);
    return 0;
  }

  int Close() override {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return ::CloseHandle(handle) ? 0 : LastError();  // never retried: the handle is gone either way
  }

 private:
  static OVERLAPPED At(uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
  }
  static DWORD Transfer(size_t size) { return static_cast<DWORD>(size < kLargestTransfer ? size : kLargestTransfer); }

  HANDLE handle_;
};

struct OpenRequest {
  DWORD access;
  DWORD share;
  DWORD disposition;
  DWORD flags;
};

// CreateFileW as asked, with sharing violations retried: 0, or the errno.
// A reparse point is refused (ELOOP) where the request does not follow
// it, and a directory is told apart from a refused file (EISDIR).
int OpenFile(const std::string& path, const OpenRequest& request, std::unique_ptr<File>* out) {
  const std::wstring name = Wide(path);
  HANDLE handle = INVALID_HANDLE_VALUE;
  const bool opened = RetryWhileShared([&] {
    handle = ::CreateFileW(name.c_str(), request.access, request.share, nullptr, request.disposition, request.flags,
                           nullptr);
    return handle != INVALID_HANDLE_VALUE;
  });
  if (!opened) {
    const DWORD code = ::GetLastError();
    if (code == ERROR_ACCESS_DENIED) {
      const DWORD attributes = ::GetFileAttributesW(name.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EISDIR;
    }
    return ErrorFromCode(code);
  }
  if ((request.flags & FILE_FLAG_OPEN_REPARSE_POINT) != 0 && IsReparsePoint(handle)) {
    ::CloseHandle(handle);
    return ELOOP;
  }
  try {
    *out = std::make_unique<WindowsFile>(handle);
  } catch (const std::bad_alloc&) {
    // Out of memory: as if the open had not been, a file it made included.
    ::CloseHandle(handle);
    if (request.disposition == CREATE_NEW) ::DeleteFileW(name.c_str());
    throw;
  }
  return 0;
}

// The name of an open file as the system has it, without the "\\?\"
// that marks a long path.
int FinalPath(HANDLE handle, std::string* out) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return LastError();
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(length);  // too small: `length` holds what it needs, the terminator included
  }
  constexpr std::wstring_view kLongUnc = L"\\\\?\\UNC\\";
  constexpr std::wstring_view kLong = L"\\\\?\\";
  if (path.starts_with(kLongUnc)) {
    path.replace(0, kLongUnc.size(), L"\\\\");
  } else if (path.starts_with(kLong)) {
    path.erase(0, kLong.size());
  }
  *out = Narrow(path.data(), path.size());
  return 0;
}

class WindowsEnv final : public Env {
 public:
  int Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    // The journal and the file it is made in are renamed and removed by
    // this process while it holds them open: they share deleting, and with
    // it nothing that reads or writes.
    switch (mode) {
      case OpenMode::kReadOnly:
        return OpenFile(path, {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL}, out);
      case OpenMode::kReadWrite:
        return OpenFile(path, {GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL}, out);
      case OpenMode::kReadOnlyNoLink:
        return OpenFile(path,
                        {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT},
                        out);
      case OpenMode::kCreateNew:
        // CREATE_NEW fails on any name that exists, a reparse point included.
        return OpenFile(path,
                        {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT},
                        out);
    }
    return EINVAL;
  }

  // Readers may share the output file, no other writer: a log that another
  // run is writing is a sharing violation. `create_mode` has no meaning
  // here: a new file gets the ACL its directory hands down.
  int OpenOutput(const std::string& path, uint32_t create_mode, std::unique_ptr<File>* out) override {
    static_cast<void>(create_mode);
    return OpenFile(path,
                    {GENERIC_WRITE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ, OPEN_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT},
                    out);
  }

  // Asks for no access to the file's data, which no share mode refuses.
  int StatName(const std::string& path, FileStatus* status) override {
    const HANDLE handle =
        ::CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    const int err = StatHandle(handle, status);
    ::CloseHandle(handle);
    return err;
  }

  int Remove(const std::string& path) override {
    const std::wstring name = Wide(path);
    return RetryWhileShared([&] { return ::DeleteFileW(name.c_str()) != 0; }) ? 0 : LastError();
  }

  // Without MOVEFILE_REPLACE_EXISTING the move never goes over a file;
  // MOVEFILE_WRITE_THROUGH returns only once the move is on the disk.
  int RenameNew(const std::string& from, const std::string& to) override {
    const std::wstring source = Wide(from);
    const std::wstring target = Wide(to);
    if (RetryWhileShared([&] { return ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0; })) {
      return 0;
    }
    // The move's own word for a name that exists; the Env's is EEXIST.
    return ::GetLastError() == ERROR_ALREADY_EXISTS ? EEXIST : LastError();
  }

  int RealPath(const std::string& path, std::string* out) override {
    const HANDLE handle =
        ::CreateFileW(Wide(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    const int err = FinalPath(handle, out);
    ::CloseHandle(handle);
    return err;
  }

  // Windows has no user ids: ownership is the ACL's. Stat() reports 0, the
  // id that every check here accepts.
  uint32_t UserId() override { return 0; }

  // Windows offers no sync of a directory's entries to a program: NTFS
  // logs them itself, and the one rename that must be durable is made with
  // MOVEFILE_WRITE_THROUGH.
  int SyncDir(const std::string& dir) override {
    static_cast<void>(dir);
    return 0;
  }
};

}  // namespace

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

int Env::ListDirectory(const std::string& dir, std::vector<std::string>* names) {
  std::wstring pattern = Wide(dir);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/' && pattern.back() != L':') {
    pattern += L'\\';
  }
  pattern += L'*';
  WIN32_FIND_DATAW entry;
  const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                                           FIND_FIRST_EX_LARGE_FETCH);
  names->clear();
  // Only a drive's root can hold no entry at all, not even ".".
  if (search == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : LastError();
  int err = 0;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name != L"." && name != L"..") names->push_back(Narrow(name.data(), name.size()));
  } while (::FindNextFileW(search, &entry));
  if (::GetLastError() != ERROR_NO_MORE_FILES) err = LastError();
  ::FindClose(search);
  return err;
}

Env* Env::Default() {
  static WindowsEnv env;
  return &env;
}

}  // namespace corvane
