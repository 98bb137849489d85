// The cursor and the bell of the text console.
#include "corvane/screen.h"

#include "output/application.h"

namespace corvane {

// A shape that is not a number counts as 1, and a fraction is cut toward zero, so 1.9 becomes 1.
// The result is 0 with or without a console.
Value SETCURSOR(const Value& shape) {
  if (console::TextConsole* console = ProcessConsole()) {
    console->SetCursor(shape.is_number() ? static_cast<int>(shape.number()) : 1);
  }
  return 0;
}

Value ROW() {
  console::TextConsole* console = ProcessConsole();
  return console ? console->Row() : 0;
}

Value COL() {
  console::TextConsole* console = ProcessConsole();
  return console ? console->Col() : 0;
}

// Moves only when both values are numbers; otherwise the cursor stays put and nothing is raised.
Value SETPOS(const Value& row, const Value& col) {
  if (console::TextConsole* console = ProcessConsole(); console && row.is_number() && col.is_number()) {
    console->SetPos(static_cast<int>(row.number()), static_cast<int>(col.number()));
  }
  return {};
}

// A non-numeric argument is passed on as 0.
Value TONE(const Value& hertz, const Value& duration) {
  if (console::TextConsole* console = ProcessConsole()) {
    console->Tone(hertz.is_number() ? hertz.number() : 0, duration.is_number() ? duration.number() : 0);
  }
  return {};
}

}  // namespace corvane
