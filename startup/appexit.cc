// APPEXIT: the exit procedure, which ends every work area still open.
//
// Each area is committed and closed; an area whose commit or close fails is
// rolled back and closed. While it works, a break block stands in for the
// error block, so a failing area shows nothing and stops nothing.
#include "corvane/callstack.h"
#include "corvane/error_block.h"
#include "corvane/functions.h"
#include "corvane/operators.h"
#include "corvane/work_area.h"
#include "startup/appexit.h"

namespace aging_reset {

using namespace corvane;

void InitAppexitModule() {}

Value APPEXIT(Args) {
  Activation self("APPEXIT");
  self.Line(__LINE__); Value saved_block = ERRORBLOCK(NewBlock("{|e| Break(e)}", "(B)APPEXIT@0000", [](Args e) -> Value {
    BREAK(Arg(e, 0));
  }));
  self.Line(__LINE__); Value areas = WORKSPACELIST();
  for (Value i = 1; Condition(LessEqual(i, LEN(areas))); i = Add(i, 1)) {
    const Value area = Element(areas, i);
    ProtectedSection(
        [&] {
          self.Line(__LINE__); InArea(area, DBCOMMIT);
          self.Line(__LINE__); InArea(area, DBCLOSEAREA);
        },
        [&](const Value&) {
          self.Line(__LINE__); InArea(area, DBRROLLBACK);
          self.Line(__LINE__); InArea(area, DBCLOSEAREA);
        });
  }
  self.Line(__LINE__); ERRORBLOCK(saved_block);
  return {};
}

}  // namespace aging_reset
