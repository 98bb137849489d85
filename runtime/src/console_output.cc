// Console output, its copy file and the error output stream.
#include "console_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iterator>
#include <vector>

#include "corvane/console_output.h"
#include "corvane/error_block.h"
#include "corvane/error_codes.h"
#include "corvane/settings.h"
#include "corvane/value.h"
#include "output_file.h"
#include "platform_codes.h"
#include "printable_text.h"
#include "raise.h"
#include "settings.h"
#include "text_form.h"
#include "work_area.h"

namespace corvane {
namespace {

int copy_fd = -1;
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
  int fd;
  bool whole;
};
std::vector<KeptLock> kept_locks;

void WriteStandardOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

std::function<void(std::string_view)>& ScreenWriter() {
  static std::function<void(std::string_view)> writer = WriteStandardOutput;
  return writer;
}

void RaiseCopyFileError(int gen_code, int sub_code, std::string_view operation, std::string_view description,
                        int err, IoStep step, const Value& file_name) {
  const int platform_code = PlatformCode(err, step);
  auto error = NewError(gen_code, sub_code, "TERM", operation, DescriptionWithCause(description, platform_code, err));
  error->osCode = platform_code;
  error->fileName = file_name;
  error->canDefault = true;
  RaiseForValue(error);
}

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that moved nothing without an error is a full disk.
      const int err = n < 0 ? errno : ENOSPC;
      copy_whole = false;
      RaiseCopyFileError(gen::kWrite, sub::kOutputWrite, "QOUT", "Write error", err, IoStep::kWrite, SET(setting::kAlternateFile));
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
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
  const int keeper = copy_hold > 0 ? ::fcntl(copy_fd, F_DUPFD_CLOEXEC, 0) : -1;
  int err = 0;
  // EINVAL: a file system that has nothing to sync.
  if (::fsync(copy_fd) != 0 && errno != EINVAL) {
    err = errno;
    *failed_step = IoStep::kSync;
  }
  // Never retried: after a failed close the descriptor is gone either way.
  if (::close(copy_fd) != 0 && err == 0 && errno != EINTR) {
    err = errno;
    *failed_step = IoStep::kClose;
  }
  copy_fd = -1;
  closed_whole = copy_whole && err == 0;
  if (keeper >= 0) kept_locks.push_back({copy_hold, keeper, closed_whole});
  return err;
}

// A file closed while a hold lasts, named again to be appended to (as when
// the copy file of an enclosing writer is put back), is taken up again
// through the descriptor that keeps its lock: a new open would meet that
// lock as another's. True when `name` is such a file.
bool ResumeKeptFile(const std::string& name) {
  struct stat named {};
  if (::lstat(name.c_str(), &named) != 0) return false;
  for (auto kept = kept_locks.rbegin(); kept != kept_locks.rend(); ++kept) {
    struct stat st {};
    if (::fstat(kept->fd, &st) != 0 || st.st_dev != named.st_dev || st.st_ino != named.st_ino) continue;
    const int flags = ::fcntl(kept->fd, F_GETFL);
    if (flags < 0 || ::fcntl(kept->fd, F_SETFL, flags | O_APPEND) != 0) return false;
    copy_fd = kept->fd;
    copy_hold = kept->hold;
    copy_whole = kept->whole;
    kept_locks.erase(std::next(kept).base());
    return true;
  }
  return false;
}

}  // namespace

bool SwitchCopyFile(const std::string& name, bool append) {
  if (copy_fd >= 0) {
    const Value closed_name = SET(setting::kAlternateFile);
    IoStep step = IoStep::kClose;
    if (const int err = CloseCopyFile(&step); err != 0) {
      RaiseCopyFileError(gen::kClose, sub::kCopyFileClose, "SET", "Close error", err, step, closed_name);
    }
  }
  if (name.empty()) return true;
  if (append && ResumeKeptFile(name)) return true;
  return !RetryWhileAsked([&]() -> std::shared_ptr<ErrorRecord> {
    copy_fd = OpenOutputFile(name, append, NarrowestTableMode());
    if (copy_fd >= 0) {
      copy_whole = true;
      copy_hold = holds;
      return nullptr;
    }
    const int err = errno;
    const int platform_code = err == EAGAIN ? oscode::kSharingViolation : PlatformCode(err, IoStep::kOpen);
    auto error = NewError(gen::kCreate, sub::kCopyFileCreate, "TERM", "SET", DescriptionWithCause("Create error", platform_code, err));
    error->osCode = platform_code;
    error->fileName = name;
    error->canRetry = true;
    error->canDefault = true;
    return error;
  });
}

void DiscardCopyFile() {
  if (copy_fd < 0) return;
  IoStep step = IoStep::kClose;
  CloseCopyFile(&step);
}

void WriteConsoleOutput(std::string_view text) {
  if (SettingOn(setting::kConsole)) ScreenWriter()(text);
  if (copy_fd >= 0 && SettingOn(setting::kAlternate)) WriteAll(copy_fd, text);
}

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

Value OUTERR(const Value& text) {
  const std::string bytes = TextForm(text);
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
  return {};
}

Value COPYFILEWRITTEN() { return copy_fd < 0 && closed_whole; }

CopyFileHold::CopyFileHold() : depth_(++holds) {}

CopyFileHold::~CopyFileHold() {
  // Inner holds have ended already: what is kept at this depth or deeper is this hold's.
  std::erase_if(kept_locks, [this](const KeptLock& kept) {
    if (kept.hold < depth_) return false;
    ::close(kept.fd);
    return true;
  });
  if (copy_hold >= depth_) copy_hold = depth_ - 1;
  --holds;
}

}  // namespace corvane
