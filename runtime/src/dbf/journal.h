// The rollback journal: the old bytes of a transaction, kept next to the table.
//
// Before any byte of the table is overwritten, its old value is appended to
// "<table>-journal" as part of a sealed batch and synced; only then may the
// table be written. Removing the journal is the commit point. A journal that
// still holds sealed batches when the table is next opened ("hot") is played
// back, newest batch first, which restores the table as it was before the
// unfinished transaction. A batch torn by a crash fails its checksum and is
// ignored: the table bytes it covers were never written. doc/table_format.md
// describes the file.
#ifndef CORVANE_RUNTIME_DBF_JOURNAL_H_
#define CORVANE_RUNTIME_DBF_JOURNAL_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dbf/file.h"
#include "dbf/table.h"

namespace corvane::dbf {

// Table bytes about to be overwritten: where they are and what they hold now.
struct ByteRun {
  uint64_t offset = 0;
  const char* old_bytes = nullptr;
  size_t size = 0;
};

class Journal {
 public:
  static std::string PathFor(const std::string& table_path) { return table_path + "-journal"; }

  // Creates an empty journal for a table of `table_size` bytes.
  static Status Create(Env* env, const std::string& table_path, uint64_t table_size,
                       std::unique_ptr<Journal>* out);

  // For an exclusive open: plays back a hot journal into `table` and removes
  // it; removes a journal without sealed batches. *recovered tells whether
  // the table was written. Nothing is written when the journal does not
  // belong to a table of `table_size` bytes.
  static Status Recover(Env* env, const std::string& table_path, File& table, uint64_t table_size,
                        bool* recovered);
  // For a read-only open: fails when a hot journal is waiting for recovery.
  static Status CheckNoneHot(Env* env, const std::string& table_path, uint64_t table_size);

  // Saves the old bytes of `runs` as one sealed, synced batch.
  Status Append(const std::vector<ByteRun>& runs);
  // Writes every saved byte back into `table` and syncs it.
  Status PlayBack(File& table);
  // Deletes the journal and syncs the directory. *removed tells whether the
  // unlink, the commit point, happened: a failed directory sync after it
  // leaves the transaction committed but not yet proven durable.
  Status Remove(bool* removed);

 private:
  Journal(Env* env, std::string path, std::unique_ptr<File> file, uint32_t nonce,
          uint64_t table_size);

  Env* env_;
  std::string path_;
  std::unique_ptr<File> file_;
  uint32_t nonce_;
  uint64_t table_size_;
  uint64_t end_;             // where the next batch goes
  bool dir_synced_ = false;  // the new entry reached the directory
  std::vector<char> batch_;  // reused between appends
};

}  // namespace corvane::dbf

#endif  // CORVANE_RUNTIME_DBF_JOURNAL_H_
