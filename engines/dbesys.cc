// DBESYS: loads the table engines and builds the compound engine.
//
// A failure to load or build an engine is shown in an alert and the set-up
// goes on with the next one: nothing here stops the program.
#include "corvane/callstack.h"
#include "corvane/dialogs.h"
#include "corvane/engines.h"
#include "corvane/functions.h"
#include "corvane/operators.h"
#include "corvane/settings.h"
#include "engines/dbesys.h"

namespace aging_reset {

using namespace corvane;

void InitDbesysModule() {}

Value DBESYS(Args) {
  Activation self("DBESYS");
  self.Line(__LINE__); const Value engines = Value::NewArray({
      Value::NewArray({"DBFDBE", true}),
      Value::NewArray({"NTXDBE", true}),
      Value::NewArray({"DELDBE", false}),
      Value::NewArray({"SDFDBE", false}),
  });
  self.Line(__LINE__); const Value compounds = Value::NewArray({Value::NewArray({"DBFNTX", 1, 2})});

  self.Line(__LINE__); SET(setting::kOptimize, 2);
  self.Line(__LINE__); if (Condition(SET(setting::kCentury))) {
    self.Line(__LINE__); SET(setting::kDateFormat, "mm/dd/yyyy");
  } else {
    self.Line(__LINE__); SET(setting::kDateFormat, "mm/dd/yy");
  }

  for (Value i = 1; Condition(LessEqual(i, LEN(engines))); i = Add(i, 1)) {
    const Value row = Element(engines, i);
    self.Line(__LINE__); if (!Condition(DBELOAD(Element(row, 1), Element(row, 2)))) {
      self.Line(__LINE__); ALERT(Add(Element(row, 1), " database engine not loaded"), Value::NewArray({"OK"}));
    }
  }
  for (Value i = 1; Condition(LessEqual(i, LEN(compounds))); i = Add(i, 1)) {
    const Value row = Element(compounds, i);
    const Value first = Element(Element(engines, Element(row, 2)), 1);
    const Value second = Element(Element(engines, Element(row, 3)), 1);
    self.Line(__LINE__); if (!Condition(DBEBUILD(Element(row, 1), first, second))) {
      self.Line(__LINE__); ALERT(Add(Element(row, 1), " database engine could not be created"), Value::NewArray({"OK"}));
    }
  }
  return {};
}

}  // namespace aging_reset
