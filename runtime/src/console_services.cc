// The cursor, the bell and the text-mode dialog.
#include <cstdio>
#include <string>

#include "corvane/console.h"
#include "raise.h"
#include "text_form.h"

namespace corvane {

Value ALERT(const Value& text, const Value& labels) {
  if (!text.is_string()) return RaiseArgument("ALERT", Value::NewArray({text, labels}));
  std::string lines = text.string();
  for (char& c : lines) {
    // Semicolons separate lines: "a;b" prints as two.
    if (c == ';') c = '\n';
  }
  std::string choices;
  if (labels.is_array()) {
    // Labels that are not an array leave this line empty.
    for (const Value& label : labels.array()) choices += "[" + TextForm(label) + "] ";
  }
  std::fprintf(stderr, "%s\n%s\n", lines.c_str(), choices.c_str());
  std::fflush(stderr);
  // No key is read, so the answer is 0 whatever the labels.
  return 0;
}

// These ignore their arguments and touch no terminal; the position stays 0.
Value SETCURSOR(const Value&) { return 0; }
Value ROW() { return 0; }
Value COL() { return 0; }
Value SETPOS(const Value&, const Value&) { return {}; }
Value TONE(const Value&, const Value&) { return {}; }

}  // namespace corvane
