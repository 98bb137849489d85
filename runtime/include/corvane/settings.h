// The numbered settings of the runtime.
//
// SET(n) reads setting n; SET(n, value) changes it and returns the earlier
// value. On/off settings take true, false, "ON" or "OFF" and always read
// back as logicals. Settings the runtime acts on:
//   4 date format, 7 default directory of tables, 11 deleted records hidden,
//   17 console output, 18 copy of console output to the copy file,
//   19 name of the copy file, 21 extra output, 23 printer output,
//   32 scoreboard, 40 four-digit years, 41 a number kept for the program.
#ifndef CORVANE_SETTINGS_H_
#define CORVANE_SETTINGS_H_

#include "corvane/export.h"
#include "corvane/value.h"

namespace corvane {

namespace setting {
inline constexpr int kDateFormat = 4;
inline constexpr int kDefaultPath = 7;
inline constexpr int kDeleted = 11;
inline constexpr int kConsole = 17;
inline constexpr int kAlternate = 18;
inline constexpr int kAlternateFile = 19;
inline constexpr int kExtra = 21;
inline constexpr int kPrinter = 23;
inline constexpr int kScoreboard = 32;
inline constexpr int kCentury = 40;
inline constexpr int kOptimize = 41;
}  // namespace setting

CORVANE_EXPORT Value SET(int n);
CORVANE_EXPORT Value SET(int n, const Value& value);
// The third argument says, for the copy file (19), whether to append to it:
// only false empties an existing file; without it (NIL) the file is
// appended to.
CORVANE_EXPORT Value SET(int n, const Value& value, const Value& additive);

}  // namespace corvane

#endif  // CORVANE_SETTINGS_H_
