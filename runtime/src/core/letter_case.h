// Names that match without regard to letter case: procedures, engines,
// aliases, members and methods, and the words of on/off settings.
#ifndef CORVANE_RUNTIME_LETTER_CASE_H_
#define CORVANE_RUNTIME_LETTER_CASE_H_

#include <string>
#include <string_view>

namespace corvane {

bool SameIgnoringCase(std::string_view a, std::string_view b);
// The text with ASCII letters in upper case, the form names are kept in.
std::string UpperCase(std::string_view text);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_LETTER_CASE_H_
