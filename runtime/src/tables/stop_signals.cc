// Stopping a run: what becomes of the tables, the line on standard error.
// Noting the stop and ending the process are each system's own half.
#include "tables/stop_signals.h"

#include <cstdio>
#include <string>

#include "core/error_output.h"
#include "core/printable_text.h"
#include "core/process_state.h"
#include "output/application.h"
#include "output/console_output.h"
#include "tables/work_area.h"

namespace corvane {

std::atomic<int> noted_stop_signal{0};

namespace {

// What became of the tables, as one clause of the stop line.
std::string RollBackTables() {
  std::string fate;
  for (const AreaRollback& area : RollBackAllAreas()) {
    if (!fate.empty()) fate += "; ";
    if (!area.status.ok()) {
      fate += area.file_name + " could not be rolled back (" + area.status.message +
              "); its journal puts it back at its next open";
    } else if (area.committed) {
      fate += area.file_name + " was committed before the stop, its changes kept";
    } else {
      fate += area.file_name + " was rolled back to its last commit";
    }
  }
  return fate.empty() ? "no table was open" : fate;
}

}  // namespace

void StopBySignal(std::string_view on_screen) {
  const int signal_number = noted_stop_signal.load(std::memory_order_relaxed);
  const std::string fate = RollBackTables();
  // The terminal first, so that the line lands on the screen the user keeps.
  CloseProcessConsole();
  std::fflush(stdout);
  std::string line = ProgramShortName() + ": stopped by " + StopName(signal_number) + "; " + fate;
  if (!on_screen.empty()) line += "; the error on screen was: " + std::string(on_screen);
  // File names, system messages and the error's text come from outside.
  // After a notice, which ends mid-line, on a line of its own.
  const std::string start = ErrorOutputMidLine() ? "\n" : "";
  WriteErrorOutputWithoutWaiting(start + PrintableText(line) + "\n");
  EndByStop(signal_number);
}

}  // namespace corvane
