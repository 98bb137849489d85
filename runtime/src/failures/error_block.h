// The error block's internal face: a fresh run's error block.
#ifndef CORVANE_RUNTIME_ERROR_BLOCK_H_
#define CORVANE_RUNTIME_ERROR_BLOCK_H_

namespace corvane {

// Puts the runtime's own error block back in force.
void ResetErrorBlock();

}  // namespace corvane

#endif  // CORVANE_RUNTIME_ERROR_BLOCK_H_
