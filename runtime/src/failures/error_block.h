// The error block's internal face: a fresh run's error block.
#ifndef CORVANE_RUNTIME_ERROR_BLOCK_H_
#define CORVANE_RUNTIME_ERROR_BLOCK_H_

#include <string>

namespace corvane {

// Puts the runtime's own error block back in force.
void ResetErrorBlock();
// The line TellIfTheBreakEndsTheRun() left for a break that no protected
// section caught, "" for none; taken, so that it is told once.
std::string TakeBreakLine();

}  // namespace corvane

#endif  // CORVANE_RUNTIME_ERROR_BLOCK_H_
