// The application type, the application window, the desktop and the two
// console window classes.
#include "application.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "console_output.h"
#include "corvane/application.h"
#include "corvane/error_codes.h"
#include "corvane/objects.h"
#include "letter_case.h"
#include "process_state.h"
#include "raise.h"

namespace corvane {
namespace {

// Stands until DecideApplicationType or SetApplicationType runs; with this value ProcessConsole
// opens no terminal.
int application_type = apptype::kNoConsole;
// Filled by ProcessConsole and emptied by CloseProcessConsole. The screen writer dereferences it
// without a check, so the writer has to be removed before the pointer is reset.
std::unique_ptr<console::TextConsole> text_console;
Value application_window;

// A window class: its class object answers New with a new window.
class WindowClass final : public Object {
 public:
  using Factory = Value (*)(Args);
  // The name is kept as a view, so its characters must outlive the class object; both callers pass
  // string literals.
  WindowClass(std::string_view name, Factory factory) : name_(name), factory_(factory) {}
  std::string_view ClassName() const override { return name_; }
  Value Send(std::string_view method, Args args) override {
    if (SameIgnoringCase(method, "New")) return factory_(args);
    return Object::Send(method, args);
  }

 private:
  std::string_view name_;
  Factory factory_;
};

// The root console of a text-mode program: the process's terminal.
class RootConsole final : public Object {
 public:
  std::string_view ClassName() const override { return "ROOTCRT"; }
  Value Get(std::string_view member) override {
    if (SameIgnoringCase(member, "CreateBuffer")) return create_buffer_;
    return Object::Get(member);
  }
  void Set(std::string_view member, const Value& value) override {
    if (SameIgnoringCase(member, "CreateBuffer")) {
      create_buffer_ = value;
      return;
    }
    Object::Set(member, value);
  }
  Value Send(std::string_view method, Args args) override {
    if (SameIgnoringCase(method, "Create")) {
      // The call opens the terminal if it is not open yet. This object keeps nothing of it, so
      // several root consoles share the one terminal. A null result also covers an application
      // type other than the text console, which raises the same error.
      if (!ProcessConsole()) {
        auto error = NewError(gen::kCreate, 1, "TERM", "Create", "No terminal for the text console");
        error->canDefault = true;
        return RaiseForValue(error);
      }
      return Value();
    }
    return Object::Send(method, args);
  }

 private:
  Value create_buffer_ = false;
};

// The graphical console window. Its members are kept; it can only be
// created where a window system has been made available to the runtime.
class GraphicalConsole final : public Object {
 public:
  explicit GraphicalConsole(Args args) : position_(Arg(args, 2)) {}
  std::string_view ClassName() const override { return "QDWCRT"; }
  Value Get(std::string_view member) override {
    // Find gives Get and Set one list of kept members; a name outside it goes on to Object.
    if (Value* slot = Find(member)) return *slot;
    return Object::Get(member);
  }
  void Set(std::string_view member, const Value& value) override {
    if (Value* slot = Find(member)) {
      *slot = value;
      return;
    }
    Object::Set(member, value);
  }
  Value Send(std::string_view method, Args args) override {
    if (SameIgnoringCase(method, "Create")) {
      auto error = NewError(gen::kCreate, 2, "CRT", "Create", "No window system for the graphical console");
      error->canDefault = true;
      return RaiseForValue(error);
    }
    if (SameIgnoringCase(method, "PresSpace")) return Value();
    return Object::Send(method, args);
  }

 private:
  Value* Find(std::string_view member) {
    if (SameIgnoringCase(member, "FontWidth")) return &font_width_;
    if (SameIgnoringCase(member, "FontHeight")) return &font_height_;
    if (SameIgnoringCase(member, "title")) return &title_;
    if (SameIgnoringCase(member, "FontName")) return &font_name_;
    return nullptr;
  }
  Value position_;
  Value font_width_ = 8;
  Value font_height_ = 16;
  Value title_ = "";
  Value font_name_ = "";
};

class Desktop final : public Object {
 public:
  std::string_view ClassName() const override { return "Desktop"; }
  Value Send(std::string_view method, Args args) override {
    // No window system: a desktop of the text console's classic size.
    if (SameIgnoringCase(method, "currentSize")) return Value::NewArray({640, 400});
    return Object::Send(method, args);
  }
};

Value NewRootConsole(Args) { return Value(std::static_pointer_cast<Object>(std::make_shared<RootConsole>())); }
Value NewGraphicalConsole(Args args) {
  return Value(std::static_pointer_cast<Object>(std::make_shared<GraphicalConsole>(args)));
}

}  // namespace

// The value "none" is settled before the streams are looked at. "graphical" only adds a warning
// and then goes through the same terminal test as an unset or unknown value, so "graphical" with
// output sent to a file still ends as kNoConsole.
void DecideApplicationType() {
  const char* asked = std::getenv("CORVANE_CONSOLE");
  // getenv returns a null pointer for an unset variable, and a std::string must not be built from
  // one.
  const std::string wanted = asked ? asked : "";
  if (SameIgnoringCase(wanted, "none")) {
    application_type = apptype::kNoConsole;
    return;
  }
  if (SameIgnoringCase(wanted, "graphical")) {
    std::fprintf(stderr, "%s: no graphical console is available; using the terminal\n",
                 ProgramShortName().c_str());
  }
  // Both streams must be terminals, since the console reads keys as well as writes: with either
  // one redirected the run has no console.
  application_type = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO) ? apptype::kTextConsole : apptype::kNoConsole;
}

int ApplicationType() { return application_type; }
// Does not close a console that is already open: ProcessConsole looks at the type only while there
// is none, so it keeps returning the open one.
void SetApplicationType(int type) { application_type = type; }

// A failed opening leaves the pointer null, so the next call tries again.
console::TextConsole* ProcessConsole() {
  if (!text_console && application_type == apptype::kTextConsole) {
    text_console = console::TextConsole::OpenProcessTerminal();
    if (text_console) {
      // The writer is installed only once the console exists. It captures nothing and reads the
      // global pointer on each call.
      SetScreenWriter([](std::string_view text) { text_console->Write(text); });
    }
  }
  return text_console.get();
}

void CloseProcessConsole() {
  // Comes before the early return, so that the window is forgotten also in a run that never opened
  // the terminal.
  application_window = Value();
  if (!text_console) return;
  // The writer goes first: output written after the reset would otherwise reach a null console.
  SetScreenWriter({});
  text_console.reset();
}

Value APPTYPE() { return application_type; }

Value SETAPPWINDOW() { return application_window; }

Value SETAPPWINDOW(const Value& window) {
  Value previous = application_window;
  // A value that is not an object, NIL included, leaves the current window in place; the caller
  // still gets that window back.
  if (window.is_object()) application_window = window;
  return previous;
}

Value APPDESKTOP() {
  // Made on the first call and shared by all later ones, so each call answers the same desktop
  // object.
  static const auto desktop = std::make_shared<Desktop>();
  return Value(std::static_pointer_cast<Object>(desktop));
}

Value ROOTCRT() {
  static const auto class_object = std::make_shared<WindowClass>("ROOTCRT", NewRootConsole);
  return Value(std::static_pointer_cast<Object>(class_object));
}

Value QDWCRT() {
  static const auto class_object = std::make_shared<WindowClass>("QDWCRT", NewGraphicalConsole);
  return Value(std::static_pointer_cast<Object>(class_object));
}

}  // namespace corvane
