// The process and its environment: sessions, objects by message, texts of
// the environment.
#ifndef CORVANE_PROCESS_H_
#define CORVANE_PROCESS_H_

#include <initializer_list>
#include <string_view>

#include "corvane/value.h"

namespace corvane {

// Sends a message to an object: a method call, or with one argument and a
// member name, an assignment. Raises an error for a value that is no object.
Value Send(const Value& object, std::string_view message, std::initializer_list<Value> args = {});
// Reads a member of an object.
Value Member(const Value& object, std::string_view member);
// Assigns a member of an object.
void SetMember(const Value& object, std::string_view member, const Value& value);

// The data-access session bound to this thread: none, so NIL.
Value DBSESSION();
// The class object of the data-access sessions; it answers getDefault.
Value DacSession();

// The system's text for a platform error code.
Value DOSERRORMESSAGE(const Value& code);

// True when the program or the runtime has a function of that name.
Value ISFUNCTION(const Value& name, const Value& kinds = {});
// Evaluates an expression given as text: a call "NAME()" of a function found
// by name. Anything else is a syntax error.
Value EvalText(const Value& text);

}  // namespace corvane

#endif  // CORVANE_PROCESS_H_
