// dbf-journal show [--] JOURNAL
// dbf-journal apply [--ignore-identity] [--] JOURNAL TABLE
//
// For the administrator of a table whose journal the engine refused.
// `show` prints whatever of a journal can be parsed: format, the table file
// it names, its batches and their pages, and what fails its checks. `apply`
// plays a journal back into a table with the engine's own recovery, under
// the table's exclusive lock, syncs the table and removes the journal; it
// refuses what the engine refuses, and --ignore-identity lifts only the
// check that the table is the very file the journal was made for, never
// those of its size or layout. Exit codes: 0 done, 1 refused or failed, 2
// a usage error.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "dbf/journal.h"
#include "dbf/table.h"

namespace {

using corvane::dbf::Journal;
using corvane::dbf::Status;
using corvane::dbf::Table;

constexpr std::string_view kIgnoreIdentity = "--ignore-identity";
constexpr std::string_view kFlags[] = {kIgnoreIdentity};

constexpr tools::ToolUsage kUsage = {
    .name = "dbf-journal",
    .synopsis = "show [--] JOURNAL\napply [--ignore-identity] [--] JOURNAL TABLE",
    .help =
        "Looks at a table's journal, or plays it back into a table on purpose.\n"
        "\n"
        "  show JOURNAL     print the journal's format, the table file it names, its\n"
        "                   batches and pages, and what fails its checks\n"
        "  apply JOURNAL TABLE\n"
        "                   put the table back as the journal holds it, under the\n"
        "                   table's exclusive lock, sync it and remove the journal;\n"
        "                   refused where the journal does not fit the table\n"
        "  --ignore-identity\n"
        "                   with apply: accept a table that is another file than the\n"
        "                   one the journal was made for (moved to another file\n"
        "                   system, restored, copied); its size and layout must still\n"
        "                   agree with the journal\n"
        "  --help           print this text\n"
        "  --               ends the options: a path that begins with '-' follows it\n"
        "\n"
        "Exit codes: 0 done, 1 refused or failed, 2 a usage error.\n",
    .min_operands = 1,
    .max_operands = 3,
    .flags = kFlags,
};

int Fail(const Status& status) {
  std::fprintf(stderr, "dbf-journal: %s\n", status.message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const tools::ParsedCommandLine command_line = tools::ParseCommandLine(argc, argv, kUsage);
  if (command_line.exit_status) return *command_line.exit_status;
  const std::vector<std::string>& words = command_line.operands;
  const bool ignore_identity = command_line.Has(kIgnoreIdentity);
  const std::string& command = words.front();
  if (command == "show") {
    if (words.size() != 2) return tools::UsageError(kUsage, "show takes one journal");
    if (ignore_identity) return tools::UsageError(kUsage, "--ignore-identity goes with apply only");
    std::string text;
    Status status = Journal::Describe(corvane::Env::Default(), words[1], &text);
    if (!status.ok()) return Fail(status);
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  if (command == "apply") {
    if (words.size() != 3) return tools::UsageError(kUsage, "apply takes a journal and a table");
    Status status = Table::ApplyJournal(words[1], words[2], ignore_identity);
    if (!status.ok()) return Fail(status);
    std::printf("dbf-journal: %s was played back into %s and removed\n", words[1].c_str(), words[2].c_str());
    return 0;
  }
  return tools::UsageError(kUsage, "unknown command " + command);
}
