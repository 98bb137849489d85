// ERRORMESSAGE: the text of an error record for the error dialog. A headline
// with the kind (by the severity), subsystem and sub-code, a line for each
// further attribute that has something to say, and the texts of a session
// triple in the cargo, wrapped to 50 characters.
//
// ErrorText: the same record for one line that no dialog frames, the
// cause first: the cargo's text (the first of a session triple), then the
// headline and the attribute lines, the session's text and the
// operating-system error, each as it is, "; " between them.
#include "corvane/callstack.h"
#include "corvane/environment.h"
#include "corvane/error_codes.h"
#include "corvane/functions.h"
#include "corvane/objects.h"
#include "corvane/operators.h"
#include "errors/error_handling.h"
#include "errors/errorsys.h"

namespace aging_reset {

using namespace corvane;

namespace {

// The headline and the attribute lines, each a value of its own.
Value FieldLines(const Value& e, Activation& self) {
  Value text;
  self.Line(__LINE__); if (Condition(Greater(Member(e, "severity"), severity::kWarning))) {
    self.Line(__LINE__); text = "Error ";
  } else {
    self.Line(__LINE__); text = "Warning ";
  }
  self.Line(__LINE__); if (Condition(ExactlyEqual(VALTYPE(Member(e, "subSystem")), "C"))) {
    self.Line(__LINE__); text = Add(text, Member(e, "subSystem"));
  } else {
    self.Line(__LINE__); text = Add(text, "????");
  }
  self.Line(__LINE__); if (Condition(ExactlyEqual(VALTYPE(Member(e, "subCode")), "N"))) {
    self.Line(__LINE__); text = Add(text, Add("/", LTRIM(STR(Member(e, "subCode")))));
  } else {
    self.Line(__LINE__); text = Add(text, "/????");
  }
  const Value lines = Value::NewArray({text});
  self.Line(__LINE__); if (Condition(ExactlyEqual(VALTYPE(Member(e, "description")), "C"))) {
    self.Line(__LINE__); AADD(lines, Add("Description : ", Member(e, "description")));
  }
  self.Line(__LINE__); if (!Condition(EMPTY(Member(e, "fileName")))) {
    self.Line(__LINE__); AADD(lines, Add("File : ", Member(e, "fileName")));
  }
  self.Line(__LINE__); if (!Condition(EMPTY(Member(e, "operation")))) {
    self.Line(__LINE__); AADD(lines, Add("Operation : ", Member(e, "operation")));
  }
  self.Line(__LINE__); AADD(lines, Add("Thread ID : ", LTRIM(STR(Member(e, "thread")))));
  return lines;
}

Value Split(const Value& text) {
  const Value args[] = {text, 50};
  return LINESPLIT(args);
}

bool HasSessionTriple(const Value& e) {
  const Value cargo = Member(e, "cargo");
  return Condition(ExactlyEqual(VALTYPE(cargo), "A")) && Condition(Equal(LEN(cargo), 3));
}

bool IsText(const Value& value) { return Condition(ExactlyEqual(VALTYPE(value), "C")); }

Value Joined(const Value& lines, const char* separator) {
  Value text = "";
  for (Value i = 1; Condition(LessEqual(i, LEN(lines))); i = Add(i, 1)) {
    text = Condition(Equal(i, 1)) ? Element(lines, i) : Add(Add(text, separator), Element(lines, i));
  }
  return text;
}

}  // namespace

Value ERRORMESSAGE(Args args) {
  Activation self("ERRORMESSAGE");
  const Value e = Arg(args, 0);
  const Value lines = FieldLines(e, self);
  const Value cargo = Member(e, "cargo");
  self.Line(__LINE__); if (HasSessionTriple(e)) {
    self.Line(__LINE__); if (IsText(Element(cargo, 1))) {
      self.Line(__LINE__); AADD(lines, Split(Element(cargo, 1)));
    }
    self.Line(__LINE__); AADD(lines, Split(Element(cargo, 3)));
  }
  return Joined(lines, ";");
}

Value ErrorText(const Value& e) {
  Activation self("ERRORMESSAGE");
  const Value lines = Value::NewArray({});
  const Value cargo = Member(e, "cargo");
  const bool triple = HasSessionTriple(e);
  const Value cause = triple ? Element(cargo, 1) : cargo;
  if (IsText(cause) && !Condition(EMPTY(cause))) AADD(lines, cause);
  const Value fields = FieldLines(e, self);
  for (Value i = 1; Condition(LessEqual(i, LEN(fields))); i = Add(i, 1)) AADD(lines, Element(fields, i));
  if (triple && IsText(Element(cargo, 3))) AADD(lines, Element(cargo, 3));
  const Value os_code = Member(e, "osCode");
  if (!Condition(EMPTY(os_code))) {
    AADD(lines, Add("Operating system error : ", LTRIM(STR(os_code))));
    AADD(lines, DOSERRORMESSAGE(os_code));
  }
  return Joined(lines, "; ");
}

}  // namespace aging_reset
