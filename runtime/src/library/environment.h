// Texts of the environment: the program's name, the date and time, the
// runtime's version and the operating system. Tests put fixed texts in
// their place so that output that shows them can be compared byte for byte.
#ifndef CORVANE_RUNTIME_ENVIRONMENT_H_
#define CORVANE_RUNTIME_ENVIRONMENT_H_

#include <optional>
#include <string>

#include "corvane/value.h"

namespace corvane {

struct EnvironmentTexts {
  std::optional<std::string> full_name;  // APPNAME(true)
  std::optional<Date> date;              // DATE()
  std::optional<std::string> time;       // TIME()
  std::optional<std::string> version;    // VERSION()
  std::optional<std::string> revision;   // VERSION(3)
  std::optional<std::string> os;         // OS()
};

// Every text given replaces the real one until the next call.
void SetEnvironmentTexts(EnvironmentTexts texts);

// Each system's own: its name, release and machine ("Linux 6.1.0-18-amd64
// x86_64", "Windows 10.0.19045 AMD64").
std::string SystemName();
// A relative name with the current directory before it; an absolute one,
// or any name when the current directory cannot be had, as it is.
std::string FullPathOf(const std::string& name);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_ENVIRONMENT_H_
