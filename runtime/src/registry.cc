// The table of functions by name, and expressions given as text.
#include "registry.h"

#include <cctype>
#include <map>
#include <string>

#include "corvane/callstack.h"
#include "corvane/error.h"
#include "corvane/error_codes.h"
#include "corvane/functions.h"
#include "corvane/process.h"
#include "corvane/workarea.h"
#include "letter_case.h"
#include "raise.h"

namespace corvane {
namespace {

struct Entry {
  Procedure procedure;
  int parameter_count;
};

// Keys are upper case, put in that form by RegisterProcedure and looked up the same way by
// FindFunction. The map is made on first use, so registration works even during static
// initialization.
std::map<std::string, Entry, std::less<>>& Procedures() {
  static std::map<std::string, Entry, std::less<>> procedures;
  return procedures;
}

// A missing argument reads as an empty Value, so the table's functions can be called with fewer
// arguments than they take.
Value Arg(Args args, std::size_t i) { return i < args.size() ? args[i] : Value(); }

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

// Compares exactly, so the key must already be upper case and the names in the table must be
// written that way too.
Procedure RuntimeFunction(std::string_view key) {
  for (const RuntimeFunctionEntry& entry : kRuntimeFunctions) {
    if (entry.name == key) return entry.function;
  }
  return nullptr;
}

}  // namespace

// Registering a name again, in whatever letter case, replaces the earlier procedure.
void RegisterProcedure(std::string_view name, Procedure procedure, int parameter_count) {
  Procedures()[UpperCase(name)] = {procedure, parameter_count};
}

// Registered procedures are searched first, so one named DATE hides the runtime's own DATE. The
// result is nullptr when neither table has the name.
Procedure FindFunction(std::string_view name) {
  const std::string key = UpperCase(name);
  if (auto it = Procedures().find(key); it != Procedures().end()) return it->second.procedure;
  return RuntimeFunction(key);
}

// Forgets the registered procedures only; the runtime's own functions can still be found.
void ClearProcedures() { Procedures().clear(); }

// True for registered procedures and runtime functions alike. A name that is not a string gives
// false without an error, and the second argument is ignored.
Value ISFUNCTION(const Value& name, const Value&) {
  return name.is_string() && FindFunction(name.string()) != nullptr;
}

// Only a call of a function by name without arguments is understood: the
// text may one day come from outside, and nothing else may run from it.
Value EvalText(const Value& text) {
  if (text.is_string()) {
    std::string_view expression = text.string();
    while (!expression.empty() && expression.front() == ' ') expression.remove_prefix(1);
    while (!expression.empty() && expression.back() == ' ') expression.remove_suffix(1);
    // The size test leaves at least one character before the parentheses. For " Date() " the
    // trimmed text is "Date()" and the name is "Date".
    if (expression.size() > 2 && expression.substr(expression.size() - 2) == "()") {
      const std::string_view name = expression.substr(0, expression.size() - 2);
      // A name holds letters, digits and underscores and does not begin with a digit, so "A+B()"
      // and "1A()" are refused before any lookup.
      bool identifier = !name.empty() && !std::isdigit(static_cast<unsigned char>(name.front()));
      for (char c : name) identifier = identifier && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
      if (identifier) {
        // An unknown name does not return here but falls through to the same error as malformed
        // text.
        if (Procedure function = FindFunction(name)) return function({});
      }
    }
  }
  auto error = NewError(gen::kArgument, 1449, "BASE", "&", "Syntax error: only a call of a function by name can be evaluated");
  error->args = Value::NewArray({text});
  // Lets the error block supply a value, which then becomes the result of the evaluation; when it
  // takes the default, the result is NIL.
  error->canSubstitute = true;
  return RaiseForValue(error);
}

}  // namespace corvane
