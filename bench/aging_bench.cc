// Measures the aging reset against the bare cost of reading and rewriting
// the same table file, in the same run, and prints the ratios.
//
//   aging-bench <aging-reset> <make-sample-table> [records] [rounds]
//
// Baseline: a child process that reads the whole file in 1 MiB blocks,
// writes every block back in place and syncs once: the physical limit of a
// job that rewrites the table. Each round times both on fresh copies of one
// generated table; the medians are compared. Peak memory is the children's
// maximum resident set size.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Sample {
  double seconds;
  long peak_kib;
};

// Runs f in a child process and measures its wall time and peak memory.
template <class F>
Sample InChild(F f) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) _exit(f());
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "aging-bench: a measured run failed (status %d)\n", status);
    std::exit(1);
  }
  return {seconds, usage.ru_maxrss};
}

int RewriteInPlace(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR);
  if (fd < 0) return 1;
  std::vector<char> block(1 << 20);
  off_t offset = 0;
  for (;;) {
    const ssize_t n = pread(fd, block.data(), block.size(), offset);
    if (n < 0) return 1;
    if (n == 0) break;
    if (pwrite(fd, block.data(), static_cast<size_t>(n), offset) != n) return 1;
    offset += n;
  }
  return fdatasync(fd) == 0 && close(fd) == 0 ? 0 : 1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: aging-bench <aging-reset> <make-sample-table> [records] [rounds]\n");
    return 2;
  }
  const std::string program = argv[1];
  const std::string generator = argv[2];
  const std::string records = argc > 3 ? argv[3] : "1000000";
  const int rounds = argc > 4 ? std::atoi(argv[4]) : 5;

  char scratch_template[] = "/tmp/aging-bench.XXXXXX";
  const fs::path scratch = mkdtemp(scratch_template);
  const fs::path source = scratch / "source";
  const fs::path drive = scratch / "drive";
  if (std::system((generator + " " + source.string() + " " + records + " >/dev/null").c_str()) != 0) return 1;
  const fs::path table = drive / "Quor" / "Data" / "VIDF06.DBF";
  const auto fresh_copy = [&] {
    fs::remove_all(drive);
    fs::create_directories(table.parent_path());
    fs::copy_file(source / "Quor" / "Data" / "VIDF06.DBF", table);
  };

  std::vector<double> baseline, job;
  long baseline_kib = 0, job_kib = 0;
  for (int round = 0; round < rounds; ++round) {
    fresh_copy();
    const Sample bare = InChild([&] { return RewriteInPlace(table.string()); });
    fresh_copy();
    const Sample reset = InChild([&] {
      setenv("CORVANE_DRIVE_C", drive.c_str(), 1);
      setenv("CORVANE_CONSOLE", "none", 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      return 127;
    });
    baseline.push_back(bare.seconds);
    job.push_back(reset.seconds);
    baseline_kib = std::max(baseline_kib, bare.peak_kib);
    job_kib = std::max(job_kib, reset.peak_kib);
  }
  const double size_mib = static_cast<double>(fs::file_size(table)) / (1 << 20);
  fs::remove_all(scratch);

  const double bare_s = Median(baseline), job_s = Median(job);
  std::printf("table: %s records, %.1f MiB; %d rounds, medians\n", records.c_str(), size_mib, rounds);
  std::printf("baseline  read + rewrite + sync : %8.3f s  peak %7ld KiB\n", bare_s, baseline_kib);
  std::printf("aging-reset                     : %8.3f s  peak %7ld KiB\n", job_s, job_kib);
  std::printf("time ratio   (job / baseline)   : %8.2f\n", job_s / bare_s);
  std::printf("memory ratio (job / baseline)   : %8.2f\n",
              static_cast<double>(job_kib) / static_cast<double>(baseline_kib));
  return 0;
}
