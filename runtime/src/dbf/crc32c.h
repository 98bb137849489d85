// CRC32C (the Castagnoli polynomial, as iSCSI and ext4 use it): the
// journal's checksum from format 4 on.
//
// Computed with the SSE4.2 crc32 instruction where the CPU has it, chosen
// at run time so that one build runs on every amd64 CPU, and from a table
// elsewhere. Both give the same value, so a journal written on one machine
// is recovered on any other.
#ifndef CORVANE_RUNTIME_DBF_CRC32C_H_
#define CORVANE_RUNTIME_DBF_CRC32C_H_

#include <cstddef>
#include <cstdint>

namespace corvane::dbf {

// `crc` continued over `size` bytes; start from 0. The standard check
// value, of "123456789" from 0, is 0xE3069283.
uint32_t Crc32c(uint32_t crc, const char* bytes, size_t size);

// The two ways of computing it, for tests that prove they agree.
enum class Crc32cPath { kHardware, kTable };
// Whether this CPU can take `path` (kTable always can).
bool Crc32cPathAvailable(Crc32cPath path);
// Makes Crc32c() take `path` from now on, as on a CPU that has only it;
// ignored when the CPU cannot take it. Not for use while other threads
// compute checksums.
void UseCrc32cPath(Crc32cPath path);

}  // namespace corvane::dbf

#endif  // CORVANE_RUNTIME_DBF_CRC32C_H_
