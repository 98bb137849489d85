/*
 * Sorts a tool's arguments into operands and flags in one left-to-right pass, or ends early with
 * an exit status. What there is to print is already printed by then, so a tool tests exit_status
 * first and reads the operands only when it is empty. UsageError also serves tools that find a
 * mistake after parsing.
 */
#include "command_line.h"

#include <algorithm>
#include <cstdio>

namespace tools {

namespace {

constexpr int kUsageError = 2;

// The argument as the terminal may show it: control bytes as \xNN.
std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Where char is signed, a byte of 0x80 or more would compare as negative and be escaped; the
    // cast lets UTF-8 text through unchanged.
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

// "usage: NAME FORM", and a line "       NAME FORM" for each further form.
void PrintUsage(std::FILE* out, const ToolUsage& usage) {
  const char* lead = "usage:";
  for (std::string_view forms = usage.synopsis; !forms.empty();) {
    const std::string_view form = forms.substr(0, forms.find('\n'));
    std::fprintf(out, "%s %s %.*s\n", lead, usage.name, static_cast<int>(form.size()), form.data());
    // The 1 drops the newline; the last form may have none, and min then keeps the prefix within
    // what is left.
    forms.remove_prefix(std::min(forms.size(), form.size() + 1));
    lead = "      ";
  }
}

ParsedCommandLine Refuse(const ToolUsage& usage, const std::string& why) {
  return {.operands = {}, .flags = {}, .exit_status = UsageError(usage, why)};
}

}  // namespace

bool ParsedCommandLine::Has(std::string_view flag) const {
  return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

int UsageError(const ToolUsage& usage, const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", usage.name, why.c_str());
  PrintUsage(stderr, usage);
  return kUsageError;
}

ParsedCommandLine ParseCommandLine(int argc, char** argv, const ToolUsage& usage) {
  ParsedCommandLine parsed;
  bool options_ended = false;
  const std::vector<std::string> arguments = ProgramArguments(argc, argv);
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (options_ended || argument.empty() || argument[0] != '-') {
      parsed.operands.emplace_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (argument == "--help") {
      PrintUsage(stdout, usage);
      std::fputs(usage.help, stdout);
      return {.operands = {}, .flags = {}, .exit_status = 0};
    } else if (const auto known = std::find(usage.flags.begin(), usage.flags.end(), argument);
               known != usage.flags.end()) {
      // Stores the caller's view, not argument, which points into the local vector and would
      // dangle after the return. A repeated flag is kept once.
      if (!parsed.Has(*known)) parsed.flags.push_back(*known);
    } else {
      return Refuse(usage, "unknown option '" + Printable(argument) + "'");
    }
  }
  // Counted only after the loop, so --help works with any number of operands.
  if (parsed.operands.size() < usage.min_operands || parsed.operands.size() > usage.max_operands) {
    return Refuse(usage, "wrong number of arguments");
  }
  return parsed;
}

}  // namespace tools
