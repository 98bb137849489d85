#include "console/terminal_signals.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace corvane::console {
namespace {

// What the restore reads. The control handler runs on a thread of the
// system's, so everything is read and written under the lock.
std::mutex g_lock;
bool g_armed = false;
HANDLE g_input = INVALID_HANDLE_VALUE;
HANDLE g_output = INVALID_HANDLE_VALUE;
DWORD g_input_mode = 0;
DWORD g_output_mode = 0;
WORD g_attributes = 0;
bool g_exit_hook_registered = false;

std::atomic<int> g_stop{-1};

void RestoreNow() {
  std::lock_guard<std::mutex> hold(g_lock);
  if (!g_armed) return;
  // The terminal draws with the console's API: its screen buffer back, its
  // colours, the cursor shown.
  SetConsoleActiveScreenBuffer(g_output);
  SetConsoleTextAttribute(g_output, g_attributes);
  CONSOLE_CURSOR_INFO cursor{};
  if (GetConsoleCursorInfo(g_output, &cursor)) {
    cursor.bVisible = TRUE;
    SetConsoleCursorInfo(g_output, &cursor);
  }
  SetConsoleMode(g_input, g_input_mode);
  SetConsoleMode(g_output, g_output_mode);
}

void RestoreAtExit() { RestoreNow(); }

// Ctrl-C, Ctrl-Break, the console closed: the console back, then the next
// handler (in the end the system's, which ends the process). Where the
// runtime stops the run itself it gives the console back itself.
BOOL WINAPI OnControlEvent(DWORD) {
  if (StopDescriptor() == -1) {
    RestoreNow();
    std::lock_guard<std::mutex> hold(g_lock);
    g_armed = false;
  }
  return FALSE;
}

}  // namespace

void ArmTerminalRestore(int) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_input = GetStdHandle(STD_INPUT_HANDLE);
  g_output = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleMode(g_input, &g_input_mode) || !GetConsoleMode(g_output, &g_output_mode) ||
      !GetConsoleScreenBufferInfo(g_output, &info)) {
    return;
  }
  g_attributes = info.wAttributes;
  g_armed = true;
  if (!g_exit_hook_registered) {
    std::atexit(RestoreAtExit);
    g_exit_hook_registered = true;
  }
  SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

// What the sequence would undo, the restore undoes with the console's API.
void SetTerminalLeaveSequence(std::string_view) {}

void DisarmTerminalRestore() {
  SetConsoleCtrlHandler(OnControlEvent, FALSE);
  std::lock_guard<std::mutex> hold(g_lock);
  g_armed = false;
}

void SetStopDescriptor(int event) { g_stop = event; }
int StopDescriptor() { return g_stop; }

// The console reports a new size as an input event (the terminal's key mode
// asks for them): there is nothing to watch.
void WatchWindowSize(bool) {}
bool TakeWindowSizeChange() { return false; }

}  // namespace corvane::console
