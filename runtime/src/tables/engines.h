// The table engines this runtime has, and which of them are ready.
#ifndef CORVANE_RUNTIME_ENGINES_H_
#define CORVANE_RUNTIME_ENGINES_H_

#include <string>
#include <string_view>

namespace corvane {

// The engine a table is opened through when the program names none.
inline constexpr std::string_view kDefaultEngine = "DBFNTX";

// True when the engine has been loaded or built.
bool EngineReady(std::string_view name);
// True when the engine reads and writes dBASE tables.
bool EngineOpensTables(std::string_view name);
// Makes the named engine unavailable to DBELOAD, as if this runtime lacked it.
void WithholdEngine(std::string_view name);
// Forgets every loaded and built engine and every withheld one.
void ResetEngines();

}  // namespace corvane

#endif  // CORVANE_RUNTIME_ENGINES_H_
