// The error line and the notice on standard error.
#include "logged_error.h"

#include <algorithm>

#include "scratch_dir.h"

namespace test_support {

namespace {

// What follows the message on the error line.
std::string NamingTheLog(const std::string& directory, const std::string& log_name) {
  // Both the builder and the check below take the ending from here, so they cannot drift apart.
  return "; the log is " + PathIn(directory, log_name) + "\n";
}

}  // namespace

std::string LoggedErrorLine(const std::string& program, const std::string& message, const std::string& directory,
                            const std::string& log_name) {
  return program + ": " + message + NamingTheLog(directory, log_name);
}

std::string LogWrittenNotice(const std::string& log_name) {
  // No newline closes the notice, so a match at the end of the output allows nothing after the
  // log's name.
  return "\n\rError log was written to the file " + log_name;
}

std::string LoggedErrorOutput(const std::string& program, const std::string& message, const std::string& directory,
                              const std::string& log_name) {
  return LoggedErrorLine(program, message, directory, log_name) + LogWrittenNotice(log_name);
}

::testing::AssertionResult IsLoggedErrorOutput(const std::string& err, const std::string& directory,
                                               const std::string& log_name) {
  const std::string ending = NamingTheLog(directory, log_name) + LogWrittenNotice(log_name);
  const std::string start = "aging-reset: ";
  // The start holds no semicolon and the ending begins with one, so the two cannot overlap in a
  // short output and the subtraction below cannot wrap around.
  if (!err.starts_with(start) || !err.ends_with(ending)) {
    return ::testing::AssertionFailure() << "not an error line naming the log, then the notice:\n" << err;
  }
  const std::string message = err.substr(start.size(), err.size() - start.size() - ending.size());
  // A newline counts as a control character, which is what holds the message to one line. The cast
  // matters where char is signed: bytes from 0x80 up would be negative and fail the test. An empty
  // message passes.
  if (std::any_of(message.begin(), message.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
    return ::testing::AssertionFailure() << "a control character in the error line:\n" << err;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace test_support
