#include "tmux_pane.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace corvane::console {
namespace {

// Far more than a passing test needs; slow CI machines get the room.
constexpr auto kDeadline = std::chrono::seconds(10);
constexpr auto kPollEvery = std::chrono::milliseconds(50);

}  // namespace

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

TmuxPane::TmuxPane(const std::string& term)
    : socket_("/tmp/corvane-console-test-" + std::to_string(getpid()) +
              ".sock") {
  // The session's own program only holds the pane until Run() replaces it.
  Tmux("new-session -d -s t -x 80 -y 25 -e TERM=" + term +
       " -e LANG=C.UTF-8 'sleep 600'");
  started_ = Format("#{session_name}") == "t";
  Tmux("set-option -t t remain-on-exit on");
  Tmux("set-option -t t default-terminal " + term);
}

TmuxPane::~TmuxPane() {
  Tmux("kill-server");
  unlink(socket_.c_str());
}

std::string TmuxPane::Tmux(const std::string& arguments) {
  const std::string command = "tmux -S " + ShellQuoted(socket_) +
                              " -f /dev/null " + arguments + " 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, n);
  }
  pclose(pipe);
  return output;
}

void TmuxPane::Run(const std::string& command) {
  Tmux("respawn-pane -k -t t " + ShellQuoted(command));
}

void TmuxPane::SendKeys(const std::string& keys) {
  Tmux("send-keys -t t " + keys);
}

void TmuxPane::Resize(int cols, int rows) {
  Tmux("resize-window -t t -x " + std::to_string(cols) + " -y " +
       std::to_string(rows));
}

std::string TmuxPane::Screen(bool attributes) {
  return Tmux(std::string("capture-pane -p ") + (attributes ? "-e " : "") +
              "-t t");
}

std::string TmuxPane::Format(const std::string& format) {
  std::string value = Tmux("display-message -p -t t " + ShellQuoted(format));
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

bool TmuxPane::WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kDeadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kPollEvery);
  }
  return true;
}

bool TmuxPane::WaitForText(const std::string& text) {
  return WaitUntil([&] { return Screen().find(text) != std::string::npos; });
}

std::string TmuxPane::ExitStatus() {
  std::string status;
  WaitUntil([&] {
    status = Format("#{pane_dead_status}");
    if (!status.empty()) return true;
    // tmux shows the status once it has reaped the process, and tmux 3.3a
    // sometimes leaves an ended pane process unreaped until another child
    // of the server ends: give it one.
    Tmux("run-shell true");
    return false;
  });
  return status;
}

}  // namespace corvane::console
