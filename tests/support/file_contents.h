// Whole files read and written byte for byte, and whether a name exists.
#ifndef CORVANE_TESTS_SUPPORT_FILE_CONTENTS_H_
#define CORVANE_TESTS_SUPPORT_FILE_CONTENTS_H_

#include <string>

namespace test_support {

// Throws std::runtime_error when the file cannot be read, so that a
// missing file never compares equal to an empty one.
std::string ReadFile(const std::string& path);
// Creates or truncates the file; throws std::runtime_error on failure.
void WriteFile(const std::string& path, const std::string& bytes);
// Anything by that name, a dangling symbolic link included.
bool Exists(const std::string& path);

}  // namespace test_support

#endif  // CORVANE_TESTS_SUPPORT_FILE_CONTENTS_H_
