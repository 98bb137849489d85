// The table engine: open-time checks, the record window, and the
// transaction that turns PutNumber() calls into journaled, synced writes.
#include "dbf/table.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "dbf/background_writer.h"
#include "dbf/error.h"
#include "dbf/file.h"
#include "dbf/format.h"
#include "dbf/header.h"
#include "dbf/journal.h"
#include "dbf/numeric_field.h"
#include "dbf/record_window.h"
#include "dbf/short_bytes.h"

namespace corvane::dbf {
namespace {

using Code = Status::Code;

// A large table's window is large enough that the journal's syncs, one a
// window that changes, cost little beside the writes, and small enough that
// the five buffers of its size (three of records, two of old pages) keep the
// memory well below 64 MiB. A smaller table gets windows of an eighth of its
// records, down to 1 MiB, so that its walk and its writes still overlap.
constexpr size_t kLargestWindowBytes = size_t{10} << 20;
constexpr size_t kSmallestWindowBytes = size_t{1} << 20;
static_assert(format::kMaxNumericLength <= kMaxShortBytes);
constexpr uint64_t kPage = Journal::kPageSize;

size_t DefaultWindowBytes(uint64_t records_bytes) {
  const size_t sized =
      static_cast<size_t>(std::clamp<uint64_t>(records_bytes / 8, kSmallestWindowBytes, kLargestWindowBytes));
  const char* knob = std::getenv("CORVANE_TABLE_WINDOW_BYTES");
  if (knob == nullptr) return sized;
  char* end = nullptr;
  unsigned long long bytes = std::strtoull(knob, &end, 10);
  return end != knob && *end == '\0' && bytes > 0 ? static_cast<size_t>(bytes) : sized;
}

// The whole pages of a file of `file_size` bytes that [offset, offset + size) touches.
struct PageSpan {
  uint64_t begin;
  uint64_t end;
};

PageSpan PagesOf(uint64_t offset, uint64_t size, uint64_t file_size) {
  return {offset / kPage * kPage, std::min((offset + size + kPage - 1) / kPage * kPage, file_size)};
}

void Today(uint8_t date[format::kDateSize]) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  date[0] = static_cast<uint8_t>(local.tm_year);  // tm_year already counts from 1900
  date[1] = static_cast<uint8_t>(local.tm_mon + 1);
  date[2] = static_cast<uint8_t>(local.tm_mday);
}

std::string NumberText(double value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("?");
}

class TableImpl final : public Table {
 public:
  TableImpl(Env* env, std::string path, std::string journal_path, Access access, std::unique_ptr<File> file,
            Layout layout, uint32_t window_capacity)
      : env_(env),
        path_(std::move(path)),
        journal_path_(std::move(journal_path)),
        access_(access),
        file_(std::move(file)),
        layout_(std::move(layout)),
        window_(layout_.header_length, layout_.record_length, window_capacity),
        blank_record_(layout_.record_length, ' '),
        numeric_(layout_.fields.size()) {
    std::memcpy(date_, layout_.date, sizeof date_);
    for (size_t i = 0; i < layout_.fields.size(); ++i) {
      const FieldInfo& info = layout_.fields[i];
      // Always fits: a field has room for "0." and its decimals. A field
      // that may hold NULL has its NULL bit cleared by PutAnyNumber() too.
      if (info.number != format::NumberEncoding::kText || info.null_flag_mask != 0) continue;
      FormatNumber(0.0, info.length, info.decimals, numeric_[i].zero);
      numeric_[i].offset = info.offset;
      numeric_[i].length = info.length;
    }
    cursor_.record_count = layout_.record_count;
    cursor_.record_length = layout_.record_length;
    cursor_.window = &window_;
    cursor_.numeric = numeric_.data();
    PositionPastEnd();
    ShowWritable();
  }

  ~TableImpl() override {
    if (file_ == nullptr || journal_ == nullptr) return;
    Rollback();  // best effort; a journal left behind is played back at the next open
  }

  const std::string& path() const override { return path_; }
  uint32_t permission_bits() const override {
    FileStatus now;
    if (file_ == nullptr || file_->Stat(&now) != 0) return 0600;
    return now.mode;
  }
  uint8_t version() const override { return layout_.version; }
  Date last_update() const override {
    int yy = date_[0];
    return {yy < 80 ? 2000 + yy : format::kDateYearBase + yy, date_[1], date_[2]};
  }
  const std::vector<FieldInfo>& fields() const override { return layout_.fields; }
  uint64_t committed_records() const override { return committed_records_; }
  bool discarded_changes() const override { return discarded_changes_; }

  int FindField(std::string_view name) const override {
    for (size_t i = 0; i < layout_.fields.size(); ++i) {
      const std::string& candidate = layout_.fields[i].name;
      if (candidate.size() == name.size() &&
          std::equal(name.begin(), name.end(), candidate.begin(), [](char a, char b) {
            return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
          })) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }

  Status MoveToThrowing(uint32_t n) {
    if (file_ == nullptr) return MakeError(Code::kReadFailed, 0, path_ + " is closed");
    assert(n >= 1 && n <= layout_.record_count + 1);
    uint32_t index = n - 1;
    if (!window_.Contains(index)) {
      if (n > layout_.record_count || n == 0) {
        PositionPastEnd();
        return Status::Ok();
      }
      Status status = MoveWindow(index);
      if (!status.ok()) {
        PositionPastEnd();
        return status;
      }
    }
    char* record = window_.Record(index);
    if (record[0] != format::kLiveFlag && record[0] != format::kDeletedFlag) {
      PositionPastEnd();
      return MakeError(Code::kCorrupt, 0,
                       path_ + ": record " + std::to_string(n) + " has deletion flag " +
                           Quoted(std::string_view(record, 1)) + ", neither blank nor '*'");
    }
    cursor_.record = record;
    cursor_.recno = n;
    ShowWritable();
    return Status::Ok();
  }

  std::string_view RawField(int field) const override {
    const FieldInfo& info = Field(field);
    return std::string_view(cursor_.record + info.offset, info.length);
  }

  Status GetNumber(int field, double* value) const override {
    const FieldInfo& info = Field(field);
    if (info.number == format::NumberEncoding::kNone) return NotNumeric(info);
    if (IsNull(info)) {
      *value = 0;
      return Status::Ok();
    }
    std::string_view text = RawField(field);
    if (info.number != format::NumberEncoding::kText) {
      *value = ReadBinaryNumber(info.number, text.data());
      return Status::Ok();
    }
    if (!ParseFieldNumber(text, info.decimals, value)) {
      return MakeError(Code::kBadNumber, 0,
                       path_ + ": field " + info.name + " of record " + std::to_string(cursor_.recno) + " holds " +
                           Quoted(text) + ", which is not a number");
    }
    return Status::Ok();
  }

  Status PutAnyNumberThrowing(int field, double value) {
    const FieldInfo& info = Field(field);
    if (cursor_.writable_record == nullptr || info.number == format::NumberEncoding::kNone) {
      return RefusedPut(info);
    }
    char text[format::kMaxNumericLength];
    const bool fits = info.number == format::NumberEncoding::kText
                          ? FormatNumber(value, info.length, info.decimals, text)
                          : WriteBinaryNumber(info.number, value, text);
    if (!fits) return DoesNotFit(info, value);
    WriteField(info.offset, text, info.length);
    if (IsNull(info)) {
      const char flags = static_cast<char>(cursor_.record[info.null_flag_byte] & ~info.null_flag_mask);
      WriteField(info.null_flag_byte, &flags, 1);
    }
    return Status::Ok();
  }

  Status CommitThrowing() {
    if (file_ == nullptr) return Status::Ok();
    if (!failure_.ok()) return failure_;
    Status status = Settle();
    if (!status.ok()) return status;
    status = FinishCommit();
    if (!status.ok()) return status;
    if (!window_.changed() && journal_ == nullptr) return Status::Ok();
    uint8_t today[format::kDateSize];
    Today(today);
    status = Flush(today, Spilling::kNow);
    if (!status.ok()) return status;
    window_.Accept();
    if (journal_ == nullptr) return Status::Ok();  // changed and changed back: nothing written
    if (int err = file_->Sync()) {
      return Fail(MakeError(Code::kCommitFailed, err, "cannot make the changes to " + path_ + " durable; roll back"));
    }
    pending_ = CommitStep::kRemoveJournal;
    return FinishCommit();
  }

  Status MoveTo(uint32_t n) override {
    return WithinMemory([&] { return MoveToThrowing(n); });
  }

  Status PutAnyNumber(int field, double value) override {
    return WithinMemory([&] { return PutAnyNumberThrowing(field, value); });
  }

  Status Commit() override {
    return WithinMemory([&] { return CommitThrowing(); });
  }

  Status Rollback() override {
    return WithinMemory([&] { return RollbackThrowing(); });
  }

  Status Close() override {
    return WithinMemory([&] { return CloseThrowing(); });
  }

  bool has_changes() const override { return file_ != nullptr && (window_.changed() || journal_ != nullptr); }

  Status RollbackThrowing() {
    if (file_ == nullptr) return Status::Ok();
    // A spill in flight ends first; whatever it wrote, the journal undoes.
    writer_.Wait();
    spill_state_ = SpillState::kNone;
    EndReadAhead();
    window_.DropAhead();  // the playback may write where it was read
    // A removal whose durability was not proven: committed, nothing to undo.
    if (pending_ == CommitStep::kSyncDirectory) pending_ = CommitStep::kNone;
    if (journal_ != nullptr || window_.changed()) discarded_changes_ = true;
    transaction_records_ = 0;
    if (journal_ == nullptr) {
      // Nothing was written: the file holds the records as they were.
      window_.Accept();
      failure_ = Status::Ok();
      ShowWritable();
      stamped_ = false;
      if (!ReloadWindow().ok()) ClearWindow();
      return Status::Ok();
    }
    FileStatus now;
    if (int err = file_->Stat(&now)) {
      return Fail(MakeError(Code::kWriteFailed, err, "cannot examine " + path_));
    }
    Status status = journal_->PlayBack(*file_, now.size);
    if (!status.ok()) return Fail(status);
    // A journal left behind after this would only restore the same bytes again.
    status = journal_->Unlink();
    if (!status.ok()) return status;
    journal_.reset();
    pending_ = CommitStep::kNone;
    failure_ = Status::Ok();
    ShowWritable();
    stamped_ = false;
    // The rollback is done; a window that cannot be read again now is read,
    // and its failure reported, by the next move.
    if (!ReloadWindow().ok()) ClearWindow();
    return Status::Ok();
  }

  Status CloseThrowing() {
    if (file_ == nullptr) return Status::Ok();
    // A table whose changes cannot be committed stays open with them, so
    // that the caller can try again or roll back before closing.
    Status status = Commit();
    if (!status.ok()) return status;
    int err = file_->Close();
    file_.reset();
    ClearWindow();
    PositionPastEnd();
    if (err != 0) return MakeError(Code::kCloseFailed, err, "cannot close " + path_);
    return Status::Ok();
  }

 private:
  const FieldInfo& Field(int field) const {
    assert(field >= 0 && static_cast<size_t>(field) < layout_.fields.size());
    return layout_.fields[static_cast<size_t>(field)];
  }

  bool IsNull(const FieldInfo& info) const {
    return (static_cast<uint8_t>(cursor_.record[info.null_flag_byte]) & info.null_flag_mask) != 0;
  }

  // Why PutNumber() cannot write `info` at all; out of its way.
  [[gnu::cold, gnu::noinline]] Status RefusedPut(const FieldInfo& info) const {
    if (access_ != Access::kExclusive) {
      return MakeError(Code::kWriteFailed, EBADF, path_ + " is open read-only");
    }
    if (!failure_.ok()) return failure_;
    if (info.number == format::NumberEncoding::kNone) return NotNumeric(info);
    return MakeError(Code::kWriteFailed, 0, path_ + ": no record to write field " + info.name + " to (past the last)");
  }

  [[gnu::cold, gnu::noinline]] Status DoesNotFit(const FieldInfo& info, double value) const {
    const std::string layout = info.number == format::NumberEncoding::kText
                                   ? "(" + std::to_string(info.length) + "," + std::to_string(info.decimals) + ")"
                                   : "";
    return MakeError(Code::kDataWidth, 0,
                     path_ + ": " + NumberText(value) + " does not fit field " + info.name + " " +
                         std::string(1, info.type) + layout + " of record " + std::to_string(cursor_.recno) +
                         "; the field is unchanged");
  }

  Status NotNumeric(const FieldInfo& info) const {
    return MakeError(Code::kNotNumeric, 0,
                     path_ + ": field " + info.name + " has type " + std::string(1, info.type) +
                         (format::HasBacklink(layout_.version) ? ", not N, F, I, Y or B" : ", not N or F"));
  }

  // Out of memory inside an operation is a failure of the table like an
  // I/O error: kept, so that nothing more is written and a commit cannot
  // make a half-done change durable; a rollback puts the table back.
  template <class Operation>
  Status WithinMemory(Operation operation) {
    try {
      return operation();
    } catch (const std::bad_alloc&) {
      return Fail(MakeError(Code::kWriteFailed, ENOMEM, "not enough memory for the changes to " + path_));
    }
  }

  // Keeps `status` as the answer to every later write and commit, which no
  // retry of theirs can mend.
  Status Fail(Status status) {
    failure_ = status;
    failure_.retryable = false;
    ShowWritable();
    return status;
  }

  void ShowWritable() {
    cursor_.writable = access_ == Access::kExclusive && failure_.ok();
    const bool real = cursor_.recno <= layout_.record_count;
    cursor_.writable_record = cursor_.writable && real ? cursor_.record : nullptr;
  }

  void PositionPastEnd() {
    cursor_.record = blank_record_.data();
    cursor_.recno = layout_.record_count + 1;
    cursor_.writable_record = nullptr;
  }

  // Shows GoTo()'s inline path the records loaded now, none after a failed load.
  void ShowWindow() {
    cursor_.size = window_.size();
    cursor_.first = window_.first();
    cursor_.records = cursor_.size > 0 ? window_.Record(window_.first()) : nullptr;
  }

  void ClearWindow() {
    EndReadAhead();
    window_.Clear();
    ShowWindow();
  }

  // The size the table had when it was opened is the only one it may have:
  // the engine never changes it, and another program that did would make
  // every record offset suspect.
  Status CheckSize(Code code, FileStatus* now) {
    if (int err = file_->Stat(now)) {
      return MakeError(code, err, "cannot examine " + path_);
    }
    if (now->size != layout_.file_size) {
      return MakeError(code, 0,
                       "The table file changed size while it was open: " + path_ + " had " +
                           std::to_string(layout_.file_size) + " bytes and now has " + std::to_string(now->size) +
                           " bytes");
    }
    return Status::Ok();
  }

  // The steps of a commit after the table's sync, which a failure leaves
  // to be done again: removing the journal (the commit point), then
  // proving the removal durable.
  Status FinishCommit() {
    if (pending_ == CommitStep::kRemoveJournal) {
      Status status = journal_->Unlink();
      if (!status.ok()) return status;
      journal_.reset();
      committed_records_ += transaction_records_;
      transaction_records_ = 0;
      if (stamped_) std::memcpy(date_, stamped_date_, sizeof date_);
      stamped_ = false;
      pending_ = CommitStep::kSyncDirectory;
    }
    if (pending_ == CommitStep::kSyncDirectory) {
      Status status = Journal::SyncRemoval(env_, journal_path_);
      if (!status.ok()) return status;
      pending_ = CommitStep::kNone;
    }
    return Status::Ok();
  }

  // The old pages of a spill, read before it into a batch of their own.
  struct OldPages {
    PageBatch* batch = nullptr;     // none read
    FileStatus now;                 // the table as they were read
    const char* records = nullptr;  // the changed records' old bytes among them
    Status status;                  // a failure, reported by the spill's step
    bool kept = false;              // and kept (Fail) when reported
  };

  // Sequential walks forward start the window at the wanted record; walks
  // backward end it there, so either direction reads each block once.
  Status MoveWindow(uint32_t index) {
    // While the spill before is being written, this window's old pages are
    // read already: that spill writes none of this window's records, and a
    // page it shares with them is put back by a rollback from the older
    // batch, which holds it as it was before either was written.
    OldPages early;
    if (window_.changed() && spill_state_ == SpillState::kInFlight) {
      early.batch = SpareBatch();
      ReadOldPages(window_.ChangedRecords(), false, &early);
    }
    // The window before's spill ends first: its buffer is the one to read into.
    Status status = Settle();
    if (!status.ok()) return status;
    if (window_.changed()) {
      status = Flush(nullptr, Spilling::kInBackground, &early);
      if (!status.ok()) return status;
    }
    uint32_t capacity = window_.capacity();
    uint32_t first = index;
    if (index < window_.first() && window_.size() > 0) {
      first = index + 1 >= capacity ? index + 1 - capacity : 0;
    }
    return LoadWindow(first);
  }

  Status LoadWindow(uint32_t first) {
    EndReadAhead();
    FileStatus now;
    Status status = CheckSize(Code::kReadFailed, &now);
    if (!status.ok()) return status;
    uint32_t count = std::min(window_.capacity(), layout_.record_count - first);
    bool complete = true;
    int err = 0;
    const bool taken = window_.TakeAhead(first, count);
    // The records after these are read ahead while these are worked on,
    // and, where these are read here, while they are read: a walk that
    // starts reads two windows at once.
    StartReadAhead(first, count);
    if (!taken) err = window_.Load(*file_, first, count, &complete);
    ShowWindow();
    if (err == 0 && !complete) {
      status = CheckSize(Code::kReadFailed, &now);  // it shrank while being read
      if (!status.ok()) return status;
    }
    if (err != 0 || !complete) {
      return MakeError(
          Code::kReadFailed, err,
          "cannot read records " + std::to_string(first + 1) + " to " + std::to_string(first + count) + " of " + path_);
    }
    return Status::Ok();
  }

  // A walk forward reads the window after this one while this one is
  // worked on, when the writer has no spill to run: a walk that changes
  // nothing then costs its reads off the caller's thread. Nothing but a
  // spill of this window writes the table until the next load, and this
  // window's records end where those begin.
  void StartReadAhead(uint32_t first, uint32_t count) {
    const bool forward = first == walk_end_;
    walk_end_ = first + count;
    if (!forward || walk_end_ >= layout_.record_count || spill_state_ == SpillState::kInFlight) return;
    window_.BeginAhead(walk_end_, std::min(window_.capacity(), layout_.record_count - walk_end_));
    read_ahead_in_flight_ = true;
    writer_.Start([this] { window_.ReadAhead(*file_); });
  }

  // Waits for the read ahead in flight: the writer is free, and the window
  // may be changed, after it.
  void EndReadAhead() {
    if (!read_ahead_in_flight_) return;
    writer_.Wait();
    read_ahead_in_flight_ = false;
  }

  Status ReloadWindow() {
    if (window_.size() == 0) return Status::Ok();
    Status status = LoadWindow(window_.first());
    if (!status.ok()) {
      PositionPastEnd();
    } else if (window_.Contains(cursor_.recno - 1)) {
      cursor_.record = window_.Record(cursor_.recno - 1);  // the records are in the other buffer now
      ShowWritable();
    }
    return status;
  }

  // Journals the old content of every page that the window's changes (and
  // the header date, when `new_date` is given) will touch, then writes the
  // new bytes in place: now, or on the writer's thread, the outcome then
  // seen by the next Settle(). The window still holds them as changes: a
  // commit accepts them, a move loads other records over them.
  enum class Spilling { kNow, kInBackground };
  Status Flush(const uint8_t* new_date, Spilling when, OldPages* early = nullptr) {
    if (!failure_.ok()) return failure_;
    Status status = FinishCommit();
    if (!status.ok()) return status;
    RecordWindow::Extent records = window_.ChangedRecords();
    if (records.size == 0 && journal_ == nullptr) return Status::Ok();  // nothing was ever written
    bool stamp = new_date != nullptr && std::memcmp(new_date, date_, sizeof date_) != 0;
    if (records.size == 0 && !stamp) return Status::Ok();

    OldPages pages;
    if (early != nullptr && early->batch != nullptr) {
      pages = std::move(*early);
    } else {
      pages.batch = SpareBatch();
      ReadOldPages(records, stamp, &pages);
    }
    if (!pages.status.ok()) return pages.kept ? Fail(pages.status) : pages.status;
    spill_ = Spill{};
    spill_.batch = pages.batch;
    if (records.size > 0) spill_.extent = RecordWindow::Differing(records, pages.records);
    if (spill_.extent.size == 0 && (!stamp || journal_ == nullptr)) return Status::Ok();  // changed back
    if (stamp) {
      spill_.stamp = true;
      std::memcpy(spill_.date, new_date, sizeof spill_.date);
    }
    status = EnsureJournal(pages.now);
    if (!status.ok()) return status;
    // Counted once: a spill that fails is done again, not made anew.
    transaction_records_ += RecordWindow::CountDiffering(records, spill_.extent, pages.records, layout_.record_length);
    if (when == Spilling::kInBackground) {
      spill_state_ = SpillState::kInFlight;
      writer_.Start([this] { WriteSpill(); });
      return Status::Ok();
    }
    WriteSpill();
    return FinishSpill();
  }

  // The durable writes of a spill, on either thread: the batch of old
  // pages appended to the journal and synced, then the table's new bytes.
  // Touches nothing but the journal, the table file and spill_.
  void WriteSpill() {
    spill_.status = journal_->Append(*spill_.batch);
    spill_.table_written = false;
    if (!spill_.status.ok()) return;
    spill_.table_written = true;
    const RecordWindow::Extent& extent = spill_.extent;
    if (extent.size > 0) {
      if (int err = WriteFully(*file_, extent.offset, extent.bytes, extent.size)) {
        spill_.status = MakeError(Code::kWriteFailed, err, "cannot write records of " + path_);
        return;
      }
      // On its way to the disk while the walk goes on, rather than all at
      // the commit's sync.
      file_->StartWriteBack(extent.offset, extent.size);
    }
    if (spill_.stamp) {
      if (int err =
              WriteFully(*file_, format::kDateOffset, reinterpret_cast<const char*>(spill_.date), format::kDateSize)) {
        spill_.status = MakeError(Code::kWriteFailed, err, "cannot write the header of " + path_);
      }
    }
  }

  // The outcome of the spill that ran, as today's error of the step that
  // failed. A failure that leaves the table as it was before the
  // transaction wrote to it is retryable: the journal is then dropped and
  // the retry makes a new one. A retryable failure leaves the spill to be
  // done again by the next Settle().
  Status FinishSpill() {
    spill_state_ = SpillState::kNone;
    Status status = std::move(spill_.status);
    if (status.ok()) {
      if (spill_.stamp) {
        std::memcpy(stamped_date_, spill_.date, sizeof stamped_date_);
        stamped_ = true;
      }
      return status;
    }
    if (spill_.table_written) return Fail(status);
    if (!journal_->sealed()) {
      // The table has not been written in this transaction: without the
      // journal it is exactly as before.
      if (journal_->Discard() != 0) return Fail(status);
      journal_.reset();
      status.retryable = true;
    }
    if (!status.retryable) return Fail(status);
    spill_state_ = SpillState::kToRedo;
    return status;
  }

  // Waits for the spill in flight and reports its failure; redoes, here
  // and now, one whose failure a retry mends. Every step that leaves a
  // window, and the commit, goes through here first.
  Status Settle() {
    EndReadAhead();
    if (spill_state_ == SpillState::kInFlight) {
      writer_.Wait();
      return FinishSpill();
    }
    if (spill_state_ != SpillState::kToRedo) return Status::Ok();
    if (journal_ == nullptr) {
      FileStatus now;
      Status status = CheckSize(Code::kWriteFailed, &now);
      if (!status.ok()) return Fail(status);
      status = EnsureJournal(now);
      if (!status.ok()) return status;
    }
    WriteSpill();
    return FinishSpill();
  }

  // Makes the transaction's journal if it has none yet. A creation that
  // failed before the table was touched may be retried; any other failure
  // is kept.
  Status EnsureJournal(const FileStatus& now) {
    if (journal_ != nullptr) return Status::Ok();
    Status status = Journal::Create(env_, journal_path_, layout_, now, &journal_);
    return status.ok() || status.retryable ? status : Fail(status);
  }

  // The batch that no spill in flight or to be redone holds.
  PageBatch* SpareBatch() { return spill_.batch == &batches_[0] ? &batches_[1] : &batches_[0]; }

  // Checks the table's size and reads the pages that the changed `records`
  // (and the date, when `stamp`) lie in into pages->batch, as the file
  // still holds them. Changes nothing else, so that it can run while a
  // spill is in flight.
  void ReadOldPages(const RecordWindow::Extent& records, bool stamp, OldPages* pages) {
    FileStatus& now = pages->now;
    pages->status = CheckSize(Code::kWriteFailed, &now);
    if (!pages->status.ok()) {
      pages->kept = true;
      return;
    }
    PageSpan spans[2];
    size_t count = 0;
    if (stamp) spans[count++] = PagesOf(format::kDateOffset, format::kDateSize, now.size);
    if (records.size > 0) {
      PageSpan span = PagesOf(records.offset, records.size, now.size);
      if (count > 0 && span.begin <= spans[0].end) {
        spans[0].end = std::max(spans[0].end, span.end);
      } else {
        spans[count++] = span;
      }
    }
    PageBatch& batch = *pages->batch;
    batch.Clear();
    for (size_t i = 0; i < count; ++i) {
      size_t size = static_cast<size_t>(spans[i].end - spans[i].begin);
      char* at = batch.Add(spans[i].begin, size);
      size_t got = 0;
      if (int err = ReadFully(*file_, spans[i].begin, at, size, &got)) {
        pages->status = MakeError(Code::kReadFailed, err, "cannot read " + path_ + " before writing it");
        return;
      }
      if (got != size) {
        FileStatus shrunk;
        Status status = CheckSize(Code::kWriteFailed, &shrunk);
        pages->status = status.ok() ? MakeError(Code::kWriteFailed, 0, path_ + " ended early") : status;
        pages->kept = true;
        return;
      }
      // The engine never writes a journal that recovery would refuse.
      std::string conflict = layout_.PageConflict(spans[i].begin, at, size);
      if (!conflict.empty()) {
        pages->status = MakeError(Code::kWriteFailed, 0, path_ + " is not written: " + conflict);
        pages->kept = true;
        return;
      }
      // The records lie in the last span.
      if (records.size > 0) pages->records = at + (records.offset - spans[i].begin);
    }
  }

  Env* env_;
  std::string path_;
  std::string journal_path_;  // beside the table's real file, links resolved
  Access access_;
  std::unique_ptr<File> file_;
  Layout layout_;
  RecordWindow window_;
  std::vector<char> blank_record_;  // what record() shows past the last record
  uint8_t date_[format::kDateSize];
  std::vector<NumericField> numeric_;  // what PutNumber()'s inline path reads
  std::unique_ptr<Journal> journal_;   // exists once this transaction wrote to the table
  uint64_t transaction_records_ = 0;   // records this transaction's spills change
  uint64_t committed_records_ = 0;
  bool discarded_changes_ = false;
  Status failure_;  // a failure no retry can mend; only Rollback() clears it
  enum class CommitStep { kNone, kRemoveJournal, kSyncDirectory };
  CommitStep pending_ = CommitStep::kNone;        // of a commit whose table sync succeeded
  uint8_t stamped_date_[format::kDateSize] = {};  // written, not yet committed
  bool stamped_ = false;
  // The batches of old pages, taking turns: one is read for the next spill
  // while the other is written by the spill in flight.
  PageBatch batches_[2];
  // The changes of a window on their way to the table.
  struct Spill {
    PageBatch* batch = nullptr;   // the old pages journaled first
    RecordWindow::Extent extent;  // the records' new bytes; size 0 for none
    bool stamp = false;           // the header gets `date`
    uint8_t date[format::kDateSize] = {};
    Status status;               // how it went
    bool table_written = false;  // it failed after the journal was synced
  };
  Spill spill_;
  enum class SpillState { kNone, kInFlight, kToRedo };
  SpillState spill_state_ = SpillState::kNone;
  bool read_ahead_in_flight_ = false;  // the writer reads the window's next records
  uint32_t walk_end_ = 0;              // where a load that walks on forward starts
  // Last, so that it is gone, its thread joined, before what a spill uses.
  BackgroundWriter writer_;
};

Status OpenFile(Env* env, const std::string& path, Table::Access access, std::unique_ptr<File>* file,
                FileStatus* status) {
  bool exclusive = access == Table::Access::kExclusive;
  int err = env->Open(path, exclusive ? Env::OpenMode::kReadWrite : Env::OpenMode::kReadOnly, file);
  if (err == EISDIR) return MakeError(Code::kOpenFailed, err, path + " is a directory, not a table");
  // Where the open itself shares the file with no one (Windows), another
  // holder shows here rather than at the lock.
  if (err == EAGAIN) return MakeError(Code::kLocked, err, path + " is in use by another process");
  if (err != 0) return MakeError(Code::kOpenFailed, err, "cannot open " + path);
  if (int stat_err = (*file)->Stat(status)) {
    return MakeError(Code::kOpenFailed, stat_err, "cannot examine " + path);
  }
  if (!status->regular) return MakeError(Code::kOpenFailed, 0, path + " is not a regular file");
  err = (*file)->Lock(exclusive ? File::LockKind::kExclusive : File::LockKind::kShared);
  if (err == EAGAIN || err == EACCES) {
    return MakeError(Code::kLocked, err, path + " is in use by another process");
  }
  if (err != 0) return MakeError(Code::kOpenFailed, err, "cannot lock " + path);
  return Status::Ok();
}

// The journal and the leftover of a journal's creation found beside the
// table at `table_path` (its name as found on disk); empty where there is
// none. Two or more names that may be its journal are never chosen from.
struct Candidates {
  std::string journal;
  std::string leftover;
};

Status FindJournal(Env* env, const std::string& table_path, Candidates* found) {
  std::vector<std::string> journals;
  std::vector<std::string> creations;
  Status status = Journal::FindCandidates(env, table_path, &journals, &creations);
  if (!status.ok()) return status;
  if (journals.size() + creations.size() > 1) {
    std::string names;
    for (const auto& name : journals) names += (names.empty() ? "" : ", ") + name;
    for (const auto& name : creations) names += (names.empty() ? "" : ", ") + name;
    return MakeError(Code::kJournalRefused, 0,
                     "several files may be the journal of " + table_path + ": " + names +
                         "; none is played back and the table is not touched; move away every one that does not "
                         "belong to it");
  }
  if (!journals.empty()) {
    found->journal = journals.front();
  } else if (!creations.empty()) {
    // A journal is made under that name and renamed before anything is
    // written to the table: one holding a batch was renamed by someone.
    (Journal::HoldsABatch(env, creations.front()) ? found->journal : found->leftover) = creations.front();
  }
  return Status::Ok();
}

}  // namespace

Status Table::Open(const std::string& path, Access access, std::unique_ptr<Table>* out) {
  return Open(path, access, Options{}, out);
}

Status Table::Open(const std::string& path, Access access, const Options& options, std::unique_ptr<Table>* out) {
  Env* env = options.env != nullptr ? options.env : Env::Default();
  std::unique_ptr<File> file;
  FileStatus file_status;
  Status status = OpenFile(env, path, access, &file, &file_status);
  if (!status.ok()) return status;
  // The journal lives beside the real file, so that every path to it finds
  // the same one; earlier versions of this engine put it beside the path
  // as given, and one left there by a crash is still played back, after
  // the real one (which is newer if both exist).
  std::string real_path;
  if (int err = env->RealPath(path, &real_path)) {
    return MakeError(Code::kOpenFailed, err, "cannot resolve the path " + path);
  }
  std::vector<std::string> beside = {real_path};
  if (real_path != path) beside.push_back(path);
  // The journal goes first: after a power cut the table's own header may
  // be garbage until the journal has put its old pages back.
  std::vector<std::string> leftovers;
  for (const std::string& table_name : beside) {
    Candidates found;
    status = FindJournal(env, table_name, &found);
    if (status.ok() && !found.journal.empty()) {
      status = access == Access::kExclusive ? Journal::Recover(env, found.journal, path, *file, file_status)
                                            : Journal::CheckNoneHot(env, found.journal, path, *file, file_status);
    }
    if (!status.ok()) return status;
    if (!found.leftover.empty()) leftovers.push_back(found.leftover);
  }
  Layout layout;
  status = ReadLayout(*file, path, file_status.size, &layout);
  if (!status.ok()) return status;
  // What a run that stopped while it made a journal left goes now; what
  // cannot be such a leftover stays, and the first write says so.
  if (access == Access::kExclusive) {
    for (const std::string& leftover : leftovers) {
      Journal::RemoveLeftover(env, leftover, Journal::HeaderBytes(layout.header.size()));
    }
  }

  size_t window_bytes = options.window_bytes != 0
                            ? options.window_bytes
                            : DefaultWindowBytes(uint64_t{layout.record_count} * layout.record_length);
  uint32_t capacity = static_cast<uint32_t>(
      std::clamp<uint64_t>(window_bytes / layout.record_length, 1, std::max<uint32_t>(layout.record_count, 1)));
  auto table = std::make_unique<TableImpl>(env, path, Journal::PathFor(real_path), access, std::move(file),
                                           std::move(layout), capacity);
  if (table->record_count() > 0) {
    status = table->GoTo(1);
    if (!status.ok()) return status;
  }
  *out = std::move(table);
  return Status::Ok();
}

Status Table::ApplyJournal(const std::string& journal, const std::string& path, bool ignore_identity, Env* env) {
  if (env == nullptr) env = Env::Default();
  std::unique_ptr<File> file;
  FileStatus file_status;
  Status status = OpenFile(env, path, Access::kExclusive, &file, &file_status);
  if (!status.ok()) return status;
  std::string real_path;
  std::string real_journal;
  if (int err = env->RealPath(path, &real_path)) {
    return MakeError(Code::kOpenFailed, err, "cannot resolve the path " + path);
  }
  if (int err = env->RealPath(journal, &real_journal)) {
    return MakeError(Code::kOpenFailed, err, "cannot open the journal " + journal);
  }
  Candidates found;
  status = FindJournal(env, real_path, &found);
  if (!status.ok()) return status;
  std::string own;
  if (!found.journal.empty() && env->RealPath(found.journal, &own) == 0 && own != real_journal) {
    return MakeError(Code::kJournalRefused, 0,
                     "the table " + path + " has a journal of its own, " + found.journal +
                         "; open the table once to play that back, or move it away, before another is applied");
  }
  return Journal::Recover(env, journal, path, *file, file_status,
                          ignore_identity ? Journal::Checks::kAllButIdentity : Journal::Checks::kAll);
}

}  // namespace corvane::dbf
