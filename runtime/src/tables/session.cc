// The data-access session class and its default session.
#include "tables/session.h"

#include <memory>
#include <string>

#include "core/letter_case.h"
#include "corvane/session.h"

namespace corvane {
namespace {

// Keeps the last table-open error where a running program can ask for it. SetSessionError writes
// code and text into one shared session; a program reaches that same object by sending getDefault
// to the class object from DacSession, then reads it with getLastError and getLastMessage.
class Session final : public Object {
 public:
  std::string_view ClassName() const override { return "DacSession"; }
  Value Send(std::string_view method, Args args) override {
    if (SameIgnoringCase(method, "getLastError")) return last_error;
    if (SameIgnoringCase(method, "getLastMessage")) return last_message;
    return Object::Send(method, args);
  }
  Value last_error = 0;
  Value last_message = "";
};

class SessionClass final : public Object {
 public:
  std::string_view ClassName() const override { return "DacSession"; }
  Value Send(std::string_view method, Args args) override;
};

const std::shared_ptr<Session>& DefaultSession() {
  // Built on first use and the same object ever after, so a program that keeps it sees later
  // errors too.
  static const auto session = std::make_shared<Session>();
  return session;
}

Value SessionClass::Send(std::string_view method, Args args) {
  if (SameIgnoringCase(method, "getDefault")) {
    return Value(std::static_pointer_cast<Object>(DefaultSession()));
  }
  // Names not matched here, in any letter case, fall to the base class.
  return Object::Send(method, args);
}

}  // namespace

void SetSessionError(int code, std::string_view message) {
  DefaultSession()->last_error = code;
  // Code 0 empties the text whatever message came with it.
  DefaultSession()->last_message = code == 0 ? std::string_view() : message;
}

Value DBSESSION() { return {}; }

Value DacSession() {
  static const auto class_object = std::make_shared<SessionClass>();
  return Value(std::static_pointer_cast<Object>(class_object));
}

}  // namespace corvane
