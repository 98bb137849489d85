// The error line and the notice on standard error.
#include "logged_error.h"

#include <algorithm>

namespace test_support {

std::string LoggedErrorOutput(const std::string& program, const std::string& message, const std::string& directory,
                              const std::string& log_name) {
  // The "\n" ends the error line; the notice then brings its own "\n\r", which leaves an empty
  // line between them. IsLoggedErrorOutput spells out the same text, so the two must change
  // together.
  return program + ": " + message + "; the log is " + directory + "/" + log_name + "\n" +
         "\n\rError log was written to the file " + log_name;
}

::testing::AssertionResult IsLoggedErrorOutput(const std::string& err, const std::string& directory,
                                               const std::string& log_name) {
  const std::string notice = "\n\rError log was written to the file " + log_name;
  const std::string ending = "; the log is " + directory + "/" + log_name + "\n" + notice;
  const std::string start = "aging-reset: ";
  if (!err.starts_with(start) || !err.ends_with(ending)) {
    return ::testing::AssertionFailure() << "not an error line naming the log, then the notice:\n" << err;
  }
  // The length cannot go below zero: ending begins with ';', which start does not contain, so the
  // two cannot overlap in err.
  const std::string message = err.substr(start.size(), err.size() - start.size() - ending.size());
  // Without the cast, UTF-8 bytes such as 0xC3 would be negative where char is signed and pass for
  // controls. A line feed counts too, which keeps the message to one line.
  if (std::any_of(message.begin(), message.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
    return ::testing::AssertionFailure() << "a control character in the error line:\n" << err;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace test_support
