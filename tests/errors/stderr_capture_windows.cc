/*
 * Redirects standard error into a file while the object lives. The constructor saves the old
 * handle and descriptor before replacing them, and the destructor restores both before it closes
 * the file.
 */
#include "stderr_capture.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <utility>

#include "core/utf16.h"

namespace errors_test {

// The runtime writes standard error through the process's standard handle,
// the C library through its descriptor 2: both are pointed at the file.
StderrCapture::StderrCapture(std::string file) : file_(std::move(file)) {
  std::fflush(stderr);
  saved_ = reinterpret_cast<std::intptr_t>(GetStdHandle(STD_ERROR_HANDLE));
  const HANDLE handle = CreateFileW(corvane::Utf16(file_).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // Nothing is redirected yet, and the members left at -1 make the destructor skip the descriptor
  // and the file handle.
  if (handle == INVALID_HANDLE_VALUE) return;
  file_handle_ = reinterpret_cast<std::intptr_t>(handle);
  SetStdHandle(STD_ERROR_HANDLE, handle);
  saved_descriptor_ = _dup(2);
  HANDLE for_descriptor = nullptr;
  // A descriptor made by _open_osfhandle owns its handle, and _close closes it too. The duplicate
  // keeps file_handle_ open for the destructor.
  if (DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &for_descriptor, 0, FALSE,
                      DUPLICATE_SAME_ACCESS)) {
    const int fd = _open_osfhandle(reinterpret_cast<std::intptr_t>(for_descriptor), _O_WRONLY | _O_BINARY);
    if (fd >= 0) {
      _dup2(fd, 2);
      // Descriptor 2 now has its own copy.
      _close(fd);
    }
  }
}

StderrCapture::~StderrCapture() {
  std::fflush(stderr);
  SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(saved_));
  if (saved_descriptor_ >= 0) {
    _dup2(saved_descriptor_, 2);
    _close(saved_descriptor_);
  }
  if (file_handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(file_handle_));
}

}  // namespace errors_test
