/*
 * Runs the terminal through the Windows console's own functions. Output arrives as VT bytes, is
 * split into commands and carried out one by one on `screen`, which is either the main buffer or
 * the alternate one. Input comes as single records for keys and as characters for lines, and both
 * waits also end on a stop. The modes read at opening are what the destructor puts back. A failed
 * write or read sets lost_, after which nothing more is written and no further input is awaited.
 */
#include "console/terminal.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>

#include "console/console_keys.h"
#include "console/terminal_signals.h"
#include "console/vt_commands.h"

namespace corvane::console {
namespace {

// The first call only measures, the second converts. The early return is needed because the
// conversion function treats a length of zero as an error.
std::wstring Wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
  }
  return utf8;
}

// The console may take fewer units than offered, so the rest is offered again; success with
// nothing written counts as failure, or the loop would never end.
bool WriteAll(HANDLE output, std::wstring_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    if (!WriteConsoleW(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0) {
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

enum class Ready { kInput, kStopped, kFailed };

// Until the console has input or a stop came (terminal_signals.h).
Ready WaitForInputOrStop(HANDLE input) {
  HANDLE waits[2] = {input, nullptr};
  DWORD count = 1;
  if (const int stop = StopDescriptor(); stop != -1) {
    // Rebuilds the handle from its 32-bit value. It takes the second slot, so a stop shows as
    // WAIT_OBJECT_0 + 1 below.
    waits[count++] = LongToHandle(stop);
  }
  // When both are signalled the lower index is returned, so waiting input is reported before the
  // stop.
  const DWORD ready = WaitForMultipleObjects(count, waits, FALSE, INFINITE);
  if (ready == WAIT_OBJECT_0) return Ready::kInput;
  return ready == WAIT_OBJECT_0 + 1 ? Ready::kStopped : Ready::kFailed;
}

}  // namespace

// The first four fields are filled by position in OpenProcessTerminal(), so their order matters.
// The modes are those found at opening and stay unchanged.
struct Terminal::Native {
  HANDLE input;
  HANDLE output;
  DWORD input_mode;
  DWORD output_mode;
  // Carry() does what the VT sequences ask with the console's API, on
  // `screen` (the alternate screen's own buffer while it is up).
  HANDLE screen = INVALID_HANDLE_VALUE;
  // INVALID_HANDLE_VALUE means that no alternate screen is up; `screen` then equals `output` once
  // the constructor has run.
  HANDLE alternate = INVALID_HANDLE_VALUE;
  WORD normal_attributes = 0;
  WORD attributes = 0;

  bool Carry(std::string_view bytes);
  bool CarryOne(const VtCommand& command);
  SMALL_RECT Window() const;
};

// The visible part of the buffer, in buffer cells with inclusive edges. If the console does not
// answer, 80 columns by 25 rows are assumed.
SMALL_RECT Terminal::Native::Window() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(screen, &info)) return SMALL_RECT{0, 0, 79, 24};
  return info.srWindow;
}

// Returns false only when text cannot be written or the buffer cannot be queried for clearing; the
// other commands report success whatever the console did, so they never mark the terminal lost.
bool Terminal::Native::CarryOne(const VtCommand& command) {
  using Kind = VtCommand::Kind;
  const SMALL_RECT window = Window();
  const auto width = static_cast<DWORD>(window.Right - window.Left + 1);
  CONSOLE_CURSOR_INFO cursor{};
  switch (command.kind) {
    case Kind::kText:
      // kAttributes only records the colours; they reach the console here, on whichever buffer is
      // current.
      SetConsoleTextAttribute(screen, attributes);
      return WriteAll(screen, Wide(command.text));
    case Kind::kMoveTo: {
      // Commands count from the window's corner, the console from the buffer's: with window.Top at
      // 300, row 4 becomes Y 304.
      const COORD place{static_cast<SHORT>(window.Left + command.col), static_cast<SHORT>(window.Top + command.row)};
      SetConsoleCursorPosition(screen, place);
      return true;
    }
    case Kind::kClearScreen:
    case Kind::kClearToLineEnd: {
      CONSOLE_SCREEN_BUFFER_INFO info{};
      if (!GetConsoleScreenBufferInfo(screen, &info)) return false;
      COORD from = info.dwCursorPosition;
      // From the cursor to the window's edge, the cursor's cell included: Right 79 and X 10 give
      // 70 cells.
      DWORD count = static_cast<DWORD>(window.Right + 1 - from.X);
      if (command.kind == Kind::kClearScreen) {
        from = COORD{window.Left, window.Top};
        count = width * static_cast<DWORD>(window.Bottom - window.Top + 1);
      }
      DWORD done = 0;
      FillConsoleOutputCharacterW(screen, L' ', count, from, &done);
      // Filling the attributes too gives the blanks the current background. Neither fill moves the
      // cursor.
      FillConsoleOutputAttribute(screen, attributes, count, from, &done);
      return true;
    }
    case Kind::kAttributes:
      attributes = ConsoleAttributes(attributes, normal_attributes, command.parameters);
      return true;
    case Kind::kShowCursor:
    case Kind::kHideCursor:
      if (GetConsoleCursorInfo(screen, &cursor)) {
        cursor.bVisible = command.kind == Kind::kShowCursor;
        SetConsoleCursorInfo(screen, &cursor);
      }
      return true;
    case Kind::kEnterAlternate: {
      // Entering twice must not create a second buffer, as the handle of the first would be
      // overwritten and never closed.
      if (alternate != INVALID_HANDLE_VALUE) return true;
      alternate = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            CONSOLE_TEXTMODE_BUFFER, nullptr);
      if (alternate == INVALID_HANDLE_VALUE) return true;  // drawn over the main screen then
      // The same size as the window, so that nothing scrolls.
      SetConsoleScreenBufferSize(alternate,
                                 COORD{static_cast<SHORT>(width), static_cast<SHORT>(window.Bottom - window.Top + 1)});
      // A new buffer has a cursor of its own; copying the main one's keeps its size and
      // visibility.
      if (GetConsoleCursorInfo(output, &cursor)) SetConsoleCursorInfo(alternate, &cursor);
      SetConsoleActiveScreenBuffer(alternate);
      screen = alternate;
      return true;
    }
    case Kind::kLeaveAlternate:
      if (alternate == INVALID_HANDLE_VALUE) return true;
      // The main buffer is shown before the alternate one's handle is closed, and `screen` must
      // not keep the closed handle.
      SetConsoleActiveScreenBuffer(output);
      CloseHandle(alternate);
      alternate = INVALID_HANDLE_VALUE;
      screen = output;
      return true;
  }
  return true;
}

bool Terminal::Native::Carry(std::string_view bytes) {
  for (const VtCommand& command : ReadVtCommands(bytes)) {
    if (!CarryOne(command)) return false;
  }
  return true;
}

std::unique_ptr<Terminal> Terminal::OpenProcessTerminal() {
  // Both must be the console's, as on POSIX both must be terminals: a task
  // of the scheduler, a service, `< file` or `> file` have none to wait on.
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD input_mode = 0;
  DWORD output_mode = 0;
  // GetConsoleMode() fails for a file or a pipe, which is how redirection is noticed; a null
  // handle means the process has no such stream.
  if (input == nullptr || input == INVALID_HANDLE_VALUE || output == nullptr || output == INVALID_HANDLE_VALUE ||
      !GetConsoleMode(input, &input_mode) || !GetConsoleMode(output, &output_mode)) {
    return nullptr;
  }
  return std::unique_ptr<Terminal>(
      new Terminal(std::make_unique<Native>(Native{input, output, input_mode, output_mode})));
}

Terminal::Terminal(std::unique_ptr<Native> native) : native_(std::move(native)), caps_(Capabilities::ForTerminal(-1)) {
  Native& console = *native_;
  // Arming comes first, so that it records the console's modes and colours before this object
  // changes them.
  ArmTerminalRestore(-1);
  console.screen = console.output;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(console.output, &info)) console.normal_attributes = info.wAttributes;
  console.attributes = console.normal_attributes;
  SetTerminalLeaveSequence(caps_.show_cursor);
}

Terminal::~Terminal() {
  Native& console = *native_;
  // The alternate screen may still be up if no leave command came.
  if (console.alternate != INVALID_HANDLE_VALUE) {
    SetConsoleActiveScreenBuffer(console.output);
    CloseHandle(console.alternate);
  }
  SetConsoleTextAttribute(console.output, console.normal_attributes);
  DisarmTerminalRestore();
  // Undoes key mode even if it was never switched off.
  SetConsoleMode(console.input, console.input_mode);
  SetConsoleMode(console.output, console.output_mode);
}

TerminalSize Terminal::Size() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(native_->output, &info)) {
    // The window's edges are inclusive: Top 300 and Bottom 324 make 25 rows.
    const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
    const int cols = info.srWindow.Right - info.srWindow.Left + 1;
    if (rows > 0 && cols > 0) return {rows, cols};
  }
  return {};
}

// The console's processed output takes a line feed to the next line's start.
bool Terminal::NewlineReturns() const { return true; }

void Terminal::Write(std::string_view bytes) {
  if (lost_ || bytes.empty()) return;
  if (!native_->Carry(bytes)) lost_ = true;
}

void Terminal::SetKeyMode(bool on) {
  Native& console = *native_;
  if (!on) {
    SetConsoleMode(console.input, console.input_mode);
    return;
  }
  // Keys one by one as the console's key events, not VT input; Ctrl-C stays
  // the console's own, so that it stops the program as everywhere else.
  DWORD keys = console.input_mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                                        ENABLE_VIRTUAL_TERMINAL_INPUT | ENABLE_MOUSE_INPUT);
  // Window input makes size changes arrive as records, which ReadKey() reports as kResized.
  keys |= ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
  SetConsoleMode(console.input, keys);
}

void Terminal::DropTypedAhead() {
  FlushConsoleInputBuffer(native_->input);
  // Characters already read from the console but not yet handed out as a line are typed ahead too.
  pending_.clear();
}

// Takes one record at a time, leaving later ones queued for the next call. Records that are
// neither a resize nor a decodable key are skipped and the wait starts again.
Terminal::Input Terminal::ReadKey() {
  for (;;) {
    if (lost_) return {Event::kLost, {}};
    const Ready ready = WaitForInputOrStop(native_->input);
    if (ready == Ready::kStopped) return {Event::kStopped, {}};
    INPUT_RECORD record{};
    DWORD read = 0;
    if (ready == Ready::kFailed || !ReadConsoleInputW(native_->input, &record, 1, &read)) {
      lost_ = true;
      return {Event::kLost, {}};
    }
    if (read == 0) continue;
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) return {Event::kResized, {}};
    if (record.EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    const ConsoleKeyEvent event{key.bKeyDown != FALSE, key.wVirtualKeyCode,
                                static_cast<char16_t>(key.uChar.UnicodeChar),
                                (key.dwControlKeyState & SHIFT_PRESSED) != 0};
    if (const std::optional<DecodedKey> decoded = KeyFromConsoleEvent(event)) return {Event::kKey, *decoded};
  }
}

std::optional<std::string> Terminal::ReadLine() {
  for (;;) {
    // Lines already received are handed out first, even when the terminal has since been lost.
    if (std::optional<std::string> line = TakePendingLine()) return line;
    if (lost_) return std::nullopt;
    const Ready ready = WaitForInputOrStop(native_->input);
    // A stop leaves lost_ unset, so the caller can tell it from the end of input.
    if (ready == Ready::kStopped) return std::nullopt;
    wchar_t buffer[256];
    DWORD read = 0;
    if (ready == Ready::kFailed || !ReadConsoleW(native_->input, buffer, 256, &read, nullptr) || read == 0) {
      lost_ = true;
      return std::nullopt;
    }
    // A line longer than the 256-unit buffer arrives over several reads and is put together here.
    pending_ += Narrow(std::wstring_view(buffer, read));
  }
}

// The console knows where its cursor is: no question goes to the screen.
std::optional<CursorPosition> Terminal::QueryCursor() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (lost_ || !GetConsoleScreenBufferInfo(native_->output, &info)) return std::nullopt;
  return CursorPosition{info.dwCursorPosition.Y - info.srWindow.Top, info.dwCursorPosition.X - info.srWindow.Left};
}

}  // namespace corvane::console
