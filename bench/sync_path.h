// A file or a directory made durable, for the bench's fresh copies and for
// the crash-safe bound's journal.
#ifndef CORVANE_BENCH_SYNC_PATH_H_
#define CORVANE_BENCH_SYNC_PATH_H_

#include <string>

namespace aging_bench {

// fsync of `path`, and with `whole_file_system` a syncfs of the file system
// it lies on as well; false on any failure (errno set).
bool SyncPath(const std::string& path, bool whole_file_system = false);

}  // namespace aging_bench

#endif  // CORVANE_BENCH_SYNC_PATH_H_
