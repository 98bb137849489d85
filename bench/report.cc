/*
 * Turns a filled Report into a Markdown table for people and a JSON file for other programs. Both
 * writers start from the seconds kept for each run and work out medians as they print, so a series
 * needs at least one sample by then. The ratios and growth figures divide one median by another;
 * they are not medians of per-round ratios. One run index selects both a size's series and its
 * names in kRunNames, which ties the two orders together.
 */
#include "report.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace aging_bench {
namespace {

struct RunName {
  const char* key;    // in the JSON
  const char* label;  // in the table
};

// Indexed by the same run number as SizeResult::runs, so the order here must follow that of the
// run constants. An entry left out would leave null pointers for the "%s" formats below.
constexpr RunName kRunNames[kRunCount] = {
    {"read_once", "(a) read once, warm cache"},
    {"block_patch", "(b) block patch"},
    {"crash_safe", "(c) crash-safe patch"},
    {"redo_log", "(d) redo log patch"},
    {"first_run", "first run"},
    {"second_run", "second run"},
};

double MedianOf(const SizeResult& size, size_t run) { return Median(size.runs[run].seconds); }

double MiB(long kib) { return static_cast<double>(kib) / 1024.0; }

// 100000 -> "100k", 10000000 -> "10M": the sizes' names in the growth rows.
std::string ShortCount(uint32_t records) {
  // Only exact multiples are shortened, so no digits are lost: 1500000 gives "1500k" and 1234567
  // stays as it is.
  if (records >= 1000000 && records % 1000000 == 0) return std::to_string(records / 1000000) + "M";
  if (records >= 1000 && records % 1000 == 0) return std::to_string(records / 1000) + "k";
  return std::to_string(records);
}

std::string Grouped(uint32_t records) {
  const std::string digits = std::to_string(records);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one at
    // i = 1 (six left) and i = 4 (three left). The test on i keeps 100000 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string JsonString(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      // The cast matters where char is signed: bytes of UTF-8 text above 0x7F would be negative
      // there and be taken for control characters. They pass through unchanged.
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace

// Takes a copy to sort, so the caller's samples stay in round order, as WriteJson() lists them. An
// even count averages the middle two: 4, 1, 3, 2 gives 2.5. The values must not be empty.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintTable(const Report& report, std::FILE* out) {
  std::fprintf(out, "Code %s on %s. Medians of %d interleaved rounds, seconds; peak RSS the largest of any round.\n\n",
               report.revision.c_str(), report.machine.c_str(), report.rounds);
  std::fprintf(out, "| records |");
  for (const RunName& name : kRunNames) std::fprintf(out, " %s |", name.label);
  std::fprintf(out,
               " first / (c) | first / (d) | first / (b) | second / (a) | peak RSS first | peak RSS second |\n|---|");
  // Six columns follow the runs: four ratios and two peaks. The records column has its rule in the
  // string above.
  for (int i = 0; i < kRunCount + 6; ++i) std::fprintf(out, "---|");
  std::fprintf(out, "\n");
  for (const SizeResult& size : report.sizes) {
    std::fprintf(out, "| %s |", Grouped(size.records).c_str());
    for (size_t run = 0; run < kRunCount; ++run) std::fprintf(out, " %.3f |", MedianOf(size, run));
    std::fprintf(out, " %.2f | %.2f | %.2f | %.2f | %.1f MiB | %.1f MiB |\n",
                 MedianOf(size, kFirstRun) / MedianOf(size, kCrashSafe),
                 MedianOf(size, kFirstRun) / MedianOf(size, kRedoLog),
                 MedianOf(size, kFirstRun) / MedianOf(size, kPatchBlocks),
                 MedianOf(size, kSecondRun) / MedianOf(size, kReadOnce), MiB(size.runs[kFirstRun].peak_kib),
                 MiB(size.runs[kSecondRun].peak_kib));
  }
  if (report.sizes.size() < 2) return;

  std::fprintf(out, "\n| growth |");
  for (const RunName& name : kRunNames) std::fprintf(out, " %s |", name.label);
  std::fprintf(out, " peak RSS first |\n|---|");
  for (int i = 0; i < kRunCount + 1; ++i) std::fprintf(out, "---|");
  std::fprintf(out, "\n");
  // Each size is compared with the one before it, so the sizes must ascend. From 100000 to 1000000
  // records, a growth of 10 means time in proportion to the table.
  for (size_t i = 1; i < report.sizes.size(); ++i) {
    const SizeResult& small = report.sizes[i - 1];
    const SizeResult& large = report.sizes[i];
    std::fprintf(out, "| %s / %s |", ShortCount(large.records).c_str(), ShortCount(small.records).c_str());
    for (size_t run = 0; run < kRunCount; ++run) {
      std::fprintf(out, " %.2f |", MedianOf(large, run) / MedianOf(small, run));
    }
    std::fprintf(
        out, " %.2f |\n",
        static_cast<double>(large.runs[kFirstRun].peak_kib) / static_cast<double>(small.runs[kFirstRun].peak_kib));
  }
}

bool WriteJson(const Report& report, const std::string& path) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) return false;
  std::fprintf(out, "{\n  \"machine\": %s,\n  \"revision\": %s,\n  \"rounds\": %d,\n  \"sizes\": [",
               JsonString(report.machine).c_str(), JsonString(report.revision).c_str(), report.rounds);
  for (size_t i = 0; i < report.sizes.size(); ++i) {
    const SizeResult& size = report.sizes[i];
    std::fprintf(out, "%s\n    {\n      \"records\": %u,\n      \"bytes\": %llu,\n", i == 0 ? "" : ",", size.records,
                 static_cast<unsigned long long>(size.bytes));
    for (size_t run = 0; run < kRunCount; ++run) {
      const Series& series = size.runs[run];
      std::fprintf(out, "      \"%s\": {\"median_s\": %.6f, \"peak_rss_kib\": %ld, \"seconds\": [", kRunNames[run].key,
                   Median(series.seconds), series.peak_kib);
      for (size_t k = 0; k < series.seconds.size(); ++k)
        std::fprintf(out, "%s%.6f", k == 0 ? "" : ", ", series.seconds[k]);
      // The comma is right even after the last run, because "ratios" follows.
      std::fprintf(out, "]},\n");
    }
    std::fprintf(out,
                 "      \"ratios\": {\"first_over_crash_safe\": %.4f, \"first_over_redo_log\": %.4f, "
                 "\"first_over_block_patch\": %.4f, \"second_over_read_once\": %.4f}\n    }",
                 MedianOf(size, kFirstRun) / MedianOf(size, kCrashSafe),
                 MedianOf(size, kFirstRun) / MedianOf(size, kRedoLog),
                 MedianOf(size, kFirstRun) / MedianOf(size, kPatchBlocks),
                 MedianOf(size, kSecondRun) / MedianOf(size, kReadOnce));
  }
  std::fprintf(out, "\n  ]\n}\n");
  // The error flag has to be read before fclose() ends the stream. fclose() flushes what is still
  // buffered and can be the first to fail, so its result counts too.
  const bool written = std::ferror(out) == 0;
  return std::fclose(out) == 0 && written;
}

}  // namespace aging_bench
