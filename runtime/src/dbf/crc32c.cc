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
// Only these functions are compiled for SSE4.2; they are called only where
// the CPU reports the instruction set.

__attribute__((target("sse4.2"))) uint64_t HardwareWord(uint64_t state, const char* at) {
  uint64_t w;
  std::memcpy(&w, at, sizeof w);
  return _mm_crc32_u64(state, w);
}

// One crc32 waits for the one before it, but the CPU starts a new one every
// cycle: three runs of kStripe bytes, summed side by side and then joined,
// go three times as fast as one. Joining moves a run's sum past the
// kStripe bytes after it, a fixed linear map of its 32 bits.
constexpr size_t kStripe = 8192;

struct StripeShift {
  uint32_t bytes[4][256];  // the map applied to each byte of a sum
};

__attribute__((target("sse4.2"))) StripeShift MakeStripeShift() {
  uint32_t bit_images[32];
  for (int bit = 0; bit < 32; ++bit) {
    uint64_t state = uint32_t{1} << bit;
    for (size_t i = 0; i < kStripe; i += 8) state = _mm_crc32_u64(state, 0);
    bit_images[bit] = static_cast<uint32_t>(state);
  }
  StripeShift shift{};
  for (int lane = 0; lane < 4; ++lane) {
    for (uint32_t byte = 0; byte < 256; ++byte) {
      uint32_t image = 0;
      for (int bit = 0; bit < 8; ++bit) {
        if ((byte >> bit & 1) != 0) image ^= bit_images[lane * 8 + bit];
      }
      shift.bytes[lane][byte] = image;
    }
  }
  return shift;
}

uint32_t ShiftPastStripe(uint32_t crc) {
  static const StripeShift shift = MakeStripeShift();
  return shift.bytes[0][crc & 0xFF] ^ shift.bytes[1][crc >> 8 & 0xFF] ^ shift.bytes[2][crc >> 16 & 0xFF] ^
         shift.bytes[3][crc >> 24];
}

__attribute__((target("sse4.2"))) uint32_t HardwareCrc(uint32_t crc, const char* bytes, size_t size) {
  uint64_t state = ~crc;
  size_t i = 0;
  for (; size - i >= 3 * kStripe; i += 3 * kStripe) {
    uint64_t first = state;
    uint64_t second = 0;
    uint64_t third = 0;
    for (size_t at = i; at < i + kStripe; at += 8) {
      first = HardwareWord(first, bytes + at);
      second = HardwareWord(second, bytes + at + kStripe);
      third = HardwareWord(third, bytes + at + 2 * kStripe);
    }
    state = ShiftPastStripe(ShiftPastStripe(static_cast<uint32_t>(first)) ^ static_cast<uint32_t>(second)) ^
            static_cast<uint32_t>(third);
  }
  for (; size - i >= 8; i += 8) state = HardwareWord(state, bytes + i);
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
