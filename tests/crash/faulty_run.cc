/*
 * Sets up runs with the fault library preloaded and parses the trace such a run leaves. The table
 * helpers work on whole file images in strings: one is made by a child process in a scratch
 * directory, the others patch a copy and keep its length.
 */
#include "faulty_run.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "aging_reset_run.h"
#include "file_contents.h"
#include "scratch_dir.h"
#include "scratch_drive.h"

namespace crash_test {

std::map<std::string, std::string> FaultEnvironment(std::map<std::string, std::string> faults) {
  faults["LD_PRELOAD"] = FAULT_SHIM;
  // The library comes first, before the sanitizer's runtime: tell it so.
  const char* asan = std::getenv("ASAN_OPTIONS");
  // Appended last, so that it wins over the same option in the caller's own settings, which are
  // kept.
  faults["ASAN_OPTIONS"] = std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0";
  return faults;
}

test_support::ChildResult RunWithFaults(const std::string& drive_root, std::map<std::string, std::string> faults) {
  return program_test::RunAgingReset(drive_root, FaultEnvironment(std::move(faults)));
}

std::vector<Call> ReadTrace(const std::string& file) {
  std::vector<Call> calls;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    Call call;
    std::string thread;
    // Fields are split at whitespace, so a path holding a space would shift those after it.
    fields >> call.number >> call.name >> call.path >> call.offset >> call.size >> thread;
    call.on_main_thread = thread == "main";
    calls.push_back(call);
  }
  return calls;
}

std::string SampleTable(uint32_t records) {
  test_support::ScratchDir dir;
  const test_support::ChildResult made =
      test_support::RunChild({.argv = {MAKE_SAMPLE_TABLE, dir.path(), std::to_string(records)}});
  if (made.exit_code != 0) throw std::runtime_error("make-sample-table: " + made.err);
  return test_support::ReadFile(dir.File(kTablePath));
}

std::string WithBadUnits(std::string table, uint32_t recno) {
  const auto u16 = [&](size_t at) {
    return static_cast<size_t>(static_cast<uint8_t>(table[at])) |
           static_cast<size_t>(static_cast<uint8_t>(table[at + 1])) << 8;
  };
  // Byte 0 of a record is its deletion flag; the fields follow it.
  size_t offset = 1;
  for (size_t field = 32; table[field] != '\r'; field += 32) {
    // Comparing the terminating zero too keeps a longer name starting with UNITS from matching.
    if (table.compare(field, 6, std::string("UNITS\0", 6)) == 0) break;
    offset += static_cast<uint8_t>(table[field + 16]);
  }
  // Records count from 1: record 2 starts one record length past the header.
  table.replace(u16(8) + (recno - 1) * u16(10) + offset, 8, "SECRET12");
  return table;
}

std::string WithoutDate(std::string table) {
  table.replace(1, 3, 3, '\0');
  return table;
}

}  // namespace crash_test
