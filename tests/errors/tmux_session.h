// A private tmux server with one 80x25 pane, to run the program in a real
// terminal, type at it and read its screen as a person would.
//
// The server's socket lies in a directory of the test's own, no
// configuration file is read, and the destructor kills the server. The
// pane stays after its program ended (remain-on-exit), so that its screen
// and exit status can still be read. Waits poll up to a deadline.
#ifndef CORVANE_TESTS_ERRORS_TMUX_SESSION_H_
#define CORVANE_TESTS_ERRORS_TMUX_SESSION_H_

#include <functional>
#include <string>
#include <vector>

namespace errors_test {

class TmuxSession {
 public:
  // The socket goes into `socket_directory`; the pane starts in `start_directory`.
  TmuxSession(const std::string& socket_directory, const std::string& start_directory);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return started_; }
  // Runs a /bin/sh command line in the pane, in place of what ran there.
  void Run(const std::string& command);
  // Copies everything the pane's program writes to the terminal to a file.
  void CopyOutputTo(const std::string& file);
  // tmux key names, as send-keys takes them: "Escape", "Right", "Enter", "e".
  void SendKeys(const std::vector<std::string>& keys);
  // The visible screen as text; with `history`, the lines scrolled off too.
  std::string Screen(bool history = false);
  // A pane format such as "#{alternate_on}".
  std::string Format(const std::string& format);

  // Polls until `done` is true; false at the deadline.
  static bool WaitUntil(const std::function<bool()>& done);
  bool WaitForText(const std::string& text);

 private:
  std::string Tmux(std::vector<std::string> arguments);

  std::string socket_;
  bool started_ = false;
};

// `text` quoted for /bin/sh.
std::string ShellQuoted(const std::string& text);

}  // namespace errors_test

#endif  // CORVANE_TESTS_ERRORS_TMUX_SESSION_H_
