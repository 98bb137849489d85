#include "runtime_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "application.h"
#include "console_output.h"
#include "corvane/process.h"
#include "environment.h"
#include "process_state.h"
#include "session.h"
#include "settings_state.h"
#include "work_area.h"

namespace errors_test {
namespace {

void ResetRuntimeState() {
  corvane::DiscardAllAreas();
  corvane::ResetSettings();
  corvane::ResetErrorBlock();
  corvane::SetErrorLevel(0);
  corvane::CloseProcessConsole();
  corvane::SetApplicationType(corvane::kNoConsole);
  corvane::SetSessionError(0, "");
  corvane::SetEnvironmentTexts({});
}

}  // namespace

void RuntimeTest::SetUpTestSuite() {
  // Run by hand from a shell, the tests must not take the developer's
  // terminal as the text console: the runtime only opens one on a terminal.
  if (::isatty(STDIN_FILENO)) {
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::dup2(null, STDIN_FILENO);
    ::close(null);
  }
}

void RuntimeTest::SetUp() {
  previous_directory_ = std::filesystem::current_path().string();
  std::filesystem::current_path(dir_.path());
  ResetRuntimeState();
  corvane::SetScreenWriter([this](std::string_view text) { screen_ += text; });
}

void RuntimeTest::TearDown() {
  ResetRuntimeState();
  corvane::SetScreenWriter({});
  std::filesystem::current_path(previous_directory_);
}

void RuntimeTest::UseRootConsoleWindow() {
  corvane::SETAPPWINDOW(corvane::Send(corvane::ROOTCRT(), "New"));
}

}  // namespace errors_test
