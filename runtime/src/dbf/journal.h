// The rollback journal: the old pages of a transaction, kept next to the table.
//
// Before any byte of the table is overwritten, the old content of every
// 4 KiB page of the file that the write covers is appended to
// "<table>-journal" as part of a sealed batch and synced; only then may the
// table be written. Whole pages, because a page being written when the power
// fails may come back as garbage, unchanged bytes and all. Removing the
// journal is the commit point. A journal that still holds sealed batches
// when the table is next opened ("hot") is played back, newest batch first,
// which restores the table as it was before the unfinished transaction. A
// batch torn by a crash fails its checksum and is ignored: the table bytes it
// covers were never written.
//
// The journal is made under a temporary name, synced and only then renamed
// into place, so its own name never shows a header that a power cut tore;
// a header there that fails beside a batch was damaged later, and is
// refused rather than removed.
//
// A journal is trusted only as far as it can be checked: it records the
// table file it was made for (inode number, birth time and inode
// generation) and its layout,
// and one made for another file, one whose layout disagrees with a readable
// table header, one whose owner could not have written the table, whose
// sizes exceed the file, or whose pages would change the header's layout, a
// deletion flag or anything past the end of the table is refused before a
// byte is written, and kept. doc/table_format.md describes the file.
#ifndef CORVANE_RUNTIME_DBF_JOURNAL_H_
#define CORVANE_RUNTIME_DBF_JOURNAL_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dbf/file.h"
#include "dbf/header.h"
#include "dbf/page_buffer.h"
#include "dbf/table.h"

namespace corvane::dbf {

// The old table bytes of one batch, about to be overwritten: whole pages,
// the last one cut at the end of the file. They are read straight into the
// buffer the journal writes from, behind room for the headers, so that no
// page is copied on its way to the journal. The buffer is reused, and put
// so that the first entry's pages start on a page boundary of memory, where
// the kernel copies them fastest.
class PageBatch {
 public:
  PageBatch() { Clear(); }

  void Clear() {
    used_ = kHeaderSize;
    entries_ = 0;
  }
  bool empty() const { return entries_ == 0; }
  // Room for the old bytes of [offset, offset + size) as the next entry;
  // `offset` is a page boundary. Valid until the next Add() or Clear().
  char* Add(uint64_t offset, size_t size);

  // The sizes of a batch's header and of each entry's in the journal.
  static constexpr size_t kHeaderSize = 16;
  static constexpr size_t kEntryHeaderSize = 16;

 private:
  friend class Journal;

  // The headers of the batch and its first entry fill the end of the
  // buffer's first page.
  static constexpr size_t kLead = kBufferPageSize - kHeaderSize - kEntryHeaderSize;
  char* bytes() { return buffer_.get() + kLead; }

  PageBuffer buffer_;    // grows to the largest batch, never shrinks
  size_t capacity_ = 0;  // bytes from bytes() on
  size_t used_;
  uint32_t entries_;
};

class Journal {
 public:
  static constexpr size_t kPageSize = 4096;

  // The journal of the table whose real path (links resolved) is given.
  static std::string PathFor(const std::string& table_path) { return table_path + "-journal"; }

  // The names that may be the journal of the table at `table_path` (its
  // name as found on disk): every entry of its directory equal, ignoring
  // letter case, to the name plus "-journal" (into *journals) or plus
  // "-journal-new", the name a journal is made under (into *creations).
  static Status FindCandidates(Env* env, const std::string& table_path, std::vector<std::string>* journals,
                               std::vector<std::string>* creations);
  // Whether the file at `path` has a header that passes and a batch after
  // it: a journal, whatever its name.
  static bool HoldsABatch(Env* env, const std::string& path);
  // Removes a file at a journal's temporary name that a run which stopped
  // while it made a journal for a table of `header_bytes` journal header
  // can have left; true when it did.
  static bool RemoveLeftover(Env* env, const std::string& path, uint64_t header_bytes);
  // The size of the header of a journal for a table whose header is
  // `table_header_length` bytes long.
  static uint64_t HeaderBytes(uint64_t table_header_length);

  // Creates an empty journal at `path` for the table that `layout` and
  // `table` describe, with the table's permission bits, group and (when
  // allowed) owner. On failure no journal is left behind unless the status
  // says otherwise.
  static Status Create(Env* env, const std::string& path, const Layout& layout, const FileStatus& table,
                       std::unique_ptr<Journal>* out);

  // Which checks a journal must pass to be played back: all of them, or
  // all but those of the table file's identity (inode number, birth time,
  // generation), for a journal put to a table on purpose. Those of size and
  // layout are never lifted.
  enum class Checks { kAll, kAllButIdentity };

  // For an exclusive open: plays the hot journal at `path` back into the
  // table at `table_path` and removes it; removes a journal without sealed
  // batches. A journal that fails its checks is refused with
  // kJournalRefused; nothing is then written or removed.
  static Status Recover(Env* env, const std::string& path, const std::string& table_path, File& table,
                        const FileStatus& table_status, Checks checks = Checks::kAll);
  // For a read-only open: fails when the journal at `path` waits for recovery.
  static Status CheckNoneHot(Env* env, const std::string& path, const std::string& table_path, File& table,
                             const FileStatus& table_status);
  // Makes the removal of the journal at `path` durable (the directory's
  // fsync, on a descriptor of its own each time).
  static Status SyncRemoval(Env* env, const std::string& path);
  // What dbf-journal show prints of the file at `path`: every header field
  // that can be read, each batch found and its pages, and what fails its
  // checks (those that need the table aside). Fails only when the file
  // cannot be read.
  static Status Describe(Env* env, const std::string& path, std::string* text);

  // Whether a batch has been sealed: only then can the table have been written.
  bool sealed() const { return sealed_batches_ > 0; }

  // Saves `pages` as one sealed, synced batch; fills in its headers. A
  // failure with `retryable` left nothing that a second call would not
  // simply overwrite.
  Status Append(PageBatch& pages);
  // Writes every saved page back into `table`, as far as it lies within its
  // `table_size` bytes, and syncs the table.
  Status PlayBack(File& table, uint64_t table_size);
  // Deletes the journal: the commit point. The descriptor goes with it.
  Status Unlink();
  // Deletes a journal that holds no sealed batch; nothing depends on it.
  // When that fails the journal stays usable, for a playback.
  int Discard();

 private:
  Journal(Env* env, std::string path, std::unique_ptr<File> file, uint32_t nonce, uint64_t first_batch);

  Env* env_;
  std::string path_;
  std::unique_ptr<File> file_;
  uint32_t nonce_;
  uint64_t end_;  // where the next batch goes, a page boundary
  int sealed_batches_ = 0;
};

}  // namespace corvane::dbf

#endif  // CORVANE_RUNTIME_DBF_JOURNAL_H_
