// The bench's own bounds for the aging reset: what reading the table, and
// rewriting it plainly or crash-safely, costs on this machine at the least.
//
// Each bound is a few system calls around a 1 MiB block of whole records,
// read into and written from page-aligned buffers, and the same patch the
// job makes: in
// every record not marked deleted, a negative UNITS and the five aging
// columns become a formatted 0, and the header's date becomes today's. Each
// returns 0 when done and 1 on any failure (errno set), for a child
// process's exit code; none of them checks the table beyond finding its
// fields.
#ifndef CORVANE_BENCH_BASELINES_H_
#define CORVANE_BENCH_BASELINES_H_

#include <string>

namespace aging_bench {

// (a) Reads the whole file once in 1 MiB blocks: the floor for a run that
// only looks at every record. The bench's fresh copy leaves the file in the
// page cache, so this reads a warm cache, as the program's second run does.
int ReadOnce(const std::string& table);

// (b) Patches block by block in place, then one fdatasync: the floor for a
// run that rewrites the table without caring for a crash.
int PatchBlocks(const std::string& table);

// (c) Patches as the engine's rollback journal demands, without its
// checksums: the journal is made under a temporary name, synced, renamed and
// its directory synced; before each block is written (10 MiB of records,
// the engine's window, in place of the others' 1 MiB), the old whole 4 KiB
// pages it covers (the header page too, with the last block) are appended to
// the journal as one batch and fdatasync'ed, and the block's write is started
// to the disk (sync_file_range); then the table is fdatasync'ed,
// the journal removed and the directory synced. The same reads, writes and
// syncs as the program's first run; bench/README.md has the counts.
int CrashSafePatch(const std::string& table);

// (d) Patches crash-safely with a whole-page redo log in place of (c)'s
// rollback journal: the new whole pages of every block streamed to a log
// under a temporary name, followed by where each run of them goes; one
// fdatasync, the rename into place and its directory synced (the commit
// point); then the pages copied from the log into the table, the table
// fdatasync'ed, the log removed and the directory synced. Every write of
// pages is started to the disk at once, as (c)'s table writes are.
int RedoLogPatch(const std::string& table);

}  // namespace aging_bench

#endif  // CORVANE_BENCH_BASELINES_H_
