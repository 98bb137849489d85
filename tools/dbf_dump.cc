// dbf-dump [--] FILE
//
// Prints what the engine sees in a table: version byte, last-update date,
// record count, the field list, then one line per record with its number,
// deletion flag and every field's raw text trimmed of blanks. Bytes outside
// printable ASCII are shown as \xNN. Opens the table read-only, under a
// shared lock, through the engine, so it refuses exactly what the engine
// refuses and never changes the file.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "dbf/table.h"

namespace {

using corvane::dbf::FieldInfo;
using corvane::dbf::Status;
using corvane::dbf::Table;

std::string Display(std::string_view raw) {
  size_t begin = raw.find_first_not_of(' ');
  if (begin == std::string_view::npos) return "";
  size_t end = raw.find_last_not_of(' ');
  std::string out;
  for (char c : raw.substr(begin, end - begin + 1)) {
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    }
  }
  return out;
}

void PrintRow(const std::vector<std::string>& cells, const std::vector<size_t>& widths) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += "  ";
    line += cells[i];
    if (i + 1 < cells.size()) line.append(widths[i] - std::min(widths[i], cells[i].size()), ' ');
  }
  std::puts(line.c_str());
}

constexpr tools::ToolUsage kUsage = {
    .name = "dbf-dump",
    .synopsis = "[--] FILE",
    .help =
        "Prints the dBASE table FILE as aging-reset's table engine reads it: the version byte, the date\n"
        "of last update, the record count, the fields, then every record with its number, its deletion\n"
        "mark and its fields. Opens the table read-only under a shared lock; never changes it.\n",
    .min_operands = 1,
    .max_operands = 1,
};

int Fail(const Status& status) {
  std::fprintf(stderr, "dbf-dump: %s\n", status.message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const tools::ParsedCommandLine command_line = tools::ParseCommandLine(argc, argv, kUsage);
  if (command_line.exit_status) return *command_line.exit_status;
  std::unique_ptr<Table> table;
  Status status = Table::Open(command_line.operands[0], Table::Access::kReadOnly, &table);
  if (!status.ok()) return Fail(status);

  Table::Date date = table->last_update();
  std::printf("file: %s\nversion: 0x%02X\nlast update: %04d-%02d-%02d\nrecords: %u\n", table->path().c_str(),
              table->version(), date.year, date.month, date.day, table->record_count());
  const std::vector<FieldInfo>& fields = table->fields();
  for (const FieldInfo& field : fields) {
    std::printf("field: %-10s %c %3u %2u  offset %u\n", field.name.c_str(), field.type, field.length, field.decimals,
                field.offset);
  }

  std::vector<std::string> head = {"#", "del"};
  std::vector<size_t> widths = {std::to_string(table->record_count()).size(), 3};
  for (const FieldInfo& field : fields) {
    head.push_back(field.name);
    widths.push_back(std::max<size_t>(field.name.size(), field.length));
  }
  widths[0] = std::max<size_t>(widths[0], 1);
  PrintRow(head, widths);
  std::vector<std::string> cells;
  for (uint32_t n = 1; n <= table->record_count(); ++n) {
    status = table->GoTo(n);
    if (!status.ok()) return Fail(status);
    cells.assign({std::to_string(n), table->IsDeleted() ? "*" : ""});
    for (size_t i = 0; i < fields.size(); ++i) cells.push_back(Display(table->RawField(static_cast<int>(i))));
    PrintRow(cells, widths);
  }
  status = table->Close();
  return status.ok() ? 0 : Fail(status);
}
