#include "console/capabilities.h"

#include <curses.h>
#include <term.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace corvane::console {
namespace {

// We write with write(2), never through tputs(), so the delays that old
// entries (vt100) ask for are dropped: no modern terminal needs them.
std::string WithoutPadding(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      std::size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// tigetstr() answers nullptr for "absent" and (char*)-1 for "not a string".
std::string StringCapability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) {
    return "";
  }
  return value;
}

std::string Expanded(const std::string& pattern, int first) { return WithoutPadding(tiparm(pattern.c_str(), first)); }

// The character set the user's terminal expects, as the environment says.
bool LocaleIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string lowered(value);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lowered.find("utf-8") != std::string::npos || lowered.find("utf8") != std::string::npos;
  }
  return false;
}

}  // namespace

std::string Capabilities::MoveTo(int row, int col) const {
  if (move_pattern.empty()) return "";
  return WithoutPadding(tiparm(move_pattern.c_str(), row, col));
}

Capabilities Capabilities::ForTerminal(int fd) {
  Capabilities caps;
  caps.unicode_text = LocaleIsUtf8();
  int error = 0;
  if (setupterm(nullptr, fd, &error) != OK) return caps;

  caps.enter_alternate = WithoutPadding(StringCapability("smcup"));
  caps.leave_alternate = WithoutPadding(StringCapability("rmcup"));
  caps.clear_all = WithoutPadding(StringCapability("clear"));
  caps.clear_to_eol = WithoutPadding(StringCapability("el"));
  caps.beep = WithoutPadding(StringCapability("bel"));
  caps.hide_cursor = WithoutPadding(StringCapability("civis"));
  caps.show_cursor = WithoutPadding(StringCapability("cnorm"));
  caps.reverse = WithoutPadding(StringCapability("rev"));
  caps.reset_attributes = WithoutPadding(StringCapability("sgr0"));
  caps.query_cursor = WithoutPadding(StringCapability("u7"));
  caps.move_pattern = StringCapability("cup");

  const std::string foreground = StringCapability("setaf");
  const std::string background = StringCapability("setab");
  if (tigetnum("colors") >= 8 && !foreground.empty() && !background.empty()) {
    caps.box_colours = Expanded(foreground, COLOR_WHITE) + Expanded(background, COLOR_BLUE);
  }
  // Everything is copied out; the entry itself is not needed any more.
  del_curterm(cur_term);
  return caps;
}

}  // namespace corvane::console
