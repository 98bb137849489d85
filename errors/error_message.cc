// ERRORMESSAGE: the text of an error record for the error dialog. A headline
// with the kind (by the severity), subsystem and sub-code, a line for each
// further attribute that has something to say, and the texts of a session
// triple in the cargo, wrapped to 50 characters.
#include "corvane/callstack.h"
#include "corvane/error_codes.h"
#include "corvane/functions.h"
#include "corvane/objects.h"
#include "corvane/operators.h"
#include "errors/error_handling.h"
#include "errors/errorsys.h"

namespace aging_reset {

using namespace corvane;

namespace {

// How the texts of a session triple are laid out in the message.
using CargoText = Value (*)(const Value& text);

Value Split(const Value& text) {
  const Value args[] = {text, 50};
  return LINESPLIT(args);
}

Value AsItIs(const Value& text) { return text; }

Value MessageText(const Value& e, CargoText cargo_text) {
  Activation self("ERRORMESSAGE");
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
  self.Line(__LINE__); if (Condition(ExactlyEqual(VALTYPE(Member(e, "description")), "C"))) {
    self.Line(__LINE__); text = Add(text, Add(";Description : ", Member(e, "description")));
  }
  self.Line(__LINE__); if (!Condition(EMPTY(Member(e, "fileName")))) {
    self.Line(__LINE__); text = Add(text, Add(";File : ", Member(e, "fileName")));
  }
  self.Line(__LINE__); if (!Condition(EMPTY(Member(e, "operation")))) {
    self.Line(__LINE__); text = Add(text, Add(";Operation : ", Member(e, "operation")));
  }
  self.Line(__LINE__); text = Add(text, Add(";Thread ID : ", LTRIM(STR(Member(e, "thread")))));
  const Value cargo = Member(e, "cargo");
  self.Line(__LINE__); if (Condition(ExactlyEqual(VALTYPE(cargo), "A")) && Condition(Equal(LEN(cargo), 3))) {
    self.Line(__LINE__); if (Condition(ExactlyEqual(VALTYPE(Element(cargo, 1)), "C"))) {
      self.Line(__LINE__); text = Add(text, Add(";", cargo_text(Element(cargo, 1))));
    }
    self.Line(__LINE__); text = Add(text, Add(";", cargo_text(Element(cargo, 3))));
  }
  return text;
}

}  // namespace

Value ERRORMESSAGE(Args args) { return MessageText(Arg(args, 0), Split); }

Value UnwrappedMessage(const Value& e) { return MessageText(e, AsItIs); }

}  // namespace aging_reset
