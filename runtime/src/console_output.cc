// Console output, its copy file and the error output stream.
#include "console_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "corvane/console_output.h"
#include "corvane/error_block.h"
#include "corvane/error_codes.h"
#include "corvane/settings.h"
#include "corvane/value.h"
#include "platform_codes.h"
#include "raise.h"
#include "settings.h"
#include "text_form.h"

namespace corvane {
namespace {

int copy_fd = -1;

void WriteStandardOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

std::function<void(std::string_view)>& ScreenWriter() {
  static std::function<void(std::string_view)> writer = WriteStandardOutput;
  return writer;
}

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      auto error = NewError(gen::kWrite, sub::kOutputWrite, "TERM", "QOUT", "Write error");
      error->osCode = PlatformCode(errno, IoStep::kWrite);
      error->fileName = SET(setting::kAlternateFile);
      error->canDefault = true;
      RaiseForValue(error);
      return;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

std::string Items(Args items) {
  std::string line;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += ' ';
    line += TextForm(items[i]);
  }
  return line;
}

}  // namespace

bool SwitchCopyFile(const std::string& name, bool append) {
  if (copy_fd >= 0) {
    ::close(copy_fd);
    copy_fd = -1;
  }
  if (name.empty()) return true;
  return !RetryWhileAsked([&]() -> std::shared_ptr<ErrorRecord> {
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    copy_fd = ::open(name.c_str(), flags, 0666);
    if (copy_fd >= 0) return nullptr;
    const int err = errno;
    auto error = NewError(gen::kCreate, sub::kCopyFileCreate, "TERM", "SET", "Create error");
    error->osCode = PlatformCode(err, IoStep::kOpen);
    error->fileName = name;
    error->canRetry = true;
    error->canDefault = true;
    return error;
  });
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

}  // namespace corvane
