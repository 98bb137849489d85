// The numbered settings table.
#include "corvane/settings.h"

#include <array>

#include "core/letter_case.h"
#include "failures/raise.h"
#include "output/console_output.h"
#include "output/settings.h"

namespace corvane {
namespace {

// Valid setting numbers run from 0 to 63; SET raises an argument error for others.
constexpr int kSettingCount = 64;

// Decides both which slots start as false and which ones SET accepts only a logical or ON/OFF for,
// so a setting added here changes in both respects.
bool IsOnOff(int n) {
  switch (n) {
    case setting::kDeleted:
    case setting::kConsole:
    case setting::kAlternate:
    case setting::kExtra:
    case setting::kPrinter:
    case setting::kScoreboard:
    case setting::kCentury:
      return true;
    default:
      return false;
  }
}

// The loop first turns each on/off setting off, so the two that start on must be assigned after
// it. Slots that nothing assigns keep a default-constructed Value.
std::array<Value, kSettingCount> Defaults() {
  std::array<Value, kSettingCount> initial;
  for (int n = 0; n < kSettingCount; ++n) {
    if (IsOnOff(n)) initial[static_cast<std::size_t>(n)] = false;
  }
  initial[setting::kDateFormat] = "mm/dd/yy";
  initial[setting::kDefaultPath] = "";
  initial[setting::kConsole] = true;
  initial[setting::kAlternateFile] = "";
  initial[setting::kScoreboard] = true;
  initial[setting::kOptimize] = 0;
  return initial;
}

// Built on first use, so the defaults are in place however early the first SET comes.
std::array<Value, kSettingCount>& Table() {
  static std::array<Value, kSettingCount> table = Defaults();
  return table;
}

bool InRange(int n) { return n >= 0 && n < kSettingCount; }

// "ON"/"OFF" in any letter case, or a logical; false when the value is neither.
bool ReadOnOff(const Value& value, bool* on) {
  if (value.is_logical()) {
    *on = value.logical();
    return true;
  }
  if (value.is_string()) {
    if (SameIgnoringCase(value.string(), "ON")) return *on = true, true;
    if (SameIgnoringCase(value.string(), "OFF")) return *on = false, true;
  }
  return false;
}

}  // namespace

Value SET(int n) {
  if (!InRange(n)) return RaiseArgument("SET", Value::NewArray({n}));
  return Table()[static_cast<std::size_t>(n)];
}

// The empty third argument is not an explicit false, so naming a copy file this way appends to it.
Value SET(int n, const Value& value) { return SET(n, value, Value()); }

Value SET(int n, const Value& value, const Value& additive) {
  if (!InRange(n)) return RaiseArgument("SET", Value::NewArray({n, value}));
  Value& slot = Table()[static_cast<std::size_t>(n)];
  // Copied before the slot is overwritten, since slot is a reference into the table. Callers can
  // save the result and hand it back later to restore the setting.
  Value previous = slot;
  if (IsOnOff(n)) {
    bool on = false;
    if (!ReadOnOff(value, &on)) return RaiseArgument("SET", Value::NewArray({n, value}));
    // Stored as a logical even when given as text: "on" becomes true, so a later read never yields
    // the word.
    slot = on;
  } else if (n == setting::kAlternateFile) {
    if (!value.is_string()) return RaiseArgument("SET", Value::NewArray({n, value}));
    // Only an explicit false empties the file: a copy file named again, as
    // when a saved name is put back, keeps what was written to it.
    if (!SwitchCopyFile(value.string(), !additive.is_false())) return previous;
    slot = value;
  } else {
    slot = value;
  }
  return previous;
}

bool SettingOn(int n) {
  const Value& value = Table()[static_cast<std::size_t>(n)];
  return value.is_true();
}

void ResetSettings() {
  // The copy file goes first and quietly; the defaults then put its name back to empty, which
  // matches a closed file.
  DiscardCopyFile();
  Table() = Defaults();
}

}  // namespace corvane
