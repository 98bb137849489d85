// STANDARDEH: the program's error handler.
//
// Settles a few kinds of error silently, puts the data-access session's last
// error into the record, shows the message with the choices the record
// allows, and acts on the answer: retry, ignore, cancel (a break with the
// record) or the error log and the end of the program with exit code 1.
#include "corvane/callstack.h"
#include "corvane/console.h"
#include "corvane/error.h"
#include "corvane/functions.h"
#include "corvane/operators.h"
#include "corvane/process.h"
#include "errors/error_handling.h"

namespace aging_reset {

using namespace corvane;

namespace {

constexpr int kMessageBoxFlags = 65536;
constexpr int kYesNo = 4;
constexpr int kYes = 6;
constexpr int kRetryAnswer = 4;
constexpr int kIgnoreAnswer = 5;
constexpr int kCancelAnswer = 2;
constexpr int kConfirmStyle = 131120;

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

Value WithOperatingSystemError(const Value& message, const Value& os_code) {
  if (Condition(EMPTY(os_code))) return message;
  return Add(Add(Add(Add(message, ";Operating system error : "), LTRIM(STR(os_code))), ";"), DOSERRORMESSAGE(os_code));
}

Value STANDARDEH(Args args) {
  Activation self("STANDARDEH");
  const Value e = args.empty() ? Value() : args[0];

  // Silent defaults: the first rule whose general code matches decides.
  const Value gen_code = Member(e, "genCode");
  self.Line(__LINE__); if (Condition(Equal(gen_code, 11))) {
    return 0;
  } else if (Condition(Equal(gen_code, 12))) {
    self.Line(__LINE__); const Value operation = Member(e, "operation");
    if ((Condition(Contains("/", operation)) || Condition(Contains("%", operation))) &&
        LastOperandIsZero(Member(e, "args"))) {
      return 0;
    }
  } else if (Condition(Equal(gen_code, 71))) {
    self.Line(__LINE__); if (Condition(Equal(Member(e, "osCode"), 32)) && Condition(Member(e, "canDefault"))) {
      return false;
    }
  } else if (Condition(Equal(gen_code, 78))) {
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

  self.Line(__LINE__); const Value options = Value::NewArray({"Cancel", "Exit with LOG file"});
  self.Line(__LINE__); if (Condition(Member(e, "canRetry"))) AADD(options, "Retry");
  self.Line(__LINE__); if (Condition(Member(e, "canDefault"))) AADD(options, "Ignore");

  self.Line(__LINE__); message = WithOperatingSystemError(message, Member(e, "osCode"));

  self.Line(__LINE__); if (!Condition(Equal(APPTYPE(), 3))) {
    self.Line(__LINE__); if (!SETAPPWINDOW().is_nil()) {
      self.Line(__LINE__); const Value row = ROW();
      const Value col = COL();
      self.Line(__LINE__); Value choice = 0;
      self.Line(__LINE__); while (Condition(Equal(choice, 0))) {
        self.Line(__LINE__); choice = ALERT(message, options);
      }
      self.Line(__LINE__); SETPOS(row, col);
      const Value label = Element(options, choice);
      self.Line(__LINE__); if (Condition(ExactlyEqual(label, "Ignore"))) {
        return false;
      } else if (Condition(ExactlyEqual(label, "Retry"))) {
        return true;
      } else if (Condition(ExactlyEqual(label, "Cancel"))) {
        self.Line(__LINE__); _BREAK(e);
      } else if (Condition(ExactlyEqual(label, "Exit with LOG file"))) {
        self.Line(__LINE__); Log(e);
      }
    } else {
      self.Line(__LINE__); Log(e);
    }
    self.Line(__LINE__); ERRORLEVEL(1);
    self.Line(__LINE__); _QUIT();
  }

  // The graphical console window: a message box with the call stack.
  Value buttons;
  self.Line(__LINE__); if (Condition(Member(e, "canDefault")) && Condition(Member(e, "canRetry"))) {
    buttons = 2;
  } else if (Condition(Member(e, "canRetry"))) {
    buttons = 5;
  } else if (Condition(Member(e, "canDefault"))) {
    buttons = 1;
  } else {
    buttons = 0;
  }
  self.Line(__LINE__); for (Value level = 2; !Condition(EMPTY(PROCNAME(level))); level = Add(level, 1)) {
    self.Line(__LINE__); message = Add(Add(Add(Add(Add(message, ";Called from "), TRIM(PROCNAME(level))), "("),
                                           LTRIM(STR(PROCLINE(level)))), ")");
  }
  Value icon;
  const Value severity = Member(e, "severity");
  self.Line(__LINE__); if (Condition(Equal(severity, 3)) || Condition(Equal(severity, 2))) {
    icon = 16;
  } else if (Condition(Equal(severity, 1))) {
    icon = 48;
  } else {
    icon = 64;
  }
  self.Line(__LINE__); const Value choice =
      CONFIRMBOX({}, STRTRAN(message, ";", CHR(13)), "Corvane Error Message", buttons,
                 Add(Add(icon, kMessageBoxFlags), kMessageBoxFlags));
  self.Line(__LINE__); if (Condition(Equal(choice, kRetryAnswer))) {
    return true;
  } else if (Condition(Equal(choice, kIgnoreAnswer))) {
    return false;
  } else if (Condition(Equal(choice, kCancelAnswer))) {
    self.Line(__LINE__); if (!Condition(Equal(CONFIRMBOX({}, "Exit with LOG file", "Corvane Error Message", kYesNo,
                                                         kConfirmStyle), kYes))) {
      self.Line(__LINE__); _BREAK(e);
    }
  }
  self.Line(__LINE__); Log(e);
  self.Line(__LINE__); ERRORLEVEL(1);
  self.Line(__LINE__); _QUIT();
}

}  // namespace aging_reset
