// MAIN: the aging reset job on table VIDF06.
//
// Opens the table for exclusive use in the data directory, sets a negative
// UNITS to 0 and the five aging columns to 0 in every record not marked
// deleted, commits and closes. Every failure goes to the error block.
#include "aging/main.h"
#include "corvane/callstack.h"
#include "corvane/field_ref.h"
#include "corvane/operators.h"
#include "corvane/screen.h"
#include "corvane/settings.h"
#include "corvane/work_area.h"

namespace aging_reset {
namespace {

using namespace corvane;

const AreaRef kVidf06("VIDF06");
const FieldRef kUnits("VIDF06", "UNITS");
const FieldRef kCurrent("VIDF06", "CURRENT");
const FieldRef kThirty("VIDF06", "THIRTY");
const FieldRef kSixty("VIDF06", "SIXTY");
const FieldRef kNinety("VIDF06", "NINETY");
const FieldRef kOneTwent("VIDF06", "ONE_TWENT");
}  // namespace

Value main_data_directory;
Value main_table_name;

void InitMainModule() {
  main_data_directory = "C:\\Quor\\Data";
  main_table_name = "VIDF06";
}

Value MAIN(Args) {
  Activation self("MAIN");
  self.Line(__LINE__); SET(setting::kScoreboard, "OFF");
  self.Line(__LINE__); if (Condition(SET(setting::kCentury))) {
    self.Line(__LINE__); SET(setting::kDateFormat, "dd/mm/yyyy");
  } else {
    self.Line(__LINE__); SET(setting::kDateFormat, "dd/mm/yy");
  }
  self.Line(__LINE__); SET(setting::kCentury, "ON");
  self.Line(__LINE__); SET(setting::kDeleted, "ON");
  self.Line(__LINE__); SETCURSOR(0);
  self.Line(__LINE__); SET(setting::kDefaultPath, main_data_directory);

  self.Line(__LINE__); DBUSEAREA(true, {}, main_table_name, {}, false, false);
  self.Line(__LINE__); DBGOTOP();
  self.Line(__LINE__); while (!Condition(kVidf06.Eval(EOF_))) {
    self.Line(__LINE__); if (Condition(Less(kUnits.Get(), 0))) {
      self.Line(__LINE__); kUnits.Put(0);
    }
    self.Line(__LINE__); kCurrent.Put(0);
    self.Line(__LINE__); kThirty.Put(0);
    self.Line(__LINE__); kSixty.Put(0);
    self.Line(__LINE__); kNinety.Put(0);
    self.Line(__LINE__); kOneTwent.Put(0);
    self.Line(__LINE__); kVidf06.Eval([] { return DBSKIP(); });
  }
  self.Line(__LINE__); DBCOMMITALL();
  self.Line(__LINE__); kVidf06.Eval(DBCLOSEAREA);
  return {};
}

}  // namespace aging_reset
