// The tmux session: every command a tmux client run as a child process.
#include "tmux_session.h"

#include <cctype>
#include <chrono>
#include <thread>

#include "child_process.h"
#include "file_contents.h"
#include "shell_quoted.h"

namespace test_support {
namespace {

// Far more than a passing test needs; slow CI machines get the room.
constexpr auto kDeadline = std::chrono::seconds(20);
// Each poll of the screen starts a tmux client process, so the pause also limits how many are
// spawned.
constexpr auto kPollEvery = std::chrono::milliseconds(50);
// WaitUntil() looks at the clock only between calls, so a tmux client that hangs can stretch a
// wait past kDeadline by about this long.
constexpr auto kTmuxCallDeadline = std::chrono::seconds(10);

// The digits of the first line "exit=<digits>" in `screen`, or "".
std::string ExitLine(const std::string& screen) {
  const std::string key = "exit=";
  for (std::size_t at = screen.find(key); at != std::string::npos; at = screen.find(key, at + 1)) {
    // Only a match at the start of a line counts, so the text of a command line such as "; echo
    // exit=$?" is passed over.
    if (at > 0 && screen[at - 1] != '\n') continue;
    std::size_t end = at + key.size();
    while (end < screen.size() && std::isdigit(static_cast<unsigned char>(screen[end])) != 0) ++end;
    // At least one digit and a closing newline are required, so a number cut off at the end of the
    // text is not taken: "exit=13\n" gives "13", "exit=1" gives nothing.
    if (end > at + key.size() && end < screen.size() && screen[end] == '\n') {
      return screen.substr(at + key.size(), end - at - key.size());
    }
  }
  return "";
}

}  // namespace

// socket_ is built from socket_directory_, so the directory must stay declared before it in the
// class.
TmuxSession::TmuxSession(const std::string& term, const std::string& start_directory)
    : socket_(socket_directory_.File("tmux.sock")) {
  // The session's own program only holds the pane until Run() replaces it.
  std::vector<std::string> arguments = {"new-session", "-d", "-s", "t", "-x", "80", "-y", "25"};
  if (!start_directory.empty()) arguments.insert(arguments.end(), {"-c", start_directory});
  arguments.insert(arguments.end(), {"-e", "TERM=" + term, "-e", "LANG=C.UTF-8", "sleep 600"});
  Tmux(arguments);
  // A failed call yields error text instead of the name, so this is true only when the server
  // answers for session t.
  started_ = Format("#{session_name}") == "t";
  Tmux({"set-option", "-t", "t", "remain-on-exit", "on"});
  Tmux({"set-option", "-t", "t", "default-terminal", term});
}

// The body runs before the members are destroyed, so the socket's directory still exists for this
// last call.
TmuxSession::~TmuxSession() { Tmux({"kill-server"}); }

// Returns stdout followed by stderr and no exit status, so a caller notices a failure only as
// unexpected text.
std::string TmuxSession::Tmux(std::vector<std::string> arguments) {
  ChildRequest request;
  request.argv = {"/usr/bin/env", "tmux", "-S", socket_, "-f", "/dev/null"};
  request.argv.insert(request.argv.end(), arguments.begin(), arguments.end());
  request.deadline = kTmuxCallDeadline;
  const ChildResult result = RunChild(request);
  return result.out + result.err;
}

void TmuxSession::Run(const std::string& command) { Tmux({"respawn-pane", "-k", "-t", "t", command}); }

void TmuxSession::RunRecorded(const std::string& command, const std::string& file) {
  const std::string gate = file + ".go";
  // The tmux at the end finds this server through the TMUX variable that tmux sets in the pane.
  Run("until [ -e " + ShellQuoted(gate) + " ]; do sleep 0.02; done; " + command +
      "; echo exit=$?; sleep 120; tmux kill-server");
  // Made here, since the copy starts in the background.
  WriteFile(file, "");
  // cat appends, so the file has to be emptied before this point; truncating it later could drop
  // recorded bytes.
  Tmux({"pipe-pane", "-o", "-t", "t", "cat >> " + ShellQuoted(file)});
  // Opening the gate comes last: output written before the pipe exists would be missing from the
  // copy.
  WriteFile(gate, "");
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys", "-t", "t"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Tmux(arguments);
}

void TmuxSession::Resize(int cols, int rows) {
  Tmux({"resize-window", "-t", "t", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

void TmuxSession::KillServer() { Tmux({"kill-server"}); }

std::string TmuxSession::Screen(ScreenCapture capture) {
  std::vector<std::string> arguments = {"capture-pane", "-p"};
  if (capture.attributes) arguments.push_back("-e");
  if (capture.history) arguments.insert(arguments.end(), {"-S", "-"});
  arguments.insert(arguments.end(), {"-t", "t"});
  return Tmux(arguments);
}

std::string TmuxSession::Format(const std::string& format) {
  // The answer ends in a newline, which would defeat exact comparisons such as the constructor's.
  std::string value = Tmux({"display-message", "-p", "-t", "t", format});
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

bool TmuxSession::WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  // The condition is tested before the clock, so it gets one more look after the final sleep.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kPollEvery);
  }
  return true;
}

bool TmuxSession::WaitForText(const std::string& text) {
  return WaitUntil([&] { return Screen().find(text) != std::string::npos; });
}

std::string TmuxSession::ExitStatus() {
  std::string status;
  WaitUntil([&] {
    status = ExitLine(Screen());
    return !status.empty();
  });
  return status;
}

}  // namespace test_support
