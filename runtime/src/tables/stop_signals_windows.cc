// Stops on Windows: the console's control events and the session's end,
// noted on the system's thread, acted on by the runtime on its own.
#include "tables/stop_signals.h"

#include <windows.h>

#include <string>
#include <thread>

#include "console/terminal_signals.h"
#include "tables/console_events.h"

namespace corvane {
namespace {

// The stops, as noted_stop_signal holds them.
enum Stop : int {
  kCtrlC = 1,
  kCtrlBreak,
  kConsoleClosed,
  kLogoff,
  kShutdown,
  kSessionEnd,
};

// The exit code the system's own handler gives a process these events end.
constexpr UINT kStoppedExitCode = 0xC000013AU;  // STATUS_CONTROL_C_EXIT
// The system ends the process some 5 seconds after the console's closing,
// logoff or shutdown; the run's stop (a rollback, one line) takes far less.
constexpr DWORD kStopWaitMs = 4500;

// Made once, kept for the process's life. `stop_event` is set from the first
// stop on; `stopped_event` once the run has rolled back and written its line.
HANDLE stop_event = nullptr;
HANDLE stopped_event = nullptr;
bool caught = false;

// The first stop wins; every one wakes the waits.
void Note(Stop stop) {
  int none = 0;
  noted_stop_signal.compare_exchange_strong(none, stop, std::memory_order_relaxed);
  SetEvent(stop_event);
}

// Until the run has stopped, or the system's patience is nearly over.
void AwaitStopped() { WaitForSingleObject(stopped_event, kStopWaitMs); }

BOOL WINAPI OnConsoleEvent(DWORD event) { return AnswerConsoleEvent(event) ? TRUE : FALSE; }

// user32 is the window system's: the runtime never loads it itself, since a
// console program that has loaded it hears nothing of logoff and shutdown
// through its console. Its functions are looked up once it is there.
struct WindowCalls {
  decltype(&RegisterClassW) register_class;
  decltype(&CreateWindowExW) create_window;
  decltype(&GetMessageW) get_message;
  decltype(&DispatchMessageW) dispatch_message;
  decltype(&DefWindowProcW) default_procedure;
};
WindowCalls window_calls{};

template <typename Function>
bool Find(HMODULE user32, const char* name, Function& function) {
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
  return function != nullptr;
}

LRESULT CALLBACK OnSessionMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The question is only a question: another program may still refuse the
  // end and the session go on, so the run goes on too. Only the end itself
  // (WM_ENDSESSION with TRUE, after which the system may end the process at
  // any time) stops it; with FALSE the end was cancelled and nothing happens.
  if (message == WM_QUERYENDSESSION) return TRUE;
  if (message == WM_ENDSESSION) {
    if (wparam != FALSE) {
      Note(kSessionEnd);
      AwaitStopped();
    }
    return 0;
  }
  return window_calls.default_procedure(window, message, wparam, lparam);
}

// A top-level window that is never shown: the session's end is sent to
// every top-level window, and a message-only window hears none of it.
void AnswerSessionEnd() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW kind{};
  kind.lpfnWndProc = OnSessionMessage;
  kind.hInstance = instance;
  kind.lpszClassName = L"CorvaneSessionEnd";
  if (window_calls.register_class(&kind) == 0) return;
  const HWND window = window_calls.create_window(0, kind.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                                 nullptr, instance, nullptr);
  if (window == nullptr) return;
  MSG message;
  while (window_calls.get_message(&message, nullptr, 0, 0) > 0) window_calls.dispatch_message(&message);
}

}  // namespace

bool AnswerConsoleEvent(unsigned long event) {
  switch (event) {
    case CTRL_C_EVENT:
      Note(kCtrlC);
      return true;
    case CTRL_BREAK_EVENT:
      Note(kCtrlBreak);
      return true;
    // The process ends as soon as these return.
    case CTRL_CLOSE_EVENT:
      Note(kConsoleClosed);
      AwaitStopped();
      return true;
    case CTRL_LOGOFF_EVENT:
      Note(kLogoff);
      AwaitStopped();
      return true;
    case CTRL_SHUTDOWN_EVENT:
      Note(kShutdown);
      AwaitStopped();
      return true;
    default:
      return false;
  }
}

std::string StopName(int stop) {
  switch (stop) {
    case kCtrlC:
      return "Ctrl-C";
    case kCtrlBreak:
      return "Ctrl-Break";
    case kConsoleClosed:
      return "the console's closing";
    case kLogoff:
      return "logoff";
    case kShutdown:
      return "shutdown";
    case kSessionEnd:
      return "the session's end";
    default:
      return "stop " + std::to_string(stop);
  }
}

void EndByStop(int) {
  ReleaseStopSignals();
  SetEvent(stopped_event);
  // As a process the stop ends: no exit procedure, no destructor runs.
  TerminateProcess(GetCurrentProcess(), kStoppedExitCode);
  ExitProcess(kStoppedExitCode);  // not reached
}

void CatchStopSignals() {
  if (stop_event == nullptr) {
    stop_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    stopped_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (stop_event == nullptr || stopped_event == nullptr) return;
  }
  ResetEvent(stop_event);
  ResetEvent(stopped_event);
  noted_stop_signal.store(0, std::memory_order_relaxed);
  caught = SetConsoleCtrlHandler(OnConsoleEvent, TRUE) != FALSE;
  if (caught) console::SetStopDescriptor(HandleToLong(stop_event));
}

void ReleaseStopSignals() {
  console::SetStopDescriptor(-1);
  if (caught) SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
  caught = false;
}

void WatchSessionEnd() {
  static bool watching = false;
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (watching || user32 == nullptr || stop_event == nullptr) return;
  if (!Find(user32, "RegisterClassW", window_calls.register_class) ||
      !Find(user32, "CreateWindowExW", window_calls.create_window) ||
      !Find(user32, "GetMessageW", window_calls.get_message) ||
      !Find(user32, "DispatchMessageW", window_calls.dispatch_message) ||
      !Find(user32, "DefWindowProcW", window_calls.default_procedure)) {
    return;
  }
  watching = true;
  std::thread(AnswerSessionEnd).detach();
}

int StopSignalDescriptor() { return caught ? static_cast<int>(HandleToLong(stop_event)) : -1; }

}  // namespace corvane
