#include "command_line.h"

#include <cstdio>
#include <string_view>

namespace tools {

namespace {

constexpr int kUsageError = 2;

// The argument as the terminal may show it: control bytes as \xNN.
std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

ParsedCommandLine Refuse(const ToolUsage& usage, const std::string& why) {
  std::fprintf(stderr, "%s: %s\nusage: %s %s\n", usage.name, why.c_str(), usage.name, usage.synopsis);
  return {.operands = {}, .exit_status = kUsageError};
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, char** argv, const ToolUsage& usage) {
  ParsedCommandLine parsed;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (options_ended || argument.empty() || argument[0] != '-') {
      parsed.operands.emplace_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "--help") {
      std::printf("usage: %s %s\n%s", usage.name, usage.synopsis, usage.help);
      return {.operands = {}, .exit_status = 0};
    } else {
      return Refuse(usage, "unknown option '" + Printable(argument) + "'");
    }
  }
  if (parsed.operands.size() < usage.min_operands || parsed.operands.size() > usage.max_operands) {
    return Refuse(usage, "wrong number of arguments");
  }
  return parsed;
}

}  // namespace tools
