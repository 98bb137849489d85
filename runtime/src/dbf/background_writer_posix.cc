#include "dbf/background_writer.h"

#include <signal.h>

#include <system_error>

namespace corvane::dbf {

void BackgroundWriter::StartThread() {
  // Every signal goes to the thread that acts on it, not here: blocked
  // from the thread's first instruction, which inherits the mask.
  sigset_t every_signal;
  sigset_t previous;
  sigfillset(&every_signal);
  pthread_sigmask(SIG_BLOCK, &every_signal, &previous);
  try {
    thread_ = std::thread(&BackgroundWriter::Run, this);
  } catch (const std::system_error&) {
    // no thread to be had: thread_ stays unjoinable
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace corvane::dbf
