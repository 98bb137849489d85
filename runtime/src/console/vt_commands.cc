/*
 * Splits a run of bytes into text and recognised escape sequences, and applies colour parameters
 * to a console attribute word. ReadVtCommands cuts at each ESC, emits the text before it, and
 * hands a control sequence's parameters and final byte to FromControlSequence, which gets its
 * integers from Numbers. A kAttributes command only carries its numbers; ConsoleAttributes
 * evaluates such a list against a current word. No state survives a call, so a sequence has to lie
 * whole within the bytes of one call.
 */
#include "console/vt_commands.h"

#include <utility>

namespace corvane::console {
namespace {

constexpr char kEsc = '\x1b';

// Digits, `;` and `?` all lie below 0x40, so parameters never end the scan early.
bool IsFinal(char c) { return c >= 0x40 && c <= 0x7e; }

// `1;5` -> {1, 5}; an empty field counts as 0. Digits beyond what any
// sequence needs are capped, never overflow.
std::vector<int> Numbers(std::string_view parameters) {
  // Starts with one 0, so the list is never empty and front() and back() need no check.
  std::vector<int> numbers(1, 0);
  for (char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9' && numbers.back() < 100000) {
      numbers.back() = numbers.back() * 10 + (c - '0');
    }
  }
  return numbers;
}

// One control sequence, `ESC [` already taken; nothing for those not known.
std::vector<VtCommand> FromControlSequence(std::string_view parameters, char final) {
  using Kind = VtCommand::Kind;
  const bool private_mode = !parameters.empty() && parameters.front() == '?';
  if (private_mode) parameters.remove_prefix(1);
  const std::vector<int> numbers = Numbers(parameters);
  VtCommand command;
  if (private_mode && (final == 'h' || final == 'l')) {
    if (numbers.front() == 25) {
      command.kind = final == 'h' ? Kind::kShowCursor : Kind::kHideCursor;
    } else if (numbers.front() == 1049) {
      command.kind = final == 'h' ? Kind::kEnterAlternate : Kind::kLeaveAlternate;
    } else {
      return {};
    }
    return {command};
  }
  if (private_mode) return {};
  switch (final) {
    case 'H':
      command.kind = Kind::kMoveTo;
      // 1-based, 0 and missing both meaning the first.
      command.row = numbers.size() > 0 && numbers[0] > 0 ? numbers[0] - 1 : 0;
      command.col = numbers.size() > 1 && numbers[1] > 0 ? numbers[1] - 1 : 0;
      return {command};
    case 'J':
      if (numbers.front() != 2) return {};
      command.kind = Kind::kClearScreen;
      return {command};
    case 'K':
      // A missing parameter reads as 0, so a bare `ESC [ K` passes here, while a bare `ESC [ J`
      // fails the test for 2 above.
      if (numbers.front() != 0) return {};
      command.kind = Kind::kClearToLineEnd;
      return {command};
    case 'm':
      command.kind = Kind::kAttributes;
      command.parameters = numbers;
      return {command};
    default:
      return {};
  }
}

// The three colour bits in the console's order (blue 1, green 2, red 4) for
// a VT colour number (red 1, green 2, blue 4).
std::uint16_t ConsoleColour(int vt_colour) {
  // Red and blue trade places and green stays: 1 gives 4, 6 (green and blue) gives 2 | 1 = 3.
  return static_cast<std::uint16_t>(((vt_colour & 1) != 0 ? 4 : 0) | (vt_colour & 2) | ((vt_colour & 4) != 0 ? 1 : 0));
}

}  // namespace

std::vector<VtCommand> ReadVtCommands(std::string_view bytes) {
  std::vector<VtCommand> commands;
  std::size_t text_start = 0;
  std::size_t i = 0;
  const auto flush_text = [&](std::size_t end) {
    if (end > text_start) {
      VtCommand text;
      // A view into `bytes`, not a copy: the caller's buffer has to outlive the commands.
      text.text = bytes.substr(text_start, end - text_start);
      commands.push_back(text);
    }
  };
  while (i < bytes.size()) {
    if (bytes[i] != kEsc) {
      ++i;
      continue;
    }
    flush_text(i);
    std::size_t end = i + 1;
    if (end < bytes.size() && bytes[end] == '[') {
      const std::size_t parameters_start = ++end;
      while (end < bytes.size() && !IsFinal(bytes[end])) ++end;
      // False when the bytes ran out before a final byte; the unfinished sequence then yields
      // neither command nor text.
      if (end < bytes.size()) {
        for (VtCommand& command :
             FromControlSequence(bytes.substr(parameters_start, end - parameters_start), bytes[end])) {
          commands.push_back(std::move(command));
        }
        ++end;
      }
    } else if (end < bytes.size()) {
      ++end;  // a two-byte escape: dropped
    }
    i = end;
    text_start = end;
  }
  flush_text(bytes.size());
  return commands;
}

std::uint16_t ConsoleAttributes(std::uint16_t current, std::uint16_t normal, const std::vector<int>& parameters) {
  std::uint16_t attributes = current;
  const std::vector<int> reset(1, 0);
  for (int parameter : parameters.empty() ? reset : parameters) {
    if (parameter == 0) {
      attributes = normal;
    } else if (parameter == 7) {
      attributes =
          static_cast<std::uint16_t>((attributes & 0xFF00) | ((attributes & 0x0F) << 4) | ((attributes & 0xF0) >> 4));
    } else if (parameter >= 30 && parameter <= 37) {
      // Only the three colour bits change and bright stays: 31 turns 0x0F into 0x0C. 39 below
      // takes bright from `normal` too.
      attributes = static_cast<std::uint16_t>((attributes & ~0x07) | ConsoleColour(parameter - 30));
    } else if (parameter == 39) {
      attributes = static_cast<std::uint16_t>((attributes & ~0x0F) | (normal & 0x0F));
    } else if (parameter >= 40 && parameter <= 47) {
      attributes = static_cast<std::uint16_t>((attributes & ~0x70) | (ConsoleColour(parameter - 40) << 4));
    } else if (parameter == 49) {
      attributes = static_cast<std::uint16_t>((attributes & ~0xF0) | (normal & 0xF0));
    }
  }
  return attributes;
}

}  // namespace corvane::console
