// The default data-access session: the last error of the table services.
#ifndef CORVANE_RUNTIME_SESSION_H_
#define CORVANE_RUNTIME_SESSION_H_

#include <string_view>

namespace corvane {

// Records a failure of a table operation; code 0 clears the last error.
void SetSessionError(int code, std::string_view message);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_SESSION_H_
