// What the bench measured, and the two forms it is reported in: a table of
// medians and ratios for the terminal and the README, and JSON for the plot.
//
// Ratios are what count: the machine's load moves absolute times, but every
// figure of one size comes from the same interleaved rounds.
#ifndef CORVANE_BENCH_REPORT_H_
#define CORVANE_BENCH_REPORT_H_

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace aging_bench {

// What is timed, in the order of the JSON and of the table's columns.
enum Run { kReadOnce, kPatchBlocks, kCrashSafe, kRedoLog, kFirstRun, kSecondRun, kRunCount };

struct Series {
  std::vector<double> seconds;  // one per round
  long peak_kib = 0;            // the largest ru_maxrss of any round
};

struct SizeResult {
  uint32_t records = 0;
  uint64_t bytes = 0;
  std::array<Series, kRunCount> runs;
};

struct Report {
  std::string machine;
  std::string revision;  // of the code measured
  int rounds = 0;
  std::vector<SizeResult> sizes;  // ascending
};

double Median(std::vector<double> values);

void PrintTable(const Report& report, std::FILE* out);
// Returns false when the file cannot be written whole.
bool WriteJson(const Report& report, const std::string& path);

}  // namespace aging_bench

#endif  // CORVANE_BENCH_REPORT_H_
