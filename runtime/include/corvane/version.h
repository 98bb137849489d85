// The runtime's version, as a program asks for it before it starts.
//
// A program refuses to run on a runtime older than the one it was built
// for, and imports the version marker, so that it cannot even load on a
// runtime without it.
#ifndef CORVANE_VERSION_H_
#define CORVANE_VERSION_H_

#include <cstdint>

#include "corvane/export.h"

namespace corvane {

// The runtime's version: major in bits 31-24, minor 23-16, revision 15-8.
inline constexpr uint32_t MakeVersion(uint32_t major, uint32_t minor, uint32_t revision, uint32_t build = 0) {
  return major << 24 | minor << 16 | revision << 8 | build;
}

}  // namespace corvane

extern "C" {
CORVANE_EXPORT uint32_t corvane_runtime_version();
// The version marker: a program that imports it cannot load on a runtime without it.
CORVANE_EXPORT int corvane_needs_version_1_82_0() __asm__("__This_executable_needs_version_1_82_0");
}

#endif  // CORVANE_VERSION_H_
