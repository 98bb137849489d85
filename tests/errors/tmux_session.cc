/*
 * Drives a private tmux server by running the tmux client as a child process for one command at a
 * time. The methods build their arguments and pass them to Tmux(), which adds the socket and
 * returns what the client printed. The constructor opens the session "t" that later commands
 * address, so started() should be checked before anything else. Waiting is done by polling,
 * because a command returns before the pane's program has reacted.
 */
#include "tmux_session.h"

#include <chrono>
#include <thread>

#include "child_process.h"

namespace errors_test {
namespace {

// Far more than a passing test needs; slow CI machines get the room.
constexpr auto kDeadline = std::chrono::seconds(20);
constexpr auto kPollEvery = std::chrono::milliseconds(50);

}  // namespace

// Inside single quotes only the quote itself is special. It is written as close, escaped quote,
// reopen: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

TmuxSession::TmuxSession(const std::string& socket_directory, const std::string& start_directory)
    : socket_(socket_directory + "/tmux.sock") {
  // The session's own program only holds the pane until Run() replaces it.
  Tmux({"new-session", "-d", "-s", "t", "-x", "80", "-y", "25", "-c", start_directory, "-e",
        "TERM=tmux-256color", "-e", "LANG=C.UTF-8", "sleep 600"});
  // If the server did not start, Format() returns tmux's error text, which is not "t".
  started_ = Format("#{session_name}") == "t";
  Tmux({"set-option", "-t", "t", "remain-on-exit", "on"});
}

TmuxSession::~TmuxSession() { Tmux({"kill-server"}); }

// Errors are not reported separately: stderr is appended to the result, so a failed command yields
// its message as text.
std::string TmuxSession::Tmux(std::vector<std::string> arguments) {
  ChildRequest request;
  request.argv = {"/usr/bin/env", "tmux", "-S", socket_, "-f", "/dev/null"};
  request.argv.insert(request.argv.end(), arguments.begin(), arguments.end());
  request.deadline = std::chrono::seconds(10);
  const ChildResult result = RunChild(request);
  return result.out + result.err;
}

// -k kills what still runs in the pane; without it tmux refuses to respawn a pane that is active.
void TmuxSession::Run(const std::string& command) { Tmux({"respawn-pane", "-k", "-t", "t", command}); }

// Only output written after this call is copied.
void TmuxSession::CopyOutputTo(const std::string& file) {
  Tmux({"pipe-pane", "-o", "-t", "t", "cat >> " + ShellQuoted(file)});
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> arguments = {"send-keys", "-t", "t"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Tmux(arguments);
}

std::string TmuxSession::Screen(bool history) {
  // "-S -" starts the capture at the beginning of the history.
  if (history) return Tmux({"capture-pane", "-p", "-S", "-", "-t", "t"});
  return Tmux({"capture-pane", "-p", "-t", "t"});
}

std::string TmuxSession::Format(const std::string& format) {
  // The newlines at the end are dropped so that callers can compare the value exactly.
  std::string value = Tmux({"display-message", "-p", "-t", "t", format});
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// The condition is tested before the clock, so it is tried at least once, and a slow check can run
// past the deadline.
bool TmuxSession::WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kPollEvery);
  }
  return true;
}

bool TmuxSession::WaitForText(const std::string& text) {
  return WaitUntil([&] { return Screen().find(text) != std::string::npos; });
}

}  // namespace errors_test
