// Functions found by name: first the procedures the program registered,
// then the runtime's own functions that a program may call by their name.
#include "library/registry.h"

#include <map>
#include <string>

#include "core/letter_case.h"
#include "corvane/application.h"
#include "corvane/callstack.h"
#include "corvane/environment.h"
#include "corvane/error_block.h"
#include "corvane/session.h"
#include "corvane/work_area.h"

namespace corvane {
namespace {

struct Entry {
  Procedure procedure;
  int parameter_count;
};

// Built on first use, so that a registration made while other static objects are still being
// initialized finds a finished map.
std::map<std::string, Entry, std::less<>>& Procedures() {
  static std::map<std::string, Entry, std::less<>> procedures;
  return procedures;
}

// Names in the table must be in upper case: they are compared exactly with a key that FindFunction
// has already converted, so an entry in lower case would never be found.
struct RuntimeFunctionEntry {
  std::string_view name;
  Procedure function;
};

// The runtime's own functions as they can be found by name.
constexpr RuntimeFunctionEntry kRuntimeFunctions[] = {
    {"APPDESKTOP", [](Args) { return APPDESKTOP(); }},
    {"APPNAME", [](Args a) { return APPNAME(Arg(a, 0)); }},
    {"APPTYPE", [](Args) { return APPTYPE(); }},
    {"DACSESSION", [](Args) { return DacSession(); }},
    {"DATE", [](Args) { return DATE(); }},
    {"DBCLOSEAREA", [](Args) { return DBCLOSEAREA(); }},
    {"DBCOMMIT", [](Args) { return DBCOMMIT(); }},
    {"DBCOMMITALL", [](Args) { return DBCOMMITALL(); }},
    {"DBGOTOP", [](Args) { return DBGOTOP(); }},
    {"DBRROLLBACK", [](Args) { return DBRROLLBACK(); }},
    {"DBSESSION", [](Args) { return DBSESSION(); }},
    {"DBSKIP", [](Args a) { return DBSKIP(a.empty() ? Value(1) : a[0]); }},
    {"EOF", [](Args) { return EOF_(); }},
    {"ERRORBLOCK", [](Args a) { return a.empty() ? ERRORBLOCK() : ERRORBLOCK(a[0]); }},
    {"OS", [](Args) { return OS(); }},
    {"PROCLINE", [](Args a) { return PROCLINE(Arg(a, 0)); }},
    {"PROCNAME", [](Args a) { return PROCNAME(Arg(a, 0)); }},
    {"QDWCRT", [](Args) { return QDWCRT(); }},
    {"ROOTCRT", [](Args) { return ROOTCRT(); }},
    {"SETAPPWINDOW", [](Args a) { return a.empty() ? SETAPPWINDOW() : SETAPPWINDOW(a[0]); }},
    {"TIME", [](Args) { return TIME(); }},
    {"VERSION", [](Args a) { return VERSION(Arg(a, 0)); }},
    {"WORKSPACELIST", [](Args) { return WORKSPACELIST(); }},
};

// Expects the key in upper case and walks the table from the start; nullptr means there is no such
// function.
Procedure RuntimeFunction(std::string_view key) {
  for (const RuntimeFunctionEntry& entry : kRuntimeFunctions) {
    if (entry.name == key) return entry.function;
  }
  return nullptr;
}

}  // namespace

// The upper-case key makes lookups independent of letter case. Registering a name again replaces
// the earlier procedure.
void RegisterProcedure(std::string_view name, Procedure procedure, int parameter_count) {
  Procedures()[UpperCase(name)] = {procedure, parameter_count};
}

// The program's procedures are asked first, so one registered as "Date" hides the runtime's DATE
// until ClearProcedures. Both lookups use the same converted key.
Procedure FindFunction(std::string_view name) {
  const std::string key = UpperCase(name);
  if (auto it = Procedures().find(key); it != Procedures().end()) return it->second.procedure;
  return RuntimeFunction(key);
}

// Forgets the registered procedures only; the runtime's own table is constant and stays callable.
void ClearProcedures() { Procedures().clear(); }

}  // namespace corvane
