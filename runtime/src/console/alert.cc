/*
 * Shows a text with buttons as a box, or as a numbered prompt where a box cannot be drawn and
 * taken away again, and yields the chosen label's number, or 0. RunAlert picks the form, prepares
 * keys, size and cursor, and hands over to one of three functions; the two that draw a box share
 * ChooseWithKeys, which calls back to redraw. The box goes to the terminal but not to the screen
 * buffer, so the buffer still holds the program's output and can repaint what was covered. The
 * line prompt does feed the buffer, because its text stays on the screen.
 */
#include "console/alert.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "console/alert_box.h"
#include "console/alert_selection.h"
#include "console/terminal_signals.h"

namespace corvane::console {
namespace {

// What goes to the terminal also goes to the buffer, so that both agree.
void Emit(Terminal& terminal, ScreenBuffer& screen, std::string_view bytes) {
  terminal.Write(bytes);
  screen.Feed(bytes);
}

std::string DrawBox(const Capabilities& caps, const AlertBox& box, int selected) {
  std::string out;
  for (std::size_t i = 0; i < box.rows.size(); ++i) {
    out +=
        caps.MoveTo(box.top + static_cast<int>(i), box.left) + caps.box_colours + box.rows[i] + caps.reset_attributes;
  }
  // Without buttons, or with an index outside them, the box is drawn with nothing highlighted.
  if (selected < 0 || static_cast<std::size_t>(selected) >= box.buttons.size()) {
    return out;
  }
  const ButtonPlace& button = box.buttons[static_cast<std::size_t>(selected)];
  // Never past the box's right border, however long the labels.
  const int room = box.left + box.width - 2 - button.col;
  // With left 10 and width 20 the right border is in column 29 and a blank in 28, so a button at
  // column 25 has 28 - 25 = 3 cells.
  if (room <= 0) return out;
  std::string face = FitToWidth(button.face, room);
  // Without reverse video, brackets mark the button in the same number of cells: " Ok " becomes
  // "[Ok ", is cut to "[Ok" and ends as "[Ok]".
  if (caps.reverse.empty() && DisplayWidth(face) >= 2) {
    // The face begins with a blank; its end may be a cut character.
    face.front() = '[';
    face = FitToWidth(face, DisplayWidth(face) - 1) + "]";
  }
  out += caps.MoveTo(box.button_row, button.col) + caps.box_colours + caps.reverse + face + caps.reset_attributes;
  return out;
}

// Reads keys until one ends the alert. `draw(selected, resized)` shows the
// box with button `selected` highlighted.
int ChooseWithKeys(Terminal& terminal, const std::vector<std::string>& labels,
                   const std::function<void(int, bool)>& draw) {
  // Counted from 0 here, while the result counts from 1 and keeps 0 for no choice.
  int selected = 0;
  draw(selected, false);
  for (;;) {
    const Terminal::Input input = terminal.ReadKey();
    if (input.event == Terminal::Event::kLost || input.event == Terminal::Event::kStopped) return 0;
    if (input.event == Terminal::Event::kResized) {
      draw(selected, true);
      continue;
    }
    const SelectionStep step = StepSelection(selected, input.key, labels);
    // Tests whether there is a choice, not its value, so a choice of 0 ends the loop too.
    if (step.choice) return *step.choice;
    if (step.selected != selected) {
      selected = step.selected;
      draw(selected, false);
    }
  }
}

std::string CursorBack(const Capabilities& caps, const ScreenBuffer& screen, bool cursor_visible) {
  return caps.MoveTo(screen.row(), screen.col()) + (cursor_visible ? caps.show_cursor : std::string());
}

int OnAlternateScreen(Terminal& terminal, ScreenBuffer& screen, bool cursor_visible, std::string_view text,
                      const std::vector<std::string>& labels) {
  const Capabilities& caps = terminal.caps();
  // Set before the switch, so that the sequence for leaving already fits when the terminal
  // changes.
  SetTerminalLeaveSequence(caps.reset_attributes + caps.leave_alternate + caps.show_cursor);
  terminal.Write(caps.enter_alternate + caps.hide_cursor);
  AlertBox box;
  // The layout lives outside the lambda: a key press redraws the box from the last layout, and
  // only a repaint measures the terminal again and rebuilds the whole screen.
  const auto draw = [&](int selected, bool repaint) {
    std::string out;
    if (repaint) {
      const TerminalSize size = terminal.Size();
      screen.Resize(size.rows, size.cols);
      box = LayoutAlertBox(text, labels, size.rows, size.cols, caps.unicode_text);
      out += caps.clear_all;
      for (int row = 0; row < screen.rows(); ++row) {
        const std::string line = screen.Line(row);
        // Empty rows need no output, as clear_all has already blanked them.
        if (!line.empty()) out += caps.MoveTo(row, 0) + line;
      }
    }
    terminal.Write(out + DrawBox(caps, box, selected));
  };
  // Must come before ChooseWithKeys, whose first draw asks for no repaint and would find an empty
  // box.
  draw(0, true);
  const int choice = ChooseWithKeys(terminal, labels, draw);
  // The main screen has to be back before the cursor is moved, or the move would apply to the
  // alternate one.
  terminal.Write(caps.reset_attributes + caps.leave_alternate + CursorBack(caps, screen, cursor_visible));
  return choice;
}

int BelowCursor(Terminal& terminal, ScreenBuffer& screen, bool cursor_visible, std::string_view text,
                const std::vector<std::string>& labels) {
  const Capabilities& caps = terminal.caps();
  SetTerminalLeaveSequence(caps.reset_attributes + caps.show_cursor);
  AlertBox box = LayoutAlertBox(text, labels, screen.rows(), screen.cols(), caps.unicode_text);
  int top = screen.row() + 1;
  // With 24 rows, the cursor in row 20 and a box of 6, top is 21 and 21 + 6 - 24 = 3 rows are
  // scrolled; the box then starts at 24 - 6 = 18, right under the old cursor row, now 17.
  if (top + box.height > screen.rows()) {
    // Make room at the bottom: the terminal scrolls, and the buffer with it.
    const int scroll = top + box.height - screen.rows();
    terminal.Write(caps.MoveTo(screen.rows() - 1, 0) + std::string(static_cast<std::size_t>(scroll), '\n'));
    screen.ScrollUp(scroll);
    top = std::max(screen.rows() - box.height, 0);
  }
  // The layout centred the box, so the button row moves by the same distance as the top; this
  // needs the old top and so precedes its change. In the example above, top 9 and button row 13
  // become 18 and 22.
  box.button_row += top - box.top;
  box.top = top;
  terminal.Write(caps.hide_cursor);
  const int choice =
      ChooseWithKeys(terminal, labels, [&](int selected, bool) { terminal.Write(DrawBox(caps, box, selected)); });
  std::string out;
  // Each row is cleared over its full width and then written again from the buffer, which never
  // received the box.
  for (int row = top; row < top + box.height; ++row) {
    out += caps.MoveTo(row, 0) + caps.clear_to_eol + screen.Line(row);
  }
  terminal.Write(out + CursorBack(caps, screen, cursor_visible));
  return choice;
}

// The answer typed at the line prompt: a number, a label's first letter,
// nothing (the first label) or Esc; nullopt asks again.
std::optional<int> PromptAnswer(std::string_view answer, const std::vector<std::string>& labels) {
  const auto count = static_cast<int>(labels.size());
  // Looked for anywhere in the line, since line editing delivers Esc as an ordinary character
  // among the others.
  if (answer.find('\x1b') != std::string_view::npos) return 0;
  while (!answer.empty() && answer.front() == ' ') answer.remove_prefix(1);
  while (!answer.empty() && answer.back() == ' ') answer.remove_suffix(1);
  if (answer.empty()) return count > 0 ? 1 : 0;
  if (std::all_of(answer.begin(), answer.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // More than three digits count as 0 and are refused, which keeps atoi within the range of int.
    // With two labels "2" and "002" choose the second, while "3" and "0002" ask again.
    const int number = answer.size() > 3 ? 0 : std::atoi(std::string(answer).c_str());
    if (number >= 1 && number <= count) return number;
    return std::nullopt;
  }
  if (const int choice = HotKeyChoice(answer.front(), labels); choice != 0) {
    return choice;
  }
  return std::nullopt;
}

int LinePrompt(Terminal& terminal, ScreenBuffer& screen, std::string_view text,
               const std::vector<std::string>& labels) {
  // Starts on a fresh line, unless the buffer says the cursor is already at the start of one.
  std::string out = screen.col() == 0 ? "" : "\r\n";
  for (const std::string& line : SplitAlertText(text)) out += line + "\r\n";
  std::string prompt;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // The labels Retry and Quit give "1=Retry  2=Quit? ".
    prompt += (i == 0 ? "" : "  ") + std::to_string(i + 1) + "=" + labels[i];
  }
  prompt += labels.empty() ? "Enter: " : "? ";
  Emit(terminal, screen, out + prompt);
  for (;;) {
    const std::optional<std::string> answer = terminal.ReadLine();
    if (!answer) return 0;
    // The terminal echoed the answer and the line end.
    screen.Feed(*answer + "\r\n");
    if (const std::optional<int> choice = PromptAnswer(*answer, labels)) {
      return *choice;
    }
    // Only the prompt is repeated after an answer that fits nothing, not the text.
    Emit(terminal, screen, prompt);
  }
}

}  // namespace

AlertStyle ChooseAlertStyle(const Capabilities& caps) {
  // Both box forms place their rows by cursor movement, so this test comes first.
  if (!caps.can_move()) return AlertStyle::kLinePrompt;
  if (!caps.enter_alternate.empty()) return AlertStyle::kAlternateScreen;
  if (!caps.clear_to_eol.empty()) return AlertStyle::kBelowCursor;
  return AlertStyle::kLinePrompt;
}

int RunAlert(Terminal& terminal, ScreenBuffer& screen, bool cursor_visible, std::string_view text,
             const std::vector<std::string>& labels) {
  if (terminal.lost()) return 0;
  const AlertStyle style = ChooseAlertStyle(terminal.caps());
  if (style == AlertStyle::kLinePrompt) {
    return LinePrompt(terminal, screen, text, labels);
  }
  terminal.SetKeyMode(true);
  // A key pressed before the box was there must not answer it.
  terminal.DropTypedAhead();
  const TerminalSize size = terminal.Size();
  screen.Resize(size.rows, size.cols);
  // The terminal's own answer replaces the tracked position, on which BelowCursor bases its place;
  // without an answer the tracked one stands. The buffer gets its new size first, so that the
  // position is set within it.
  if (const auto position = terminal.QueryCursor()) {
    screen.MoveTo(position->row, position->col);
  }
  WatchWindowSize(true);
  const int choice = style == AlertStyle::kAlternateScreen
                         ? OnAlternateScreen(terminal, screen, cursor_visible, text, labels)
                         : BelowCursor(terminal, screen, cursor_visible, text, labels);
  WatchWindowSize(false);
  terminal.SetKeyMode(false);
  // Replaces the sequence set for the box, which would leave an alternate screen that is no longer
  // shown.
  SetTerminalLeaveSequence(terminal.caps().show_cursor);
  return choice;
}

}  // namespace corvane::console
