// The program's name, the clock, the version and the operating system's
// error texts; the operating system's name and the current directory are
// each system's own (environment_posix.cc, environment_windows.cc).
#include "library/environment.h"

#include <ctime>

#include "core/process_state.h"
#include "corvane/environment.h"
#include "corvane/version.h"
#include "failures/platform_codes.h"
#include "failures/raise.h"

namespace corvane {
namespace {

// A function-local static, built on first use, so that the setter and every function that reads a
// text share one set.
EnvironmentTexts& Texts() {
  static EnvironmentTexts texts;
  return texts;
}

std::tm Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

// The whole set is replaced, not merged: a field left empty brings the real text back, and a
// default-constructed set brings back all of them.
void SetEnvironmentTexts(EnvironmentTexts texts) { Texts() = std::move(texts); }

Value APPNAME(const Value& full) {
  const std::string name = Texts().full_name.value_or(ProgramFullName());
  if (full.is_true()) return name;
  // Both separators count on every system, and a replaced name is cut too: "C:\bin/tool" gives
  // "tool", a name without a separator stays whole.
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

Value DATE() {
  if (Texts().date) return *Texts().date;
  const std::tm now = Now();
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become January 2024.
  return Date::FromYmd(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
}

Value TIME() {
  if (Texts().time) return *Texts().time;
  const std::tm now = Now();
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &now);
  return text;
}

Value VERSION(const Value& part) {
  const uint32_t version = corvane_runtime_version();
  // The version is packed a byte to each part, highest first: 0x02050700 gives "7" for part 3 and
  // "2.5" for any other argument.
  if (part.is_number() && part.number() == 3) {
    return Texts().revision.value_or(std::to_string(version >> 8 & 0xFF));
  }
  return Texts().version.value_or(std::to_string(version >> 24) + "." + std::to_string(version >> 16 & 0xFF));
}

Value OS() {
  if (Texts().os) return *Texts().os;
  return SystemName();
}

Value DOSERRORMESSAGE(const Value& code) {
  if (!code.is_number()) return RaiseArgument("DOSERRORMESSAGE", Value::NewArray({code}));
  return Value(PlatformText(static_cast<int>(code.number())));
}

Value FULLPATH(const Value& name) {
  if (!name.is_string()) return RaiseArgument("FULLPATH", Value::NewArray({name}));
  return FullPathOf(name.string());
}

}  // namespace corvane
