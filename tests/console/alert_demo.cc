// alert-demo "line;line;..." LABEL...
//
// Writes three lines of its own, shows the alert, then writes "choice=N" and
// exits with N. Used by the end-to-end test in a real terminal.
#include <cstdio>
#include <string>
#include <vector>

#include "console/text_console.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: alert-demo TEXT LABEL...\n", stderr);
    return 64;
  }
  auto console = corvane::console::TextConsole::OpenProcessTerminal();
  if (!console) {
    std::fputs("alert-demo: no terminal\n", stderr);
    return 0;
  }
  for (int i = 1; i <= 3; ++i) {
    console->Write("output line " + std::to_string(i) + " before the alert\r\n");
  }
  const std::vector<std::string> labels(argv + 2, argv + argc);
  const int choice = console->Alert(argv[1], labels);
  console->Write("choice=" + std::to_string(choice) + "\r\n");
  return choice;
}
