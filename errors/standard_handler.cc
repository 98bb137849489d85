// STANDARDEH: the program's error handler.
//
// Settles a few kinds of error silently, puts the data-access session's last
// error into the record, shows the message with the choices the record
// allows, and acts on the answer: retry, ignore, cancel (a break with the
// record) or the error log and the end of the program with exit code 1.
#include "corvane/application.h"
#include "corvane/callstack.h"
#include "corvane/dialogs.h"
#include "corvane/environment.h"
#include "corvane/error_codes.h"
#include "corvane/error_block.h"
#include "corvane/functions.h"
#include "corvane/lookup.h"
#include "corvane/objects.h"
#include "corvane/operators.h"
#include "corvane/screen.h"
#include "corvane/session.h"
#include "errors/error_handling.h"

namespace aging_reset {

using namespace corvane;

namespace {

// The style of both message boxes: the icon plus 65536 twice.
constexpr int kStyleAboveIcon = 2 * 65536;
constexpr int kConfirmStyle = 131120;
static_assert(kConfirmStyle == icon::kExclamation + kStyleAboveIcon);
// The title of both boxes; the label of the log's exit is also the question.
const char* const kBoxTitle = "Corvane Error Message";
const char* const kExitWithLog = "Exit with LOG file";
// What became of the log when the user cancelled at the alert.
const char* const kCancelledWithoutLog = "cancelled at the alert, no error log was written";
// Below the procedure, whose statements keep the lines the call stack shows.
Value ShowErrorBox(const Value& message, const Value& button_set, const Value& box_icon);

Value Log(const Value& e) {
  const Value args[] = {e, 2};
  return ERRORLOG(args);
}

Value Message(const Value& e) {
  const Value args[] = {e};
  return ERRORMESSAGE(args);
}

// The last element of the operands, when they are an array that has one.
bool LastOperandIsZero(const Value& operands) {
  if (!Condition(ExactlyEqual(VALTYPE(operands), "A")) || Condition(Equal(LEN(operands), 0))) return false;
  const Value last = Element(operands, LEN(operands));
  return Condition(ExactlyEqual(VALTYPE(last), "N")) && Condition(Equal(last, 0));
}

}  // namespace

Value STANDARDEH(Args args) {
  Activation self("STANDARDEH");
  const Value e = Arg(args, 0);

  // Silent defaults: the first rule whose general code matches decides.
  const Value gen_code = Member(e, "genCode");
  self.Line(__LINE__); if (Condition(Equal(gen_code, gen::kNumericOverflow))) {
    return 0;
  } else if (Condition(Equal(gen_code, gen::kZeroDivide))) {
    self.Line(__LINE__); const Value operation = Member(e, "operation");
    if ((Condition(Contains("/", operation)) || Condition(Contains("%", operation))) &&
        LastOperandIsZero(Member(e, "args"))) {
      return 0;
    }
  } else if (Condition(Equal(gen_code, gen::kSharedOpen))) {
    self.Line(__LINE__); if (Condition(Equal(Member(e, "osCode"), oscode::kSharingViolation)) && Condition(Member(e, "canDefault"))) {
      return false;
    }
  } else if (Condition(Equal(gen_code, gen::kDefaultable))) {
    self.Line(__LINE__); if (Condition(Member(e, "canDefault"))) return false;
  }

  // The data-access session's last error goes into the cargo.
  self.Line(__LINE__); Value session = DBSESSION();
  self.Line(__LINE__); if (session.is_nil() && Condition(ISFUNCTION("DacSession", 67))) {
    self.Line(__LINE__); session = Send(EvalText("DacSession()"), "getDefault");
  }
  self.Line(__LINE__); if (!session.is_nil() && !Condition(Equal(Send(session, "getLastError"), 0))) {
    self.Line(__LINE__); SetMember(e, "cargo", Value::NewArray({Member(e, "cargo"), Send(session, "getLastError"),
                                                                Send(session, "getLastMessage")}));
  }

  self.Line(__LINE__); Value message = Message(e);

  self.Line(__LINE__); const Value options = Value::NewArray({"Cancel", kExitWithLog});
  self.Line(__LINE__); if (Condition(Member(e, "canRetry"))) AADD(options, "Retry");
  self.Line(__LINE__); if (Condition(Member(e, "canDefault"))) AADD(options, "Ignore");

  self.Line(__LINE__); message = WithOperatingSystemError(message, Member(e, "osCode"));

  self.Line(__LINE__); if (!Condition(Equal(APPTYPE(), apptype::kGraphicalConsole))) {
    self.Line(__LINE__); if (!SETAPPWINDOW().is_nil()) {
      self.Line(__LINE__); const Value row = ROW();
      const Value col = COL();
      self.Line(__LINE__); Value choice = 0;
      // Asked again until a label is chosen, or until the terminal is lost:
      // the application window is gone then, and no one can choose.
      self.Line(__LINE__); while (Condition(Equal(choice, 0)) && !SETAPPWINDOW().is_nil()) {
        self.Line(__LINE__); choice = ALERT(message, options);
      }
      self.Line(__LINE__); SETPOS(row, col);
      const Value label = Condition(Equal(choice, 0)) ? Value() : Element(options, choice);
      self.Line(__LINE__); if (label.is_nil()) {
        self.Line(__LINE__); Log(e);
      } else if (Condition(ExactlyEqual(label, "Ignore"))) {
        return false;
      } else if (Condition(ExactlyEqual(label, "Retry"))) {
        return true;
      } else if (Condition(ExactlyEqual(label, "Cancel"))) {
        // Should the break end the run, the error is told once the screen
        // that showed it is given back.
        self.Line(__LINE__); TellIfTheBreakEndsTheRun(ErrorLine(e, kCancelledWithoutLog));
        self.Line(__LINE__); BREAK_(e);
      } else if (Condition(ExactlyEqual(label, kExitWithLog))) {
        self.Line(__LINE__); Log(e);
      }
    } else {
      self.Line(__LINE__); Log(e);
    }
    self.Line(__LINE__); ERRORLEVEL(1);
    self.Line(__LINE__); QUIT_();
  }

  // The graphical console window: a message box with the call stack.
  Value button_set;
  self.Line(__LINE__); if (Condition(Member(e, "canDefault")) && Condition(Member(e, "canRetry"))) {
    button_set = buttons::kAbortRetryIgnore;
  } else if (Condition(Member(e, "canRetry"))) {
    button_set = buttons::kRetryCancel;
  } else if (Condition(Member(e, "canDefault"))) {
    button_set = buttons::kOkCancel;
  } else {
    button_set = buttons::kOk;
  }
  self.Line(__LINE__); for (Value level = 2; !Condition(EMPTY(PROCNAME(level))); level = Add(level, 1)) {
    self.Line(__LINE__); message = Add(Add(Add(Add(Add(message, ";Called from "), TRIM(PROCNAME(level))), "("),
                                           LTRIM(STR(PROCLINE(level)))), ")");
  }
  Value box_icon;
  const Value severity = Member(e, "severity");
  self.Line(__LINE__); if (Condition(Equal(severity, severity::kCatastrophic)) || Condition(Equal(severity, severity::kError))) {
    box_icon = icon::kStop;
  } else if (Condition(Equal(severity, severity::kWarning))) {
    box_icon = icon::kExclamation;
  } else {
    box_icon = icon::kInformation;
  }
  self.Line(__LINE__); const Value choice = ShowErrorBox(message, button_set, box_icon);
  // Retry, Ignore: the failing operation's answer. Cancel asks whether to end with the log, and breaks
  // with the record if not; a question nobody could answer (the display lost) ends with the log.
  self.Line(__LINE__); if (Condition(Equal(choice, answer::kRetry))) {
    return true;
  } else if (Condition(Equal(choice, answer::kIgnore))) {
    return false;
  } else if (Condition(Equal(choice, answer::kCancel))) {
    self.Line(__LINE__); if (const Value sure = CONFIRMBOX({}, kExitWithLog, kBoxTitle, buttons::kYesNo, kConfirmStyle);
                             !Condition(Equal(sure, answer::kYes)) && !Condition(Equal(sure, answer::kNone))) {
      self.Line(__LINE__); BREAK_(e);
    }
  }
  self.Line(__LINE__); Log(e);
  self.Line(__LINE__); ERRORLEVEL(1);
  self.Line(__LINE__); QUIT_();
}

Value WithOperatingSystemError(const Value& message, const Value& os_code) {
  if (Condition(EMPTY(os_code))) return message;
  return Add(Add(Add(Add(message, ";Operating system error : "), LTRIM(STR(os_code))), ";"), DOSERRORMESSAGE(os_code));
}

namespace {

// The message box of the graphical console window; its lines break at
// carriage returns.
Value ShowErrorBox(const Value& message, const Value& button_set, const Value& box_icon) {
  return CONFIRMBOX({}, STRTRAN(message, ";", CHR(13)), kBoxTitle, button_set, Add(box_icon, kStyleAboveIcon));
}

}  // namespace

}  // namespace aging_reset
