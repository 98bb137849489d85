// Error codes: the kind of a failure (genCode), its detail within the
// subsystem that raised it (subCode), the platform's code for the
// operating-system error behind it (osCode), and how grave it is (severity).
//
// Every failing runtime operation uses exactly one general code.
#ifndef CORVANE_ERROR_CODES_H_
#define CORVANE_ERROR_CODES_H_

namespace corvane {

namespace gen {

inline constexpr int kNumericOverflow = 11;
inline constexpr int kZeroDivide = 12;    // division or remainder by zero
inline constexpr int kOpen = 21;          // a table cannot be opened
inline constexpr int kTypeMismatch = 22;  // an operator met operands it cannot combine
inline constexpr int kUnknownField = 23;  // the table has no field of that name
inline constexpr int kDataWidth = 24;     // a value does not fit its field
inline constexpr int kRead = 25;          // a table could not be read
inline constexpr int kWrite = 26;         // pending changes could not be written
inline constexpr int kCommit = 27;        // changes could not be made durable
inline constexpr int kClose = 28;         // a table could not be closed
inline constexpr int kLock = 29;          // a lock is held by another process
inline constexpr int kDataType = 30;      // a value of the wrong type for a field
inline constexpr int kNoTable = 31;       // the work area holds no table
inline constexpr int kUnknownAlias = 32;  // no work area has that alias
inline constexpr int kCorruptData = 33;   // a field holds text that is not a value of its type
inline constexpr int kBound = 34;         // an array index out of range
inline constexpr int kNoMember = 35;      // an object has no such member or method
inline constexpr int kArgument = 36;      // a runtime function got an argument it cannot use
inline constexpr int kCreate = 37;        // a file cannot be created
inline constexpr int kMemory = 38;        // memory ran out
// Raised by no operation of this runtime, but part of the contract programs
// are written against: an open refused because the file is shared, and an
// error whose default is to go on without the resource.
inline constexpr int kSharedOpen = 71;
inline constexpr int kDefaultable = 78;
}  // namespace gen

// Sub-codes, as the subsystem that raises the error numbers them.
namespace sub {
inline constexpr int kEngineUnavailable = 1000;  // DBUSEAREA through an engine not loaded
inline constexpr int kOpenError = 1001;          // a table cannot be opened
inline constexpr int kUnknownAlias = 1002;       // DBCMD: no work area has the alias
inline constexpr int kOutputWrite = 1002;        // TERM: console output could not be written
inline constexpr int kUnknownField = 1003;       // the table has no such field
inline constexpr int kCopyFileCreate = 1003;     // TERM: the copy file cannot be created
inline constexpr int kCopyFileClose = 1004;      // TERM: the copy file cannot be flushed and closed
inline constexpr int kNoMemory = 1005;           // BASE: an allocation failed
inline constexpr int kReadError = 1010;
inline constexpr int kWriteError = 1011;  // a write, commit or close of a table
inline constexpr int kCorruption = 1012;
inline constexpr int kDataType = 1020;
inline constexpr int kDataWidth = 1021;
inline constexpr int kNoTable = 1030;  // the selected work area holds no table
inline constexpr int kArrayAccess = 1132;
inline constexpr int kArrayAssign = 1133;
inline constexpr int kZeroDivisor = 1340;
inline constexpr int kSyntax = 1449;  // text that cannot be evaluated
}  // namespace sub

// Platform codes for osCode; their texts come from DOSERRORMESSAGE.
namespace oscode {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kNotEnoughMemory = 8;
inline constexpr int kInvalidData = 13;           // a table that fails for its data, not the system
inline constexpr int kDeviceNotFunctioning = 31;  // an errno without a code of its own
inline constexpr int kSharingViolation = 32;      // the file is in use by another process
inline constexpr int kLockViolation = 33;         // a portion of the file is locked by another process
inline constexpr int kInvalidParameter = 87;
}  // namespace oscode

// Severities, from the least grave: the messages call a failure up to
// kWarning a warning, anything graver an error.
namespace severity {
inline constexpr int kWarning = 1;
inline constexpr int kError = 2;  // every error this runtime raises
inline constexpr int kCatastrophic = 3;
}  // namespace severity

}  // namespace corvane

#endif  // CORVANE_ERROR_CODES_H_
