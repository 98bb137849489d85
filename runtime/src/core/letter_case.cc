// Letter case of names.
#include "core/letter_case.h"

#include <strings.h>

#include <cctype>

namespace corvane {

// The sizes are compared first because strncasecmp gets only one length for both.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  // toupper is undefined for negative values, hence the unsigned char.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace corvane
