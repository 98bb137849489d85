// Text as a window shows it.
#include "shown_text.h"

#include <windows.h>

#include <limits>

namespace corvane::graphical {
namespace {

constexpr wchar_t kReplacement = 0xFFFD;

// Testing single UTF-16 units is enough: surrogate halves start at 0xD800, so none is taken for a
// control.
bool IsControl(wchar_t unit) { return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F); }

}  // namespace

std::wstring ShownText(std::string_view utf8, LineBreaks line_breaks) {
  // The system call takes an int length and fails on 0; longer text is dropped whole, not cut.
  if (utf8.empty() || utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return L"";
  const int length = static_cast<int>(utf8.size());
  // Without MB_ERR_INVALID_CHARS an ill-formed sequence becomes U+FFFD.
  const int units = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  if (units <= 0) return L"";
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), units);
  for (wchar_t& unit : wide) {
    if (unit == L'\n' && line_breaks == LineBreaks::kKept) continue;
    // Under kKept, "\r\n" becomes U+FFFD and a line break. An embedded NUL is replaced too, so
    // c_str() cuts nothing off.
    if (IsControl(unit)) unit = kReplacement;
  }
  return wide;
}

}  // namespace corvane::graphical
