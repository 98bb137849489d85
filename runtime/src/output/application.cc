// The application type, the application window, the desktop and the two
// console window classes.
#include "output/application.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/error_output.h"
#include "core/letter_case.h"
#include "core/printable_text.h"
#include "core/process_state.h"
#include "corvane/application.h"
#include "corvane/error_codes.h"
#include "corvane/objects.h"
#include "failures/raise.h"
#include "output/console_output.h"
#include "output/window_system_loader.h"

namespace corvane {
namespace {

int application_type = apptype::kNoConsole;
std::unique_ptr<console::TextConsole> text_console;
// Set by ForgetTextConsole to keep ProcessConsole from opening the terminal again;
// CloseProcessConsole clears it.
bool text_console_lost = false;
std::unique_ptr<WindowSystem> window_system;
// Declared after window_system so that at exit the window is destroyed before the system that
// opened it. CloseProcessConsole keeps the same order.
std::unique_ptr<ConsoleWindow> console_window;
// Nil until SETAPPWINDOW is given an object.
Value application_window;

// A window class: its class object answers New with a new window.
class WindowClass final : public Object {
 public:
  using Factory = Value (*)(Args);
  WindowClass(std::string_view name, Factory factory) : name_(name), factory_(factory) {}
  std::string_view ClassName() const override { return name_; }
  Value Send(std::string_view method, Args args) override {
    if (SameIgnoringCase(method, "New")) return factory_(args);
    return Object::Send(method, args);
  }

 private:
  // A view, not a copy: the name passed in must outlive the class object, as the string literals
  // used below do.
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
      // ProcessConsole opens the terminal only for the text console type, so in every other type
      // Create ends in this error.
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
  // Only kept for the program to read back; Create does not consult it.
  Value create_buffer_ = false;
};

// A number of the window's description as a whole count, or the fallback
// for anything else or beyond any screen.
int WholeNumber(const Value& value, int fallback) {
  // The limit is checked before the cast because converting a double that int cannot hold is
  // undefined. 24.9 gives 24, while 2000000 or a string gives the fallback; negative numbers
  // within the limit pass.
  constexpr double kLimit = 1e6;
  if (!value.is_number() || !std::isfinite(value.number()) || std::fabs(value.number()) > kLimit) return fallback;
  return static_cast<int>(value.number());
}

// A position that is no array, is too short or holds something other than a number counts as 0
// there: {10} means x = 10 and y = 0.
double Coordinate(const Value& position, std::size_t index) {
  if (!position.is_array() || position.array().size() <= index || !position.array()[index].is_number()) return 0;
  return position.array()[index].number();
}

// The graphical console window. Its members are kept until Create, which
// opens it through the window system; without one it cannot be created.
class GraphicalConsole final : public Object {
 public:
  // New takes the position as its third argument, the rows as its fourth and the columns as its
  // fifth; the first two are not used. The defaults stand in for absent arguments only: a nil
  // passed for the rows stays nil and becomes 0 in Create.
  explicit GraphicalConsole(Args args)
      : position_(Arg(args, 2)),
        rows_(args.size() > 3 ? args[3] : Value(25)),
        columns_(args.size() > 4 ? args[4] : Value(80)) {}
  std::string_view ClassName() const override { return "QDWCRT"; }
  Value Get(std::string_view member) override {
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
    if (SameIgnoringCase(method, "Create")) return Create();
    // Accepted without effect, and answers nil.
    if (SameIgnoringCase(method, "PresSpace")) return Value();
    return Object::Send(method, args);
  }

 private:
  // Reads the members once to fill the request, so setting a title or font size afterwards does
  // not reach the open window.
  Value Create() {
    if (!window_system) {
      auto error = NewError(gen::kCreate, 2, "CRT", "Create", "No window system for the graphical console");
      error->canDefault = true;
      return RaiseForValue(error);
    }
    ConsoleWindowRequest request;
    request.x = Coordinate(position_, 0);
    request.y = Coordinate(position_, 1);
    request.rows = WholeNumber(rows_, 0);
    request.columns = WholeNumber(columns_, 0);
    request.cell_width = WholeNumber(font_width_, 0);
    request.cell_height = WholeNumber(font_height_, 0);
    request.title = title_.is_string() ? title_.string() : "";
    request.font_name = font_name_.is_string() ? font_name_.string() : "";
    std::unique_ptr<ConsoleWindow> window = window_system->OpenConsoleWindow(request);
    // On failure the function leaves before touching console_window, so an earlier window and its
    // writer stay in use.
    if (!window) {
      auto error = NewError(gen::kCreate, 3, "CRT", "Create", "The graphical console window cannot be made");
      error->canDefault = true;
      return RaiseForValue(error);
    }
    console_window = std::move(window);
    // The writer looks up console_window at each write, so it follows a later replacement. It must
    // be taken away before the window is destroyed without a successor.
    SetScreenWriter([](std::string_view text) { console_window->Write(text); });
    return Value();
  }
  // Maps a member name, in any letter case, to its field, so that Get and Set share one list. The
  // position, rows and columns are not in it and can be given through New only.
  Value* Find(std::string_view member) {
    if (SameIgnoringCase(member, "FontWidth")) return &font_width_;
    if (SameIgnoringCase(member, "FontHeight")) return &font_height_;
    if (SameIgnoringCase(member, "title")) return &title_;
    if (SameIgnoringCase(member, "FontName")) return &font_name_;
    return nullptr;
  }
  Value position_;
  Value rows_;
  Value columns_;
  Value font_width_ = 8;
  Value font_height_ = 16;
  Value title_ = "";
  Value font_name_ = "";
};

class Desktop final : public Object {
 public:
  std::string_view ClassName() const override { return "Desktop"; }
  Value Send(std::string_view method, Args args) override {
    if (SameIgnoringCase(method, "currentSize")) {
      // Without a window system: a desktop of the text console's classic size.
      int width = 640;
      // The same size as a default console window: 80 columns of 8 by 25 rows of 16 make 640 by
      // 400.
      int height = 400;
      if (window_system) window_system->CurrentSize(&width, &height);
      return Value::NewArray({width, height});
    }
    return Object::Send(method, args);
  }
};

Value NewRootConsole(Args) { return Value(std::static_pointer_cast<Object>(std::make_shared<RootConsole>())); }
Value NewGraphicalConsole(Args args) {
  return Value(std::static_pointer_cast<Object>(std::make_shared<GraphicalConsole>(args)));
}

}  // namespace

void DecideApplicationType() {
  const char* asked = std::getenv("CORVANE_CONSOLE");
  const std::string wanted = asked ? asked : "";
  // Rules out a console even when the standard streams are on a terminal.
  if (SameIgnoringCase(wanted, "none")) {
    application_type = apptype::kNoConsole;
    return;
  }
  if (SameIgnoringCase(wanted, "graphical")) {
    std::string why_not;
    window_system = LoadWindowSystem(ProgramShortName(), &why_not);
    if (window_system) {
      application_type = apptype::kGraphicalConsole;
      return;
    }
    // The reason may hold what the display itself said.
    WriteErrorOutput(ProgramShortName() + ": no graphical console: " + PrintableText(why_not) + "\n");
  }
  // Reached when the variable is unset or holds another word, and also after graphical mode failed
  // to load.
  application_type = StandardStreamsOnTerminal() ? apptype::kTextConsole : apptype::kNoConsole;
}

void SetApplicationType(int type) { application_type = type; }

// Opens the terminal lazily and from then on sends screen output there. If opening fails nothing
// is recorded, so the next call tries again.
console::TextConsole* ProcessConsole() {
  if (!text_console && !text_console_lost && application_type == apptype::kTextConsole) {
    text_console = console::TextConsole::OpenProcessTerminal();
    if (text_console) {
      SetScreenWriter([](std::string_view text) { text_console->Write(text); });
    }
  }
  return text_console.get();
}

WindowSystem* ProcessWindowSystem() { return window_system.get(); }

void ForgetWindowSystem() { window_system.reset(); }

void ForgetTextConsole() {
  // Set before the early return, so that a console not yet opened stays closed as well.
  text_console_lost = true;
  application_window = Value();
  if (!text_console) return;
  // The writer uses text_console, so standard output is put back before the console is destroyed.
  SetScreenWriter({});
  text_console.reset();
}

// Takes ownership and sets the type at once, without consulting the environment or the streams.
void UseWindowSystem(std::unique_ptr<WindowSystem> windows) {
  window_system = std::move(windows);
  application_type = apptype::kGraphicalConsole;
}

// Also clears the lost mark, so a later run may open the terminal again. The application type is
// left as it was.
void CloseProcessConsole() {
  text_console_lost = false;
  application_window = Value();
  // The writer goes first, then the window, and only then the window system the window came from.
  if (console_window) {
    SetScreenWriter({});
    console_window.reset();
  }
  window_system.reset();
  if (!text_console) return;
  SetScreenWriter({});
  text_console.reset();
}

Value APPTYPE() { return application_type; }

Value SETAPPWINDOW() { return application_window; }

// Returns the window set before. Anything but an object leaves the current one in place, so
// passing nil does not clear it.
Value SETAPPWINDOW(const Value& window) {
  Value previous = application_window;
  if (window.is_object()) application_window = window;
  return previous;
}

// The same desktop object is handed out on each call, as ROOTCRT and QDWCRT do with their class
// objects.
Value APPDESKTOP() {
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
