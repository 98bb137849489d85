// Console output, its copy file and the error output stream.
#include "output/console_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "core/error_output.h"
#include "core/printable_text.h"
#include "corvane/console_output.h"
#include "corvane/env.h"
#include "corvane/error_block.h"
#include "corvane/error_codes.h"
#include "corvane/settings.h"
#include "corvane/value.h"
#include "failures/platform_codes.h"
#include "failures/raise.h"
#include "files/output_file.h"
#include "output/settings.h"
#include "output/text_form.h"

namespace corvane {
namespace {

bool error_output_mid_line = false;  // see ErrorOutputMidLine()

std::unique_ptr<File> copy_file;
// Where the next byte goes in the copy file.
uint64_t copy_end = 0;
// Every write to the open copy file succeeded so far.
bool copy_whole = true;
// The copy file closed last received everything and was flushed and closed
// without error.
bool closed_whole = true;
// The CopyFileHolds alive; the open copy file belongs to the innermost
// hold when it was opened (0: to none).
int holds = 0;
int copy_hold = 0;
// Descriptors that keep the locks of closed copy files, each with the
// hold its file belonged to and whether the file was closed whole.
struct KeptLock {
  int hold;
  std::unique_ptr<File> file;
  bool whole;
};
std::vector<KeptLock> kept_locks;
// The open copy file's name, and whether its open made it. A file this
// run made and a write failed to put a first byte into holds nothing of
// the run's: it is removed at the end of the run if still empty, and the
// errno of that write is kept by name.
std::string copy_name;
bool copy_created = false;
std::map<std::string, int> lost_copy_files;
// The registered provider of the mode limit, if any.
uint32_t (*copy_mode_limit)() = nullptr;

void WriteStandardOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

std::function<void(std::string_view)>& ScreenWriter() {
  static std::function<void(std::string_view)> writer = WriteStandardOutput;
  return writer;
}

void RaiseCopyFileError(int gen_code, int sub_code, std::string_view operation, std::string_view description, int err,
                        IoStep step, const Value& file_name) {
  const int platform_code = PlatformCode(err, step);
  auto error = NewError(gen_code, sub_code, "TERM", operation, DescriptionWithCause(description, platform_code, err));
  error->osCode = platform_code;
  error->fileName = file_name;
  error->canDefault = true;
  RaiseForValue(error);
}

void WriteAll(File& file, std::string_view text) {
  while (!text.empty()) {
    std::size_t n = 0;
    int err = file.WriteAt(copy_end, text.data(), text.size(), &n);
    // A write that moved nothing without an error is a full disk.
    if (err == 0 && n == 0) err = ENOSPC;
    if (err != 0) {
      copy_whole = false;
      if (copy_created && copy_end == 0) lost_copy_files.emplace(copy_name, err);
      RaiseCopyFileError(gen::kWrite, sub::kOutputWrite, "QOUT", "Write error", err, IoStep::kWrite,
                         SET(setting::kAlternateFile));
      return;
    }
    copy_end += n;
    text.remove_prefix(n);
  }
}

// Outside text in the items (paths, messages, field contents) is written
// escaped; the line breaks around the items are the output's own.
std::string Items(Args items) {
  std::string line;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += ' ';
    line += PrintableText(TextForm(items[i]));
  }
  return line;
}

// Closes the copy file. Its data is made durable first, so that a disk
// that fills up only then still counts as a failed log. Returns 0 or the
// errno of the step that failed.
int CloseCopyFile(IoStep* failed_step) {
  // Taken before anything can fail: a second descriptor of the same open
  // keeps its lock past the close.
  std::unique_ptr<File> keeper;
  if (copy_hold > 0) copy_file->Duplicate(&keeper);
  int err = copy_file->Sync();
  // EINVAL: a file system that has nothing to sync.
  if (err == EINVAL) err = 0;
  if (err != 0) *failed_step = IoStep::kSync;
  // Never retried: after a failed close the descriptor is gone either way.
  if (const int close_err = copy_file->Close(); close_err != 0 && err == 0 && close_err != EINTR) {
    err = close_err;
    *failed_step = IoStep::kClose;
  }
  copy_file.reset();
  closed_whole = copy_whole && err == 0;
  if (keeper) kept_locks.push_back({copy_hold, std::move(keeper), closed_whole});
  return err;
}

// A file closed while a hold lasts, named again to be appended to (as when
// the copy file of an enclosing writer is put back), is taken up again
// through the descriptor that keeps its lock: a new open would meet that
// lock as another's. True when `name` is such a file.
bool ResumeKeptFile(const std::string& name) {
  FileStatus named;
  if (CurrentEnv()->StatName(name, &named) != 0) return false;
  for (auto kept = kept_locks.rbegin(); kept != kept_locks.rend(); ++kept) {
    FileStatus status;
    if (kept->file->Stat(&status) != 0 || status.device != named.device || status.inode != named.inode) continue;
    copy_file = std::move(kept->file);
    copy_end = status.size;  // appended to
    copy_hold = kept->hold;
    copy_whole = kept->whole;
    kept_locks.erase(std::next(kept).base());
    return true;
  }
  return false;
}

}  // namespace

bool SwitchCopyFile(const std::string& name, bool append) {
  if (copy_file) {
    const Value closed_name = SET(setting::kAlternateFile);
    IoStep step = IoStep::kClose;
    if (const int err = CloseCopyFile(&step); err != 0) {
      RaiseCopyFileError(gen::kClose, sub::kCopyFileClose, "SET", "Close error", err, step, closed_name);
    }
  }
  if (name.empty()) return true;
  if (append && ResumeKeptFile(name)) return true;
  return !RetryWhileAsked([&]() -> std::shared_ptr<ErrorRecord> {
    const auto mode_limit = static_cast<mode_t>(copy_mode_limit != nullptr ? copy_mode_limit() : 0777);
    const int err = OpenOutputFile(CurrentEnv(), name, append, mode_limit, &copy_file, &copy_end, &copy_created);
    if (err == 0) {
      copy_name = name;
      copy_whole = true;
      copy_hold = holds;
      return nullptr;
    }
    const int platform_code = PlatformCode(err, IoStep::kOpen);
    auto error = NewError(gen::kCreate, sub::kCopyFileCreate, "TERM", "SET",
                          DescriptionWithCause("Create error", platform_code, err));
    error->osCode = platform_code;
    error->fileName = name;
    error->canRetry = true;
    error->canDefault = true;
    error->cargo =
        err == EAGAIN ? std::string("the file is in use by another program") : std::string(std::strerror(err));
    return error;
  });
}

void DiscardCopyFile() {
  if (copy_file) {
    IoStep step = IoStep::kClose;
    CloseCopyFile(&step);
  }
  for (const auto& [name, err] : lost_copy_files) {
    FileStatus status;
    if (CurrentEnv()->StatName(name, &status) == 0 && status.regular && status.size == 0) CurrentEnv()->Remove(name);
  }
  lost_copy_files.clear();
}

namespace {

// Writes program output to every output that is on.
void WriteConsoleOutput(std::string_view text) {
  if (SettingOn(setting::kConsole)) ScreenWriter()(text);
  if (copy_file && SettingOn(setting::kAlternate)) WriteAll(*copy_file, text);
}

}  // namespace

void SetCopyFileModeLimit(uint32_t (*limit)()) { copy_mode_limit = limit; }

void SetScreenWriter(std::function<void(std::string_view)> writer) {
  ScreenWriter() = writer ? std::move(writer) : WriteStandardOutput;
}

Value QOUT(Args items) {
  WriteConsoleOutput("\n" + Items(items));
  return {};
}

Value QQOUT(Args items) {
  WriteConsoleOutput(Items(items));
  return {};
}

bool ErrorOutputMidLine() { return error_output_mid_line; }

Value OUTERR(const Value& text) {
  const std::string bytes = TextForm(text);
  if (!bytes.empty()) error_output_mid_line = bytes.back() != '\n';
  WriteErrorOutput(bytes);
  return {};
}

Value LOSTCOPYFILE(const Value& name) {
  const auto lost = name.is_string() ? lost_copy_files.find(name.string()) : lost_copy_files.end();
  return lost == lost_copy_files.end() ? Value("") : Value(std::string(std::strerror(lost->second)));
}

Value COPYFILEWRITTEN() { return !copy_file && closed_whole; }

CopyFileHold::CopyFileHold() : depth_(++holds) {}

CopyFileHold::~CopyFileHold() {
  // Inner holds have ended already: what is kept at this depth or deeper is this hold's.
  std::erase_if(kept_locks, [this](const KeptLock& kept) { return kept.hold >= depth_; });
  if (copy_hold >= depth_) copy_hold = depth_ - 1;
  --holds;
}

}  // namespace corvane
