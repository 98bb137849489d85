#include "core/error_output.h"

#include <windows.h>

#include <string>

#include "core/utf16.h"

namespace corvane {
namespace {

// Windows cannot tell how much a pipe takes before the write, nor set a
// shared handle to fail rather than wait; and a console's write waits for
// as long as someone holds a selection in its window. So every write but a
// file's is made on a thread of its own, and given up (cancelled) once it
// has not finished in time: a reader stalled that long will not take the
// rest either, and the run, with its tables open, goes on.
constexpr DWORD kWaitForRoomMs = 2000;
constexpr DWORD kWaitDuringStopMs = 100;
constexpr DWORD kWaitForCancelMs = 100;

struct PendingWrite {
  HANDLE handle;
  bool console;
  std::string bytes;
};

// Owns the write handed to it: a thread that is given up on may still run.
DWORD WINAPI WriteAll(void* argument) {
  PendingWrite* const write = static_cast<PendingWrite*>(argument);
  if (write->console) {
    const std::wstring text = Utf16(write->bytes);
    std::wstring_view left = text;
    DWORD written = 0;
    while (!left.empty() &&
           WriteConsoleW(write->handle, left.data(), static_cast<DWORD>(left.size()), &written, nullptr) &&
           written > 0) {
      left.remove_prefix(written);
    }
  } else {
    std::string_view left = write->bytes;
    DWORD written = 0;
    while (!left.empty() && WriteFile(write->handle, left.data(), static_cast<DWORD>(left.size()), &written, nullptr) &&
           written > 0) {
      left.remove_prefix(written);
    }
  }
  delete write;
  return 0;
}

void Write(std::string_view bytes, DWORD wait_ms) {
  const DWORD saved_error = GetLastError();
  const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  if (bytes.empty() || handle == nullptr || handle == INVALID_HANDLE_VALUE || bytes.size() > MAXDWORD) {
    SetLastError(saved_error);
    return;
  }
  DWORD mode = 0;
  auto* write = new PendingWrite{handle, GetConsoleMode(handle, &mode) != 0, std::string(bytes)};
  if (!write->console && GetFileType(handle) == FILE_TYPE_DISK) {
    WriteAll(write);  // a file takes what it is given
  } else if (const HANDLE thread = CreateThread(nullptr, 0, WriteAll, write, 0, nullptr); thread != nullptr) {
    if (WaitForSingleObject(thread, wait_ms) == WAIT_TIMEOUT) {
      CancelSynchronousIo(thread);
      WaitForSingleObject(thread, kWaitForCancelMs);
    }
    CloseHandle(thread);
  } else {
    delete write;  // no thread to be had: the line is given up rather than waited for
  }
  SetLastError(saved_error);
}

}  // namespace

void WriteErrorOutput(std::string_view bytes) { Write(bytes, kWaitForRoomMs); }

void WriteErrorOutputWithoutWaiting(std::string_view bytes) { Write(bytes, kWaitDuringStopMs); }

}  // namespace corvane
