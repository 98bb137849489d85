// The benchmark of record for the aging reset: the program's first and
// second run against four bounds of the bench's own (baselines.h), on
// generated tables of several sizes, in interleaved rounds.
//
//   aging-bench [--sizes N,N,...] [--rounds N] [--scratch DIR] [--json FILE]
//               [--machine TEXT] [--revision TEXT] <aging-reset> <make-sample-table>
//   aging-bench --bound read-once|block-patch|crash-safe|redo-log <table>
//
// The second form runs one bound once on the table given, untimed, to look
// at it with strace.
//
// Every timed run gets a fresh copy of the generated table, synced (with the
// rest of its file system) before the clock starts; the second run takes the
// table the first one left. Each run is a child process: its wall time from
// fork to exit and its peak resident set (wait4's ru_maxrss) are recorded.
// The order of the runs rotates from round to round, so a slow spell of the
// machine falls on each of them alike. In the first round the tables the
// crash-safe bounds and the program leave are compared byte for byte with
// the plain patch's: the bounds do the job's work, no less.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "baselines.h"
#include "report.h"
#include "sync_path.h"

namespace {

namespace fs = std::filesystem;
using aging_bench::Report;
using aging_bench::Run;
using aging_bench::Series;
using aging_bench::SizeResult;
using aging_bench::SyncPath;

constexpr uint64_t kBytesPerRecordAtMost = 160;  // the generator writes 136
constexpr const char* kTablePath = "Quor/Data/VIDF06.DBF";

struct Options {
  std::vector<uint32_t> sizes = {100000, 1000000, 10000000};
  int rounds = 7;
  fs::path scratch = ".";
  std::string json;
  std::string machine = "a machine not named";
  std::string revision = "not named";
  std::string program;
  std::string generator;
};

fs::path scratch_made;  // removed again on every way out

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "aging-bench: %s\n", message.c_str());
  std::error_code ignored;
  if (!scratch_made.empty()) fs::remove_all(scratch_made, ignored);
  std::exit(1);
}

struct Sample {
  double seconds;
  long peak_kib;
};

// Runs f in a child process; its exit code must be 0.
template <class F>
Sample InChild(const std::string& what, F f) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) Fail("cannot fork: " + std::string(std::strerror(errno)));
  if (pid == 0) _exit(f());
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) Fail("cannot wait for " + what);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    Fail(what + " failed (" +
         (WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                            : "signal " + std::to_string(WTERMSIG(status))) +
         ")");
  }
  return {seconds, usage.ru_maxrss};
}

int Exec(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  std::fprintf(stderr, "aging-bench: cannot run %s: %s\n", args[0], std::strerror(errno));
  return 127;
}

// A fresh copy of `source` at `table`, durable, and nothing of earlier runs
// left to write back while the next one is timed.
void FreshCopy(const fs::path& source, const fs::path& table) {
  std::error_code ec;
  fs::remove(table, ec);
  fs::remove(table.string() + "-journal", ec);
  fs::remove(table.string() + "-redo", ec);
  fs::copy_file(source, table, ec);
  if (ec) Fail("cannot copy " + source.string() + ": " + ec.message());
  if (!SyncPath(table) || !SyncPath(table.parent_path(), true)) Fail("cannot sync " + table.string());
}

int SameBytes(const fs::path& left, const fs::path& right) {
  const int a = open(left.c_str(), O_RDONLY | O_CLOEXEC);
  const int b = open(right.c_str(), O_RDONLY | O_CLOEXEC);
  if (a < 0 || b < 0) return 1;
  std::vector<char> x(size_t{1} << 20), y(x.size());
  for (off_t offset = 0;;) {
    const ssize_t n = pread(a, x.data(), x.size(), offset);
    if (n < 0 || pread(b, y.data(), y.size(), offset) != n) return 1;
    if (n == 0) return 0;
    if (std::memcmp(x.data(), y.data(), static_cast<size_t>(n)) != 0) return 1;
    offset += n;
  }
}

void Record(Series* series, const Sample& sample) {
  series->seconds.push_back(sample.seconds);
  series->peak_kib = std::max(series->peak_kib, sample.peak_kib);
}

// One table size through one round: the five kinds of run, in an order
// rotated by `round`.
void RunRound(const Options& options, const fs::path& source, const fs::path& drive, int round, SizeResult* result) {
  const fs::path table = drive / kTablePath;
  const fs::path expected = drive / "expected.dbf";
  const std::string size = std::to_string(result->records) + " records";
  const auto check = [&](const char* what) {
    if (round == 0)
      InChild(std::string(what) + " left another table than the block patch at " + size,
              [&] { return SameBytes(table, expected); });
  };
  const auto program = [&] {
    const Sample sample = InChild("aging-reset at " + size, [&] {
      setenv("CORVANE_DRIVE_C", drive.c_str(), 1);
      setenv("CORVANE_CONSOLE", "none", 1);
      if (chdir(drive.c_str()) != 0) return 126;  // an error log lands beside the drive
      return Exec({options.program});
    });
    return sample;
  };
  constexpr int kKinds = 5;
  for (int k = 0; k < kKinds; ++k) {
    FreshCopy(source, table);
    switch ((k + round) % kKinds) {
      case 0:
        Record(&result->runs[Run::kReadOnce],
               InChild("read once at " + size, [&] { return aging_bench::ReadOnce(table); }));
        break;
      case 1:
        Record(&result->runs[Run::kPatchBlocks],
               InChild("block patch at " + size, [&] { return aging_bench::PatchBlocks(table); }));
        if (round == 0) fs::rename(table, expected);
        break;
      case 2:
        Record(&result->runs[Run::kCrashSafe],
               InChild("crash-safe patch at " + size, [&] { return aging_bench::CrashSafePatch(table); }));
        check("the crash-safe patch");
        break;
      case 3:
        Record(&result->runs[Run::kRedoLog],
               InChild("redo log patch at " + size, [&] { return aging_bench::RedoLogPatch(table); }));
        check("the redo log patch");
        break;
      case 4:
        Record(&result->runs[Run::kFirstRun], program());
        check("aging-reset");
        Record(&result->runs[Run::kSecondRun], program());
        check("aging-reset's second run");
        break;
    }
  }
  if (round == 0) fs::remove(expected);
}

std::vector<uint32_t> ParseSizes(const std::string& text) {
  std::vector<uint32_t> sizes;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string item = text.substr(at, comma - at);
    char* end = nullptr;
    const unsigned long n = std::strtoul(item.c_str(), &end, 10);
    if (item.empty() || *end != '\0' || n == 0 || n > 0xFFFFFFFFul) Fail("bad size '" + item + "' in --sizes");
    sizes.push_back(static_cast<uint32_t>(n));
    at = comma + 1;
  }
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) Fail(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--sizes") {
      options.sizes = ParseSizes(value());
    } else if (arg == "--rounds") {
      options.rounds = std::atoi(value().c_str());
      if (options.rounds < 1) Fail("--rounds needs a count of at least 1");
    } else if (arg == "--scratch") {
      options.scratch = value();
    } else if (arg == "--json") {
      options.json = value();
    } else if (arg == "--machine") {
      options.machine = value();
    } else if (arg == "--revision") {
      options.revision = value();
    } else if (arg.starts_with("-")) {
      Fail("unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) {
    Fail(
        "usage: aging-bench [--sizes N,N,...] [--rounds N] [--scratch DIR] [--json FILE] [--machine TEXT] "
        "[--revision TEXT] <aging-reset> <make-sample-table>");
  }
  options.program = fs::absolute(positional[0]);
  options.generator = fs::absolute(positional[1]);
  return options;
}

// Room for every source table, one copy of the largest, its journal or
// redo log, and the block patch's table it is compared with.
void CheckSpace(const Options& options) {
  uint64_t needed = 0;
  for (const uint32_t records : options.sizes) needed += records * kBytesPerRecordAtMost;
  needed += 3 * options.sizes.back() * kBytesPerRecordAtMost;
  struct statvfs space {};
  if (statvfs(options.scratch.c_str(), &space) != 0) Fail("cannot look at " + options.scratch.string());
  const uint64_t available = uint64_t{space.f_bavail} * space.f_frsize;
  if (available < needed) {
    Fail("needs " + std::to_string(needed >> 20) + " MiB free in " + options.scratch.string() + ", has " +
         std::to_string(available >> 20) + " MiB");
  }
}

}  // namespace

// The second form of the command line, or -1 when it is not that.
int RunOneBound(int argc, char** argv) {
  if (argc != 4 || std::string(argv[1]) != "--bound") return -1;
  const std::string bound = argv[2], table = argv[3];
  if (bound == "read-once") return aging_bench::ReadOnce(table);
  if (bound == "block-patch") return aging_bench::PatchBlocks(table);
  if (bound == "crash-safe") return aging_bench::CrashSafePatch(table);
  if (bound == "redo-log") return aging_bench::RedoLogPatch(table);
  Fail("unknown bound " + bound);
}

int main(int argc, char** argv) {
  if (const int status = RunOneBound(argc, argv); status >= 0) {
    if (status != 0) Fail(std::string(argv[2]) + " failed: " + std::strerror(errno));
    return 0;
  }
  const Options options = ParseOptions(argc, argv);
  CheckSpace(options);
  std::string scratch_template = (options.scratch / "aging-bench.XXXXXX").string();
  if (mkdtemp(scratch_template.data()) == nullptr) Fail("cannot make a directory in " + options.scratch.string());
  const fs::path scratch = fs::absolute(scratch_template);
  scratch_made = scratch;
  const auto started = std::chrono::steady_clock::now();

  Report report{options.machine, options.revision, options.rounds, {}};
  std::vector<fs::path> sources;
  for (const uint32_t records : options.sizes) {
    const fs::path drive = scratch / ("source-" + std::to_string(records));
    InChild("make-sample-table " + std::to_string(records), [&] {
      if (freopen("/dev/null", "w", stdout) == nullptr) return 126;
      return Exec({options.generator, drive.string(), std::to_string(records)});
    });
    sources.push_back(drive / kTablePath);
    report.sizes.push_back({records, fs::file_size(sources.back()), {}});
  }
  const fs::path drive = scratch / "drive";
  fs::create_directories((drive / kTablePath).parent_path());
  for (int round = 0; round < options.rounds; ++round) {
    for (size_t i = 0; i < options.sizes.size(); ++i) {
      std::fprintf(stderr, "aging-bench: round %d of %d, %u records\n", round + 1, options.rounds, options.sizes[i]);
      RunRound(options, sources[i], drive, round, &report.sizes[i]);
    }
  }
  fs::remove_all(scratch);

  aging_bench::PrintTable(report, stdout);
  if (!options.json.empty() && !aging_bench::WriteJson(report, options.json)) Fail("cannot write " + options.json);
  const double minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() / 60;
  std::fprintf(stderr, "aging-bench: done in %.1f minutes\n", minutes);
  return 0;
}
