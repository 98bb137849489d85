#include "dbf/background_writer.h"

#include <system_error>

namespace corvane::dbf {

// Windows has no signal mask: a console control event comes on a thread
// the system makes for it, never on this one.
void BackgroundWriter::StartThread() {
  try {
    thread_ = std::thread(&BackgroundWriter::Run, this);
  } catch (const std::system_error&) {
    // no thread to be had: thread_ stays unjoinable
  }
}

}  // namespace corvane::dbf
