// Messages to runtime objects: method calls and member access by name.
//
// Each raises a runtime error (general code 35) when the value is no object,
// and the object itself raises one for a member or method it does not have.
#ifndef CORVANE_OBJECTS_H_
#define CORVANE_OBJECTS_H_

#include <initializer_list>
#include <string_view>

#include "corvane/export.h"
#include "corvane/value.h"

namespace corvane {

// A method call, or with one argument and a member name, an assignment.
CORVANE_EXPORT Value Send(const Value& object, std::string_view message, std::initializer_list<Value> args = {});
CORVANE_EXPORT Value Member(const Value& object, std::string_view member);
CORVANE_EXPORT void SetMember(const Value& object, std::string_view member, const Value& value);

}  // namespace corvane

#endif  // CORVANE_OBJECTS_H_
