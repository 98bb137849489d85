// A dBASE table file, opened for exclusive read-write use or, for tools,
// shared read-only use.
//
// The table engine's private view of one .dbf file: the header and field
// descriptors checked at open time, a bounded window of records in memory,
// and the pending changes of the current transaction. Callers move through
// the records by number, read and write fields, and commit or roll back.
// Every call that can fail returns a Status; nothing here raises runtime
// errors: the work-area layer turns a failed Status into an error record.
//
// What callers may rely on:
//  - Open() either returns a table holding the whole-file lock of its access
//    (exclusive or shared) or fails without having written a single byte to it.
//  - Bytes that no PutNumber() changed stay byte-for-byte as they were: other
//    fields, deletion flags, the header apart from its last-update date,
//    anything after the last record.
//  - Commit() returns only once every pending change is durable (fsync).
//  - The file is never extended or truncated; a change of its size by
//    someone else is noticed at each window load and before each write.
//  - Memory use does not grow with the size of the table.
//  - The changes of a window the walk leaves are written to the journal and
//    the table on a thread of the table's own while the caller goes on. A
//    failure there is returned, as that write's own error, by the next
//    GoTo() that leaves a window or by Commit() or Close(); calling that
//    again redoes the write where the status says it is retryable.
//    Commit(), Rollback(), Close() and destruction wait for that thread.
#ifndef CORVANE_RUNTIME_DBF_TABLE_H_
#define CORVANE_RUNTIME_DBF_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/record_cursor.h"
#include "dbf/format.h"
#include "dbf/record_window.h"
#include "dbf/short_bytes.h"

namespace corvane {
class Env;
}  // namespace corvane

namespace corvane::dbf {

using corvane::Env;

// The outcome of an engine call.
struct Status {
  enum class Code {
    kOk,
    kOpenFailed,   // the file cannot be opened (missing, directory, permissions)
    kLocked,       // another process holds the exclusive lock
    kCorrupt,      // the file's bytes contradict themselves: not a table that can be read safely
    kUnsupported,  // a consistent file of a format or field layout this engine does not take
    // A journal beside the table is not played back (not made for it,
    // damaged, unknown, in the way): the table may be half-written.
    kJournalRefused,
    kReadFailed,    // an I/O error while reading records
    kWriteFailed,   // an I/O error while writing pending changes
    kCommitFailed,  // the changes could not be made durable
    kCloseFailed,
    kBadNumber,   // a numeric field holds text that is not a number
    kDataWidth,   // a number does not fit its field
    kNotNumeric,  // a number was put into a field that holds no number
  };

  Code code = Code::kOk;
  int sys_errno = 0;    // errno behind the failure, 0 when there is none
  std::string message;  // one sentence naming the file, and field and record where known
  // For a failed write, commit, sync or close: calling the same operation
  // again redoes the failed step from a state the engine trusts. A failed
  // sync of the table is never retryable: after it, the kernel may have
  // dropped the data while reporting a later sync as a success.
  bool retryable = false;

  bool ok() const { return code == Code::kOk; }
  static Status Ok() { return {}; }
};

struct FieldInfo {
  std::string name;  // as stored, cut at the first NUL, trailing blanks removed
  char type = 'C';   // descriptor type letter
  uint32_t length = 0;
  uint32_t decimals = 0;
  uint32_t offset = 0;  // from the start of the record; the deletion flag is byte 0
  format::NumberEncoding number = format::NumberEncoding::kNone;
  // Where its bit in _NullFlags is, for a field that may hold NULL: the
  // byte's offset in the record and the bit's mask; mask 0 for none.
  uint32_t null_flag_byte = 0;
  uint8_t null_flag_mask = 0;
};

class Table {
 public:
  enum class Access {
    kExclusive,  // read-write, whole-file write lock
    kReadOnly,   // for tools: whole-file read lock, every Put/Commit fails
  };

  // Where the engine meets the OS and how much of the table it keeps in
  // memory; tests replace both, everyone else uses the defaults.
  struct Options {
    Env* env = nullptr;  // nullptr: the POSIX implementation (corvane/env.h)
    // Bytes of records read at once. 0: CORVANE_TABLE_WINDOW_BYTES when it
    // is set (so that tests of whole programs get small windows), else an
    // eighth of the table's records, at least 1 MiB and at most 10 MiB: a
    // window's changes are one journal batch and one sync of the journal.
    size_t window_bytes = 0;
  };

  // The header's last-update date; years below 80 read as 20YY.
  struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
  };

  // Opens an existing table and takes its lock without waiting. An exclusive
  // open first rolls back a transaction left unfinished by an earlier process.
  static Status Open(const std::string& path, Access access, std::unique_ptr<Table>* out);
  static Status Open(const std::string& path, Access access, const Options& options, std::unique_ptr<Table>* out);
  // Plays the journal at `journal` back into the table at `path` on
  // purpose, as dbf-journal apply does: under the table's exclusive lock,
  // refusing what recovery refuses but, with `ignore_identity`, that the
  // table file is another (inode number, birth time, generation) than the
  // one the journal names; never a journal of another size or layout. The
  // table is synced and the journal removed. Refused too while the table
  // has a journal of its own that is another file.
  static Status ApplyJournal(const std::string& journal, const std::string& path, bool ignore_identity,
                             Env* env = nullptr);

  virtual ~Table() = default;  // releases the lock; pending changes are dropped

  virtual const std::string& path() const = 0;
  // The open file's permission bits (07777) as they are now; 0600 when they
  // cannot be read, so that a caller sizing access by them errs on the safe side.
  virtual uint32_t permission_bits() const = 0;
  virtual uint8_t version() const = 0;  // header byte 0
  virtual Date last_update() const = 0;
  virtual const std::vector<FieldInfo>& fields() const = 0;
  // Index into fields() of the field with this name, ignoring letter case; -1 if none.
  virtual int FindField(std::string_view name) const = 0;
  // What the table went through since the open, for an account of what a
  // run leaves: the records whose bytes commits changed (counted at each
  // commit point, the removal of the journal), and whether a Rollback()
  // discarded changes.
  virtual uint64_t committed_records() const = 0;
  virtual bool discarded_changes() const = 0;

  // These and GoTo() within the records in memory are inline: record
  // loops call them on every record.
  uint32_t record_count() const { return cursor_.record_count; }
  // 1-based number of the current record; record_count() + 1 past the last one.
  uint32_t recno() const { return cursor_.recno; }
  // The current record's deletion flag. Any flag byte other than ' ' or '*'
  // makes GoTo() fail with kCorrupt, so a record is never silently skipped.
  bool IsDeleted() const { return cursor_.record[0] == format::kDeletedFlag; }
  // The current record's bytes, pending changes included, blanks past the
  // last record; valid until the next GoTo(), Rollback() or Close().
  const char* record() const { return cursor_.record; }
  // Where record() is kept, for the runtime's inline read of a field; the
  // address holds as long as the table.
  const char* const* record_address() const { return &cursor_.record; }
  // Where record() is while a write to it would be taken, null while it
  // would be refused (read-only, a failure kept, no current record). The
  // address itself holds as long as the table, for the runtime's inline
  // test of a field that holds its text of zero already.
  const char* const* writable_record() const { return &cursor_.writable_record; }
  // The current record, its number, the count and the records in memory,
  // for the runtime's inline end test and skip, which may move it to
  // another record in memory; the address holds as long as the table.
  detail::RecordCursor* cursor() { return &cursor_; }

  // Makes record n current (1 ... record_count() + 1). Past the end there is no record.
  Status GoTo(uint32_t n) {
    if (TryGoTo(n)) [[likely]]
      return Status::Ok();
    return MoveTo(n);
  }
  // That inline path alone: true when it made record n current, false when
  // GoTo() is to be called.
  [[gnu::always_inline]] bool TryGoTo(uint32_t n) {
    if (!detail::InMemory(cursor_, n)) return false;
    char* record = detail::RecordInMemory(cursor_, n);
    if (record[0] != format::kLiveFlag && record[0] != format::kDeletedFlag) return false;
    detail::MakeCurrent(cursor_, n, record);
    return true;
  }

  // The raw bytes of a field of the current record (pending changes included).
  virtual std::string_view RawField(int field) const = 0;
  // Reads a number field: N and F strictly (blanks and all '*', the NULL
  // some writers leave, are 0; anything but a plain decimal number is
  // kBadNumber), Visual FoxPro's I, Y and B as binary; a NULL is 0.
  virtual Status GetNumber(int field, double* value) const = 0;
  // Writes a number in the field's width and decimals, right-aligned, or in
  // its binary form, and clears its NULL bit; a value that does not fit is
  // kDataWidth and leaves the field as it was. A zero to an N or F field,
  // the value most writes store, is written inline where nothing refuses it.
  Status PutNumber(int field, double value) {
    if (TryPutNumber(field, value)) [[likely]]
      return Status::Ok();
    return PutAnyNumber(field, value);
  }
  // A zero into a numeric field of a writable_record() that the caller
  // found holding other text, without comparing again. (A record marked
  // whose bytes are the same after all costs a comparison at its spill.)
  [[gnu::always_inline]] void ReplaceWithZero(int field) {
    const NumericField& numeric = cursor_.numeric[field];
    StoreField(numeric.offset, numeric.zero, numeric.length);
  }
  // That inline path alone: true when it wrote the value, false when
  // PutNumber() is to be called.
  [[gnu::always_inline]] bool TryPutNumber(int field, double value) {
    const NumericField& numeric = cursor_.numeric[field];
    if (value != 0 || numeric.length == 0 || cursor_.writable_record == nullptr) return false;
    WriteField(numeric.offset, numeric.zero, numeric.length);
    return true;
  }

  // Makes every pending change durable and stamps the header's last-update
  // date when something was written; a no-op for an unchanged table.
  virtual Status Commit() = 0;
  // Discards every change made since the last commit, including any already
  // spilled to the file.
  virtual Status Rollback() = 0;
  // True while the table holds a change since its last commit (in memory or
  // spilled), or a commit that did not finish.
  virtual bool has_changes() const = 0;
  // Commits pending changes, releases the lock and closes the file. When the
  // commit fails the table stays open with its changes: try again, or roll
  // back and close. Once the file is closed, even by a close that failed,
  // Commit(), Rollback() and Close() succeed without touching anything and
  // GoTo() fails.
  virtual Status Close() = 0;

 protected:
  // What the inline members read; the implementation keeps it current.
  // Where a numeric field's bytes are and its text of zero; length 0 for
  // a field that is not numeric.
  struct NumericField {
    uint32_t offset = 0;
    uint32_t length = 0;
    char zero[format::kMaxNumericLength] = {};
  };
  // The part the runtime reads (corvane/record_cursor.h), and where the
  // inline writes find the window and the numeric fields.
  struct Cursor : detail::RecordCursor {
    RecordWindow* window = nullptr;         // which holds the records
    const NumericField* numeric = nullptr;  // one per field
  };
  static_assert(format::kLiveFlag == detail::kLiveRecordFlag && format::kDeletedFlag == detail::kDeletedRecordFlag);
  // GoTo() and PutNumber() for every case their inline paths do not take.
  virtual Status MoveTo(uint32_t n) = 0;
  virtual Status PutAnyNumber(int field, double value) = 0;

  // Stores a field's new text in the current record, which is a real one;
  // a record whose bytes change is marked for the journal and the file.
  [[gnu::always_inline]] void WriteField(uint32_t offset, const char* text, uint32_t length) {
    if (SameShortBytes(cursor_.writable_record + offset, text, length)) return;
    StoreField(offset, text, length);
  }
  [[gnu::always_inline]] void StoreField(uint32_t offset, const char* text, uint32_t length) {
    CopyShortBytes(cursor_.writable_record + offset, text, length);
    cursor_.window->MarkChanged(cursor_.recno - 1);
  }

  Cursor cursor_;
};

}  // namespace corvane::dbf

#endif  // CORVANE_RUNTIME_DBF_TABLE_H_
