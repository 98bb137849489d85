// General error codes: the kind of a failure, as an error record's genCode.
//
// 11 and 12 are settled silently by the standard handler; the others are
// shown to the user. Every failing runtime operation uses exactly one of them.
#ifndef CORVANE_ERROR_CODES_H_
#define CORVANE_ERROR_CODES_H_

namespace corvane::gen {

inline constexpr int kNumericOverflow = 11;
inline constexpr int kZeroDivide = 12;       // division or remainder by zero
inline constexpr int kOpen = 21;             // a table cannot be opened
inline constexpr int kTypeMismatch = 22;     // an operator met operands it cannot combine
inline constexpr int kUnknownField = 23;     // the table has no field of that name
inline constexpr int kDataWidth = 24;        // a value does not fit its field
inline constexpr int kRead = 25;             // a table could not be read
inline constexpr int kWrite = 26;            // pending changes could not be written
inline constexpr int kCommit = 27;           // changes could not be made durable
inline constexpr int kClose = 28;            // a table could not be closed
inline constexpr int kLock = 29;             // a lock is held by another process
inline constexpr int kDataType = 30;         // a value of the wrong type for a field
inline constexpr int kNoTable = 31;          // the work area holds no table
inline constexpr int kUnknownAlias = 32;     // no work area has that alias
inline constexpr int kCorruptData = 33;      // a field holds text that is not a value of its type
inline constexpr int kBound = 34;            // an array index out of range
inline constexpr int kNoMember = 35;         // an object has no such member or method
inline constexpr int kArgument = 36;         // a runtime function got an argument it cannot use
inline constexpr int kCreate = 37;           // a file cannot be created

}  // namespace corvane::gen

#endif  // CORVANE_ERROR_CODES_H_
