/*
 * Pairs the terminal with a screen buffer that is fed the same output, so the cursor's place is
 * known without asking. Program output and alerts flush standard output before they touch the
 * terminal.
 */
#include "console/text_console.h"

#include <cstdio>
#include <utility>

#include "console/alert.h"

namespace corvane::console {

std::unique_ptr<TextConsole> TextConsole::OpenProcessTerminal() {
  std::unique_ptr<Terminal> terminal = Terminal::OpenProcessTerminal();
  if (!terminal) return nullptr;
  return std::unique_ptr<TextConsole>(new TextConsole(std::move(terminal)));
}

TextConsole::TextConsole(std::unique_ptr<Terminal> terminal)
    : terminal_(std::move(terminal)),
      screen_(terminal_->Size().rows, terminal_->Size().cols, terminal_->NewlineReturns()) {
  // The program starts wherever the shell left the cursor.
  terminal_->SetKeyMode(true);
  // Without an answer the buffer keeps its own starting position.
  if (const auto position = terminal_->QueryCursor()) {
    screen_.MoveTo(position->row, position->col);
  }
  terminal_->SetKeyMode(false);
}

TextConsole::~TextConsole() {
  // The body runs before the members are destroyed, so terminal_ can still be written to.
  if (!cursor_visible_) terminal_->Write(terminal_->caps().show_cursor);
}

void TextConsole::Write(std::string_view bytes) {
  std::fflush(stdout);
  terminal_->Write(bytes);
  screen_.Feed(bytes);
}

void TextConsole::SetPos(int row, int col) {
  screen_.MoveTo(row, col);
  // Sends the buffer's position, not the arguments, so the terminal gets the clamped values and
  // both agree.
  terminal_->Write(terminal_->caps().MoveTo(screen_.row(), screen_.col()));
}

void TextConsole::SetCursor(int shape) {
  // Remembered because Alert() passes it on and the destructor checks it.
  cursor_visible_ = shape != 0;
  const Capabilities& caps = terminal_->caps();
  terminal_->Write(cursor_visible_ ? caps.show_cursor : caps.hide_cursor);
}

void TextConsole::Tone(double, double) { terminal_->Write(terminal_->caps().beep); }

int TextConsole::Alert(std::string_view text, const std::vector<std::string>& labels) {
  std::fflush(stdout);
  return RunAlert(*terminal_, screen_, cursor_visible_, text, labels);
}

}  // namespace corvane::console
