// ERRORLOG: writes an error record in full to KVTERROR.LOG, or to the first
// of KVTERROR.001 to KVTERROR.999 that can be opened.
//
// The log goes through console output with its copy to a file; without a
// text console the screen is switched off for it. The output settings it
// changes are saved at entry and put back at the end. When no file can be
// opened the program ends here, with exit code 1.
//
// Without a console, standard error gets the error on a line of its own
// before the notice, with the log's whole path (see ErrorLine).
//
// The user learns of the error even when its log cannot be written whole:
// no file could be opened, a write failed (a full disk), or the file could
// not be flushed and closed. Then the error's line goes to standard error
// all the same, ending with what became of the log: which directory took
// no log and why, or that the log opened may be incomplete; and the
// notice that the log was written is not given.
//
// The file opened stays locked until ERRORLOG is done with it, also after
// its flush or close failed: another run's log, or the log of a failure of
// this one, then goes to the next name and never empties this one.
#include <string>
#include <utility>

#include "corvane/application.h"
#include "corvane/callstack.h"
#include "corvane/console_output.h"
#include "corvane/dialogs.h"
#include "corvane/environment.h"
#include "corvane/error_block.h"
#include "corvane/functions.h"
#include "corvane/objects.h"
#include "corvane/operators.h"
#include "corvane/screen.h"
#include "corvane/settings.h"
#include "errors/error_handling.h"

namespace aging_reset {

using namespace corvane;

namespace {

const char* const kUnableText = "Unable to open error log file";
const char* const kWrittenText = "Error log was written to the file ";
const char* const kArgumentLineSource =
    "{|x| QOut(Space(9), \"-> VALTYPE:\", ValType(x)), IIf(ValType(x) == \"O\", "
    "QQOut(\" CLASS:\", x:className()), QQOut(\" VALUE:\", Var2Char(x)))}";

// Logs being written, those nested in the writing of another included: a
// write error of a log goes to the handler again, which logs that error in
// turn. Back at 0 whenever no ERRORLOG runs.
int unfinished_logs = 0;

// Tells the error on standard error when its log is not written whole: at
// the latest when ERRORLOG is left, be it by its return, by the end of the
// program or by a break. Of nested logs only the outermost tells: its
// record is the error that the user met; the inner ones are failures of
// the log itself.
// The working directory, where the log goes, by its whole path; defined below.
Value LogDirectory();

class UnwrittenLogReport {
 public:
  explicit UnwrittenLogReport(Value e) : e_(std::move(e)), outermost_(unfinished_logs++ == 0) {}
  ~UnwrittenLogReport() {
    if (written_) return;
    --unfinished_logs;
    if (!outermost_ || told_) return;
    // On a line of its own also after a notice, which ends without a line feed.
    OUTERR(CHR(10));
    OUTERR(ErrorLine(e_, WhatOfTheLog()));
  }
  UnwrittenLogReport(const UnwrittenLogReport&) = delete;
  UnwrittenLogReport& operator=(const UnwrittenLogReport&) = delete;

  void Opened(const Value& file_name) { file_name_ = file_name; }
  void Written() {
    written_ = true;
    --unfinished_logs;
  }
  // The error's line, with `what_of_the_log`, for the caller to tell now:
  // nothing is told at the end then.
  Value LineToTell(const Value& what_of_the_log) {
    told_ = true;
    return outermost_ ? ErrorLine(e_, what_of_the_log) : Value();
  }
  bool outermost() const { return outermost_; }

 private:
  // A log that took not one byte (a full disk) is no log: it goes at the
  // end of the run, and the line says why there is none.
  Value WhatOfTheLog() const {
    if (file_name_.is_nil()) return "no error log was written";
    const Value lost = LOSTCOPYFILE(file_name_);
    if (!Condition(EMPTY(lost))) return Add(Add(Add("cannot write an error log in ", LogDirectory()), ": "), lost);
    return Add(Add("the log ", FULLPATH(file_name_)), " may be incomplete");
  }

  Value e_;
  bool outermost_;
  Value file_name_;
  bool written_ = false;
  bool told_ = false;
};

// The steps of ERRORLOG that are no lines of its own, defined after it.
// They open no activation: what they call runs at the line of ERRORLOG
// that calls them, which the log's call stack shows.

// Lets the user know; without a console the text also goes to standard
// error, after `first_line` when one is given.
void Notify(const Value& text, const Value& first_line = {});
// Why no log could be opened, from the failure of the last name tried:
// "cannot write an error log in <the working directory>: <its cause>".
Value NoLogWritable(const Value& failure);
// The block that breaks out of the try of a name with the error it meets.
Value BreakingBlock();
// Whether the application's `window` is a text console: it shows the log too.
bool IsTextConsole(const Value& window);
// The log's title: ERROR LOG of "<the program's full name>" Date:
Value LogTitle();
// The runtime's version with its revision, as "1.82.294".
Value RuntimeVersion();
// Whether an activation runs at `level` of the call stack.
bool HasCaller(const Value& level);
// The call-stack entry of the activation at `level`, as "MAIN(13)".
Value CallerAt(const Value& level);

struct Attribute {
  const char* label;
  const char* name;
};

constexpr Attribute kAttributes[] = {
    {"oError:canDefault   :", "canDefault"}, {"oError:canRetry     :", "canRetry"},
    {"oError:canSubstitute:", "canSubstitute"}, {"oError:cargo        :", "cargo"},
    {"oError:description  :", "description"}, {"oError:filename     :", "filename"},
    {"oError:genCode      :", "genCode"},    {"oError:operation    :", "operation"},
    {"oError:osCode       :", "osCode"},     {"oError:severity     :", "severity"},
    {"oError:subCode      :", "subCode"},    {"oError:subSystem    :", "subSystem"},
    {"oError:thread       :", "thread"},     {"oError:tries        :", "tries"},
};

}  // namespace

Value ERRORLOG(Args args) {
  Activation self("ERRORLOG");
  const Value e = Arg(args, 0);
  const Value start_level = Arg(args, 1);
  Value counter = 0;
  Value extension = "LOG";
  Value file_name;
  // The log of a failure of a log's log is not tried: the disk that failed
  // twice would fail again, over and over. The outermost log tells the
  // error on standard error as the program ends.
  if (unfinished_logs >= 2) return {};
  const CopyFileHold hold;
  UnwrittenLogReport report(e);

  self.Line(__LINE__); const Value saved_block = ERRORBLOCK(BreakingBlock());
  // The output settings, to be put back at the end; the log's own in force
  // meanwhile, the screen showing it only in a text console.
  self.Line(__LINE__); const Value saved_printer = SET(setting::kPrinter);
  self.Line(__LINE__); const Value saved_console = SET(setting::kConsole);
  self.Line(__LINE__); const Value saved_copy_file = SET(setting::kAlternateFile);
  self.Line(__LINE__); const Value saved_copy = SET(setting::kAlternate);
  self.Line(__LINE__); const Value saved_extra = SET(setting::kExtra, false);
  self.Line(__LINE__); SET(setting::kPrinter, "OFF");
  self.Line(__LINE__); SET(setting::kConsole, "ON");
  self.Line(__LINE__); const Value window = SETAPPWINDOW();
  if (!IsTextConsole(window)) {
    self.Line(__LINE__); SET(setting::kConsole, "OFF");
  }

  for (bool open = false; !open;) {
    self.Line(__LINE__); file_name = Add("KVTERROR.", extension);
    ProtectedSection(
        [&] {
          self.Line(__LINE__); SET(setting::kAlternateFile, file_name, false);
          self.Line(__LINE__); SET(setting::kAlternate, "ON");
          report.Opened(file_name);
          open = true;
        },
        [&](const Value& failure) {
          self.Line(__LINE__); counter = Add(counter, 1);
          self.Line(__LINE__); extension = PADL(counter, 3, "0");
          self.Line(__LINE__); if (Condition(Greater(counter, 999))) {
            self.Line(__LINE__); Notify(kUnableText, report.LineToTell(NoLogWritable(failure)));
            self.Line(__LINE__); ERRORLEVEL(1);
            self.Line(__LINE__); QUIT_();
          }
        });
  }
  self.Line(__LINE__); ERRORBLOCK(saved_block);

  const Value separator = REPLICATE("-", 78);
  self.Line(__LINE__); QOUT({separator});
  self.Line(__LINE__); QOUT({LogTitle(), DATE(), TIME()});
  self.Line(__LINE__); QOUT();
  self.Line(__LINE__); QOUT({"Corvane version     :", RuntimeVersion()});
  self.Line(__LINE__); QOUT({"Operating system    :", OS()});
  self.Line(__LINE__); QOUT({separator});
  self.Line(__LINE__); QOUT({"oError:args         :"});
  const Value operands = Member(e, "Args");
  self.Line(__LINE__); if (Condition(ExactlyEqual(VALTYPE(operands), "A"))) {
    self.Line(__LINE__); AEVAL(operands, NewBlock(kArgumentLineSource, "(B)ERRORLOG@0002", [](Args x) -> Value {
      const Value element = Arg(x, 0);
      QOUT({SPACE(9), "-> VALTYPE:", VALTYPE(element)});
      if (Condition(ExactlyEqual(VALTYPE(element), "O"))) {
        QQOUT({" CLASS:", Send(element, "className")});
      } else {
        QQOUT({" VALUE:", VAR2CHAR(element)});
      }
      return {};
    }));
  } else {
    self.Line(__LINE__); QOUT({SPACE(10), "-> NIL"});
  }
  for (const Attribute& attribute : kAttributes) {
    self.Line(__LINE__); QOUT({attribute.label, Member(e, attribute.name)});
  }
  self.Line(__LINE__); QOUT({separator});
  self.Line(__LINE__); QOUT({"CALLSTACK:"});
  self.Line(__LINE__); QOUT({separator});
  for (Value level = Add(start_level, 1); HasCaller(level); level = Add(level, 1)) {
    self.Line(__LINE__); QOUT({"Called from", CallerAt(level)});
  }
  self.Line(__LINE__); QOUT();

  self.Line(__LINE__); SET(setting::kAlternateFile, "");
  self.Line(__LINE__); SET(setting::kAlternate, "OFF");
  self.Line(__LINE__); if (Condition(COPYFILEWRITTEN())) {
    report.Written();
    // The error itself on standard error, once: the nested logs are of
    // failures of the outermost one.
    self.Line(__LINE__); Notify(Add(kWrittenText, file_name), report.outermost() ? ErrorLine(e, LogIsAt(file_name)) : Value());
  }

  self.Line(__LINE__); SET(setting::kPrinter, saved_printer);
  self.Line(__LINE__); SET(setting::kConsole, saved_console);
  self.Line(__LINE__); SET(setting::kAlternateFile, saved_copy_file);
  self.Line(__LINE__); SET(setting::kAlternate, saved_copy);
  self.Line(__LINE__); SET(setting::kExtra, saved_extra);
  return {};
}

namespace {

void Notify(const Value& text, const Value& first_line) {
  if (!Condition(Equal(APPTYPE(), apptype::kGraphicalConsole))) {
    TONE(660, 5);
    QOUT({text});
    if (!Condition(SET(setting::kConsole))) {
      if (!first_line.is_nil()) OUTERR(first_line);
      OUTERR(Add(Add(CHR(10), CHR(13)), text));
    }
  } else {
    MSGBOX(text);
  }
}

Value LogDirectory() {
  std::string directory = FULLPATH("").string();
  // One separator ends it: "/" on POSIX systems, "\\" on Windows.
  if (directory.size() > 1 && (directory.back() == '/' || directory.back() == '\\')) directory.pop_back();
  return directory.empty() ? Value("the working directory") : Value(directory);
}

Value NoLogWritable(const Value& failure) {
  const Value cargo = Member(failure, "cargo");
  const Value cause = Condition(ExactlyEqual(VALTYPE(cargo), "C")) && !Condition(EMPTY(cargo))
                          ? cargo
                          : DOSERRORMESSAGE(Member(failure, "osCode"));
  return Add(Add(Add("cannot write an error log in ", LogDirectory()), ": "), cause);
}

Value BreakingBlock() {
  return NewBlock("{|e| Break(e)}", "(B)ERRORLOG@0001", [](Args b) -> Value {
    BREAK(Arg(b, 0));
  });
}

bool IsTextConsole(const Value& window) {
  return !window.is_nil() && Condition(Send(window, "isDerivedFrom", {ROOTCRT()}));
}

Value LogTitle() { return Add(Add(Add(Add("ERROR LOG of ", CHR(34)), APPNAME(true)), CHR(34)), " Date:"); }

Value RuntimeVersion() { return Add(Add(VERSION(), "."), VERSION(3)); }

bool HasCaller(const Value& level) { return !Condition(EMPTY(PROCNAME(level))); }

Value CallerAt(const Value& level) {
  return Add(Add(Add(TRIM(PROCNAME(level)), "("), LTRIM(STR(PROCLINE(level)))), ")");
}

}  // namespace

}  // namespace aging_reset
