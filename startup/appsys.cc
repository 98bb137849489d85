// APPSYS: opens the console window that suits the application type and
// makes it the application window.
#include "corvane/application.h"
#include "corvane/callstack.h"
#include "corvane/environment.h"
#include "corvane/objects.h"
#include "corvane/operators.h"
#include "startup/appsys.h"

namespace aging_reset {

using namespace corvane;

// APPSYS asks for the application type and builds the matching console: a window centred on the
// desktop for the graphical type, a plain console for the two text types. The object is given its
// attributes, then created, and handed to SETAPPWINDOW last. With another type nothing is opened.
void InitAppsysModule() {}

Value APPSYS(Args) {
  Activation self("APPSYS");
  self.Line(__LINE__); const Value type = APPTYPE();
  self.Line(__LINE__); if (Condition(Equal(type, apptype::kGraphicalConsole))) {
    // On a desktop of 1920 x 1080 the position becomes (1920 - 640) / 2 = 640 and (1080 - 400) / 2
    // = 340.
    self.Line(__LINE__); const Value size = Send(APPDESKTOP(), "currentSize");
    // 640 x 400 pixels: 80 columns of 8 pixels, 25 rows of 16.
    self.Line(__LINE__); const Value position = Value::NewArray({Divide(Subtract(Element(size, 1), 640.0), 2),
                                                                 Divide(Subtract(Element(size, 2), 400.0), 2)});
    self.Line(__LINE__); const Value window = Send(QDWCRT(), "New", {Value(), Value(), position, 25, 80});
    // The 640 x 400 used for centring is this cell size times 80 columns and 25 rows, so change
    // them together.
    self.Line(__LINE__); SetMember(window, "FontWidth", 8);
    self.Line(__LINE__); SetMember(window, "FontHeight", 16);
    self.Line(__LINE__); SetMember(window, "title", APPNAME());
    self.Line(__LINE__); SetMember(window, "FontName", "Fenmar Crt");
    self.Line(__LINE__); Send(window, "Create");
    self.Line(__LINE__); Send(window, "PresSpace");
    self.Line(__LINE__); SETAPPWINDOW(window);
  } else if (Condition(Equal(type, apptype::kTextConsole)) || Condition(Equal(type, apptype::kOtherTextConsole))) {
    self.Line(__LINE__); const Value console = Send(ROOTCRT(), "New");
    self.Line(__LINE__); SetMember(console, "CreateBuffer", true);
    self.Line(__LINE__); Send(console, "Create");
    self.Line(__LINE__); SETAPPWINDOW(console);
  }
  return {};
}

}  // namespace aging_reset
