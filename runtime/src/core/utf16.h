// Text between the runtime's UTF-8 and the UTF-16 of the Windows calls.
// Used by the Windows halves alone.
#ifndef CORVANE_RUNTIME_UTF16_H_
#define CORVANE_RUNTIME_UTF16_H_

#include <string>
#include <string_view>

namespace corvane {

// A sequence that is not valid UTF-8 (or UTF-16) becomes U+FFFD, as the
// system converts it: text from outside never makes the conversion fail.
std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

}  // namespace corvane

#endif  // CORVANE_RUNTIME_UTF16_H_
