// The Env that work areas open their tables, and console output its copy
// file, through.
#include "corvane/env.h"

namespace corvane {
namespace {

Env* current_env = nullptr;

}  // namespace

void UseEnv(Env* env) { current_env = env; }

Env* CurrentEnv() { return current_env != nullptr ? current_env : Env::Default(); }

}  // namespace corvane
