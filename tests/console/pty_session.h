// A child process on a fresh pseudo-terminal, for tests that need the
// console on a real terminal device without a person at it.
//
// The child runs `body` (in the test binary itself, no exec) with the pty as
// its controlling terminal and as standard input, output and error, with the
// given TERM and a UTF-8 locale; the exit code is what `body` returns. The
// parent plays the terminal: it collects the output, answers every cursor
// query (ESC[6n) with a fixed position, types keys, and can close its end as
// a terminal window does. Every wait has a deadline.
#ifndef CORVANE_TESTS_CONSOLE_PTY_SESSION_H_
#define CORVANE_TESTS_CONSOLE_PTY_SESSION_H_

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace corvane::console {

class PtySession {
 public:
  // `cursor_row` is 0-based, the row reported to every cursor query.
  PtySession(const std::string& term, int cursor_row, const std::function<int()>& body);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Reads until `text` has appeared in the output; false at the deadline.
  bool WaitFor(std::string_view text);
  void Type(std::string_view keys);
  // Closes the terminal's side: the child's terminal is gone.
  void Hangup();
  // The exit code, or 128 + the signal that ended the child; -1 when it did
  // not end before the deadline (it is then killed).
  int Wait();

  int master() const { return master_; }
  const std::string& output() const { return output_; }

 private:
  // Reads what is there within `timeout` and answers cursor queries; false
  // when nothing came.
  bool Pump(std::chrono::milliseconds timeout);

  int master_ = -1;
  pid_t child_ = -1;
  int cursor_row_;
  std::string output_;
  std::size_t answered_up_to_ = 0;  // output_ before this is checked for ESC[6n
};

}  // namespace corvane::console

#endif  // CORVANE_TESTS_CONSOLE_PTY_SESSION_H_
