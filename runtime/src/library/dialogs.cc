// The dialogs: the text-mode alert and the message boxes, or the test
// seam that answers them.
#include "corvane/dialogs.h"

#include <string>

#include "core/error_output.h"
#include "core/printable_text.h"
#include "core/process_state.h"
#include "failures/raise.h"
#include "library/dialogs.h"
#include "output/application.h"
#include "output/text_form.h"
#include "tables/stop_signals.h"

namespace corvane {
namespace {

DialogAnswerer& Answerer() {
  static DialogAnswerer answerer;
  return answerer;
}

// Without anyone to ask, the text goes to standard error, one line for each
// line of the dialog (";" separates the alert's, a carriage return a message
// box's), escaped like everything from outside.
void WriteToStandardError(const std::string& text, const std::string& choices) {
  std::string lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find_first_of(";\r", start)) != std::string::npos; start = end + 1) {
    lines += PrintableText(std::string_view(text).substr(start, end - start)) + "\n";
  }
  lines += PrintableText(std::string_view(text).substr(start)) + "\n";
  if (!choices.empty()) lines += PrintableText(choices) + "\n";
  WriteErrorOutput(lines);
}

// The terminal can no longer be read or written: it is dropped as a lost
// display is, and the alert's text goes to standard error. No one can
// choose, so the answer is 0; the application window is gone, which tells
// a caller that asks again and again to stop.
Value TerminalLost(const std::string& text) {
  ForgetTextConsole();
  WriteErrorOutput(ProgramShortName() + ": the terminal can no longer be read or written\n");
  WriteToStandardError(text, "");
  return 0;
}

// The message box's lines: a carriage return ends a line. Nothing else in
// the text is the box's layout: every control character left in a line,
// a line feed too, came from outside, and is shown escaped, as the alert
// and the error log show it.
std::string MessageLines(std::string_view text) {
  std::string lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\r', start);
    lines += PrintableText(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return lines;
    lines += '\n';
    start = end + 1;
  }
}

// The box's lines in one line, for the line that a stop signal leaves.
std::string OneLine(std::string_view text) {
  std::string line;
  for (const char c : text) {
    if (c == '\r') {
      line += "; ";
    } else {
      line += c;
    }
  }
  return line;
}

// Shows the box through the window system when there is one; once the
// display is lost, this box's text and every later one go to standard error.
int ShowMessageBox(const DialogRequest& request) {
  if (WindowSystem* windows = ProcessWindowSystem()) {
    const std::string title = PrintableText(request.title.empty() ? ProgramShortName() : request.title);
    const int answer = windows->MessageBox(MessageLines(request.text), title, request.buttons, request.style);
    if (answer != answer::kNone) return answer;
    StopIfSignalled(OneLine(request.text));
    WriteErrorOutput(ProgramShortName() + ": the connection to the display was lost\n");
    ForgetWindowSystem();
  }
  WriteToStandardError(request.title.empty() ? request.text : request.title + ": " + request.text, "");
  return answer::kNone;
}

}  // namespace

void SetDialogAnswerer(DialogAnswerer answerer) { Answerer() = std::move(answerer); }

Value ALERT(const Value& text, const Value& labels) {
  if (!text.is_string()) return RaiseArgument("ALERT", Value::NewArray({text, labels}));
  // Nothing in the text is the dialog's own layout but ";": every control
  // character in it came from outside, and is shown escaped.
  DialogRequest request;
  request.text = PrintableText(text.string());
  if (labels.is_array()) {
    for (const Value& label : labels.array()) request.labels.push_back(PrintableText(TextForm(label)));
  }
  if (request.labels.empty()) request.labels.push_back("Ok");
  if (Answerer()) return Answerer()(request);
  if (console::TextConsole* console = ProcessConsole()) {
    if (console->terminal_lost()) return TerminalLost(request.text);
    const int choice = console->Alert(request.text, request.labels);
    StopIfSignalled(request.text);
    if (console->terminal_lost()) return TerminalLost(request.text);
    return choice;
  }
  std::string choices;
  for (const std::string& label : request.labels) choices += "[" + label + "] ";
  WriteToStandardError(request.text, choices);
  return 0;
}

Value CONFIRMBOX(const Value&, const Value& text, const Value& title, const Value& buttons, const Value& style) {
  DialogRequest request;
  request.kind = DialogRequest::Kind::kConfirmBox;
  request.text = TextForm(text);
  request.title = title.is_string() ? title.string() : "";
  request.buttons = buttons.is_number() ? static_cast<int>(buttons.number()) : 0;
  request.style = style.is_number() ? static_cast<int>(style.number()) : 0;
  if (Answerer()) return Answerer()(request);
  return ShowMessageBox(request);
}

Value MSGBOX(const Value& text, const Value& title) {
  DialogRequest request;
  request.kind = DialogRequest::Kind::kMessageBox;
  request.text = TextForm(text);
  request.title = title.is_string() ? title.string() : "";
  request.buttons = buttons::kOk;
  request.style = icon::kInformation;
  if (Answerer()) return Answerer()(request);
  ShowMessageBox(request);
  return {};
}

}  // namespace corvane
