#include "dbf/crc32c.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <nmmintrin.h>
#endif

namespace corvane::dbf {
namespace {

constexpr uint32_t kReflectedPolynomial = 0x82F63B78u;

constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t byte = 0; byte < 256; ++byte) {
    uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) != 0 ? kReflectedPolynomial : 0);
    table[byte] = crc;
  }
  return table;
}

constexpr std::array<uint32_t, 256> kTable = MakeTable();

uint32_t TableCrc(uint32_t crc, const char* bytes, size_t size) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc = kTable[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFF] ^ (crc >> 8);
  }
  return ~crc;
}

#if defined(__x86_64__)
// Only this function is compiled for SSE4.2; it is called only where the
// CPU reports the instruction set.
__attribute__((target("sse4.2"))) uint32_t HardwareCrc(uint32_t crc, const char* bytes, size_t size) {
  uint64_t state = ~crc;
  size_t i = 0;
  // Four words a round, where the loop's own steps would cost as many
  // instructions as the checksum's: a journal sums every page it holds.
  const auto word = [bytes](size_t at) {
    uint64_t w;
    std::memcpy(&w, bytes + at, sizeof w);
    return w;
  };
  for (; size - i >= 32; i += 32) {
    state = _mm_crc32_u64(state, word(i));
    state = _mm_crc32_u64(state, word(i + 8));
    state = _mm_crc32_u64(state, word(i + 16));
    state = _mm_crc32_u64(state, word(i + 24));
  }
  for (; size - i >= 8; i += 8) state = _mm_crc32_u64(state, word(i));
  uint32_t narrow = static_cast<uint32_t>(state);
  for (; i < size; ++i) narrow = _mm_crc32_u8(narrow, static_cast<unsigned char>(bytes[i]));
  return ~narrow;
}

bool CpuHasCrc() { return __builtin_cpu_supports("sse4.2"); }
#else
uint32_t HardwareCrc(uint32_t crc, const char* bytes, size_t size) { return TableCrc(crc, bytes, size); }
bool CpuHasCrc() { return false; }
#endif

using CrcFunction = uint32_t (*)(uint32_t, const char*, size_t);

CrcFunction& Chosen() {
  static CrcFunction chosen = CpuHasCrc() ? HardwareCrc : TableCrc;
  return chosen;
}

}  // namespace

uint32_t Crc32c(uint32_t crc, const char* bytes, size_t size) { return Chosen()(crc, bytes, size); }

bool Crc32cPathAvailable(Crc32cPath path) { return path == Crc32cPath::kTable || CpuHasCrc(); }

void UseCrc32cPath(Crc32cPath path) {
  if (!Crc32cPathAvailable(path)) return;
  Chosen() = path == Crc32cPath::kHardware ? HardwareCrc : TableCrc;
}

}  // namespace corvane::dbf
