// The version this runtime reports to the programs that start on it.
//
// A test build defines CORVANE_REPORTED_VERSION to pose as another release,
// so that a program's version test can be run for real.
#include "corvane/startup.h"

#ifndef CORVANE_REPORTED_VERSION
#define CORVANE_REPORTED_VERSION \
  corvane::MakeVersion(CORVANE_VERSION_MAJOR, CORVANE_VERSION_MINOR, CORVANE_VERSION_PATCH)
#endif

uint32_t corvane_runtime_version() { return CORVANE_REPORTED_VERSION; }
