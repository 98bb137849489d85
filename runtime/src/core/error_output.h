// Standard error, written so that it never holds a stop back.
//
// Standard error may be a pipe that nobody reads (a stalled logger): a
// plain write would then block the run with its tables open, and a stop
// signal, whose handler lets the write restart, could not end it. Here
// every write first waits for room beside the stop signals' descriptor,
// and whatever is left of a line is given up once a stop is pending, once
// standard error is closed or broken: the stop's rollback matters more
// than a line. The descriptor itself is never changed (it is shared with
// whoever started the process), so no O_NONBLOCK is set on it. Windows,
// which cannot wait for room beside anything, gives a write a short while
// instead (error_output_windows.cc).
#ifndef CORVANE_RUNTIME_ERROR_OUTPUT_H_
#define CORVANE_RUNTIME_ERROR_OUTPUT_H_

#include <string_view>

namespace corvane {

// Waits for room as long as no stop is pending.
void WriteErrorOutput(std::string_view bytes);
// Writes only what there is room for now: for the stop's own line, written
// while the stop is under way.
void WriteErrorOutputWithoutWaiting(std::string_view bytes);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_ERROR_OUTPUT_H_
