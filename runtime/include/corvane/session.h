// The data-access session: the last error of the table services.
//
// No session is bound to the program's thread, so DBSESSION() is NIL; the
// class object DacSession() answers getDefault with the default session,
// which answers getLastError (0 when the last table operation succeeded) and
// getLastMessage.
#ifndef CORVANE_SESSION_H_
#define CORVANE_SESSION_H_

#include "corvane/export.h"
#include "corvane/value.h"

namespace corvane {

CORVANE_EXPORT Value DBSESSION();
CORVANE_EXPORT Value DacSession();

}  // namespace corvane

#endif  // CORVANE_SESSION_H_
