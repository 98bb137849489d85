// The process's terminal: one read-write descriptor on /dev/tty (on Windows:
// the process's console, its input and its screen buffer), its size, its
// capabilities, and the two input modes the console needs.
//
// Output is sent as given. Input is read in "key mode" (no echo, no line
// editing, byte by byte; Ctrl-C still interrupts) only while the console waits
// for a key or a cursor report; otherwise the terminal keeps the settings it
// had when it was opened, and the destructor puts those back in any case.
// While a terminal is open, fatal signals and exit() restore its settings
// and show the cursor (terminal_signals.h).
// Once a read meets end-of-file or an error, or a write fails, the terminal
// counts as lost: every later read answers "lost" at once, writes are dropped.
// A read also ends when the stop descriptor (terminal_signals.h) becomes
// readable; the terminal is then not lost. A hung-up terminal waits a moment
// for the hangup signal, which a shell may pass on only as it ends: the
// stop wins over the loss.
// On Windows, what the VT sequences of the output ask is carried out through
// the console API (wine's console takes VT sequences but misplaces them once
// a few rows are drawn; the API is exact on every console); keys are
// read as the console's key events and given as the decoder's keys; a change
// of the console's size ends a key wait with kResized. The console's modes
// are put back on every way out, as the terminal's settings are on POSIX.
#ifndef CORVANE_RUNTIME_CONSOLE_TERMINAL_H_
#define CORVANE_RUNTIME_CONSOLE_TERMINAL_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/capabilities.h"
#include "console/input_decoder.h"

namespace corvane::console {

struct TerminalSize {
  int rows = 25;
  int cols = 80;
};

struct CursorPosition {
  int row = 0;
  int col = 0;
};

class Terminal {
 public:
  // /dev/tty when standard input and output are both terminals; nullptr
  // otherwise (pipes, redirections, no controlling terminal). On Windows:
  // the console when standard input and output are both the console's.
  static std::unique_ptr<Terminal> OpenProcessTerminal();
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  const Capabilities& caps() const { return caps_; }
  TerminalSize Size() const;
  // Whether the terminal turns "\n" into "\r\n" on output.
  bool NewlineReturns() const;
  bool lost() const { return lost_; }

  void Write(std::string_view bytes);

  // Key mode on or off.
  void SetKeyMode(bool on);
  // Forgets the keys typed so far and not yet read.
  void DropTypedAhead();

  enum class Event { kKey, kResized, kLost, kStopped };
  struct Input {
    Event event = Event::kLost;
    DecodedKey key;
  };
  // Waits for one key (key mode). A window-size change being watched
  // (WatchWindowSize) ends the wait with kResized.
  Input ReadKey();
  // One line in the terminal's own line editing, without the line end;
  // nullopt when the terminal is lost or a stop came.
  std::optional<std::string> ReadLine();
  // Asks where the cursor is (key mode); nullopt when the terminal cannot
  // tell or does not answer in time.
  std::optional<CursorPosition> QueryCursor();

 private:
  // What each system's half holds of the terminal.
  struct Native;
  explicit Terminal(std::unique_ptr<Native> native);
  // The first whole line of pending_, taken out without its line end.
  std::optional<std::string> TakePendingLine();

  std::unique_ptr<Native> native_;
  Capabilities caps_;
  bool lost_ = false;
  std::string pending_;  // bytes read but not yet decoded
};

}  // namespace corvane::console

#endif  // CORVANE_RUNTIME_CONSOLE_TERMINAL_H_
