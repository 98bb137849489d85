// One pane of a private tmux server, 80x25, for end-to-end tests that look
// at the screen as a person would.
//
// The server has a socket of its own (nothing of the user's tmux is touched,
// no configuration file is read) and is killed by the destructor. The pane
// stays after its program ends (remain-on-exit), so that its screen and exit
// status can still be read. Waits poll the pane up to a deadline.
#ifndef CORVANE_TESTS_CONSOLE_TMUX_PANE_H_
#define CORVANE_TESTS_CONSOLE_TMUX_PANE_H_

#include <functional>
#include <string>

namespace corvane::console {

class TmuxPane {
 public:
  // `term` is TERM inside the pane. started() says whether tmux ran.
  explicit TmuxPane(const std::string& term);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  bool started() const { return started_; }
  // Runs `command` (a shell command line) in the pane, replacing what ran.
  void Run(const std::string& command);
  // tmux key names, as for send-keys: "Right", "Enter", "Escape", "r".
  void SendKeys(const std::string& keys);
  // The visible screen as text; with `attributes`, SGR sequences kept.
  std::string Screen(bool attributes = false);
  void Resize(int cols, int rows);
  // A pane format such as "#{alternate_on}".
  std::string Format(const std::string& format);
  // Polls until `done` is true; false at the deadline.
  bool WaitUntil(const std::function<bool()>& done);
  bool WaitForText(const std::string& text);
  // The exit status of the pane's program once it has ended ("" at the
  // deadline).
  std::string ExitStatus();

 private:
  std::string Tmux(const std::string& arguments);

  std::string socket_;
  bool started_ = false;
};

// `text` quoted for /bin/sh.
std::string ShellQuoted(const std::string& text);

}  // namespace corvane::console

#endif  // CORVANE_TESTS_CONSOLE_TMUX_PANE_H_
