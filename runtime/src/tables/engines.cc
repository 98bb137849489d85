// Loading and building table engines.
#include "tables/engines.h"

#include <algorithm>
#include <set>

#include "core/letter_case.h"
#include "corvane/engines.h"

namespace corvane {
namespace {

// DBFDBE reads and writes dBASE tables; NTXDBE maintains their indexes,
// which this program never opens; DELDBE and SDFDBE are the delimited and
// fixed-width text engines. DBFNTX is built from the first two.
constexpr std::string_view kLoadable[] = {"DBFDBE", "NTXDBE", "DELDBE", "SDFDBE"};
struct Compound {
  std::string_view name, first, second;
};
constexpr Compound kBuildable[] = {{"DBFNTX", "DBFDBE", "NTXDBE"}};

std::set<std::string, std::less<>>& Ready() {
  static std::set<std::string, std::less<>> ready;
  return ready;
}

std::set<std::string, std::less<>>& Withheld() {
  static std::set<std::string, std::less<>> withheld;
  return withheld;
}

}  // namespace

bool EngineReady(std::string_view name) { return Ready().count(UpperCase(name)) > 0; }

bool EngineOpensTables(std::string_view name) {
  const std::string key = UpperCase(name);
  return key == "DBFDBE" || key == "DBFNTX";
}

void WithholdEngine(std::string_view name) { Withheld().insert(UpperCase(name)); }

void ResetEngines() {
  Ready().clear();
  Withheld().clear();
}

Value DBELOAD(const Value& name, const Value&) {
  if (!name.is_string()) return false;
  const std::string key = UpperCase(name.string());
  const bool known = std::find(std::begin(kLoadable), std::end(kLoadable), key) != std::end(kLoadable);
  if (!known || Withheld().count(key) > 0) return false;
  Ready().insert(key);
  return true;
}

Value DBEBUILD(const Value& name, const Value& first, const Value& second) {
  if (!name.is_string() || !first.is_string() || !second.is_string()) return false;
  const std::string key = UpperCase(name.string());
  for (const Compound& compound : kBuildable) {
    if (compound.name == key && compound.first == UpperCase(first.string()) &&
        compound.second == UpperCase(second.string()) && EngineReady(compound.first) && EngineReady(compound.second) &&
        Withheld().count(key) == 0) {
      Ready().insert(key);
      return true;
    }
  }
  return false;
}

}  // namespace corvane
