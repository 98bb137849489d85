// The version this runtime reports to the programs that start on it, and
// the version marker that programs import by name.
//
// A test build defines CORVANE_REPORTED_VERSION to pose as another release,
// so that a program's version test can be run for real, or
// CORVANE_WITHOUT_VERSION_MARKER to pose as a runtime that lacks the marker.
#include "corvane/version.h"

#ifndef CORVANE_REPORTED_VERSION
#define CORVANE_REPORTED_VERSION \
  corvane::MakeVersion(CORVANE_VERSION_MAJOR, CORVANE_VERSION_MINOR, CORVANE_VERSION_PATCH)
#endif

uint32_t corvane_runtime_version() { return CORVANE_REPORTED_VERSION; }

#ifndef CORVANE_WITHOUT_VERSION_MARKER
int corvane_needs_version_1_82_0() { return 1; }
#endif
