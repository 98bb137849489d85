// Building the Status values the engine returns.
//
// Every failure carries a message that names the file (and the field and
// record where known) and, for OS failures, the errno and its text. Raw
// field bytes quoted in a message are escaped so NULs and control bytes stay
// visible and harmless.
#ifndef CORVANE_RUNTIME_DBF_ERROR_H_
#define CORVANE_RUNTIME_DBF_ERROR_H_

#include <string>
#include <string_view>

#include "dbf/table.h"

namespace corvane::dbf {

// `message` is the whole sentence; a non-zero errno adds ": <strerror>".
Status MakeError(Status::Code code, int sys_errno, std::string message);

// `bytes` in double quotes, with anything outside printable ASCII as \xNN.
std::string Quoted(std::string_view bytes);

}  // namespace corvane::dbf

#endif  // CORVANE_RUNTIME_DBF_ERROR_H_
