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

// The application type, decided once when the run starts: 2 with a text
// console (standard input and output are a terminal), 0 without one, 3 for
// the graphical console window.
Value APPTYPE();
// The program's name; with true, its full path.
Value APPNAME(const Value& full = {});
// Today, the time of day as "hh:mm:ss", the runtime's version ("1.82", and
// its revision with 3), the operating system's name.
Value DATE();
Value TIME();
Value VERSION(const Value& part = {});
Value OS();

// The application window: with a window, makes it the application window
// and returns the one before; without, returns it. NIL when there is none.
Value SETAPPWINDOW();
Value SETAPPWINDOW(const Value& window);
// The desktop; it answers currentSize with {width, height} in pixels.
Value APPDESKTOP();
// The class objects of the root console and of the graphical console window.
Value ROOTCRT();
Value QDWCRT();

// A modal message box: returns the code of the button chosen.
Value CONFIRMBOX(const Value& owner, const Value& text, const Value& title, const Value& buttons,
                 const Value& style);
Value MSGBOX(const Value& text, const Value& title = {});

// True when the program or the runtime has a function of that name.
Value ISFUNCTION(const Value& name, const Value& kinds = {});
// Evaluates an expression given as text: a call "NAME()" of a function found
// by name. Anything else is a syntax error.
Value EvalText(const Value& text);

}  // namespace corvane

#endif  // CORVANE_PROCESS_H_
