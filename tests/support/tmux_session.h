// A private tmux server with one 80x25 pane, for end-to-end tests that run a
// program in a real terminal, type at it and read its screen as a person
// would.
//
// The server's socket lies in a scratch directory of its own (nothing of
// the user's tmux is touched, no configuration file is read) and the
// destructor kills the server. The pane stays after its program ended
// (remain-on-exit), so that its screen can still be read. Every tmux call
// and every wait has a deadline.
#ifndef CORVANE_TESTS_SUPPORT_TMUX_SESSION_H_
#define CORVANE_TESTS_SUPPORT_TMUX_SESSION_H_

#include <functional>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace test_support {

// What Screen() reads besides the visible text.
struct ScreenCapture {
  bool attributes = false;  // SGR sequences kept
  bool history = false;     // the lines scrolled off the top too
};

class TmuxSession {
 public:
  // `term` is TERM inside the pane; the pane starts in `start_directory`
  // ("" for ours). started() says whether tmux ran.
  explicit TmuxSession(const std::string& term, const std::string& start_directory = "");
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return started_; }
  // Runs a /bin/sh command line in the pane, in place of what ran there.
  void Run(const std::string& command);
  // Runs `command` as Run() does, with everything it writes to the
  // terminal copied to `file` (made at once, empty), from its first byte:
  // the command waits for the file `file`.go, made once the copy is set up.
  // Then the shell prints "exit=N" and keeps the pane alive, since tmux
  // hides the cursor of a dead pane; should the test die first, the server
  // still ends in two minutes.
  void RunRecorded(const std::string& command, const std::string& file);
  // tmux key names, as send-keys takes them: "Escape", "Right", "Enter", "e".
  void SendKeys(const std::vector<std::string>& keys);
  void Resize(int cols, int rows);
  // Ends the server, as when the terminal emulator is closed: the pane's
  // terminal goes away under what runs in it.
  void KillServer();
  std::string Screen(ScreenCapture capture = {});
  // A pane format such as "#{alternate_on}".
  std::string Format(const std::string& format);

  // Polls until `done` is true; false at the deadline.
  static bool WaitUntil(const std::function<bool()>& done);
  bool WaitForText(const std::string& text);
  // The N of the first line "exit=N" on the screen, once there ("" at the
  // deadline). The command given to Run() prints it, as in
  // "program; echo exit=$?; exec sleep 600": tmux 3.3a does not reliably
  // reap an ended pane's process, so its dead status cannot be waited for.
  std::string ExitStatus();

 private:
  std::string Tmux(std::vector<std::string> arguments);

  ScratchDir socket_directory_;
  std::string socket_;
  bool started_ = false;
};

}  // namespace test_support

#endif  // CORVANE_TESTS_SUPPORT_TMUX_SESSION_H_
