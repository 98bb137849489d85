// The journal format, written out independently of the engine's writer.
#include "journal_image.h"

#include <cstring>

#include "clean_table.h"

namespace corvane::dbf::testing {
namespace {

// Journals are built in memory as strings: a header with the table's size and its header bytes,
// then batches of old bytes, each starting on a page boundary. The small encoders feed
// JournalImage, which sums the header and each batch. PageOf cuts the old bytes that callers put
// into entries.
constexpr uint32_t kNonce = 0x5EED;
constexpr size_t kPage = 4096;

// The seed is xored into the start value, so the chained Fnv(Fnv(0, a), b) differs from one pass
// over a + b.
uint32_t Fnv(uint32_t seed, const std::string& bytes) {
  uint32_t hash = 2166136261u ^ seed;
  for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

std::string U32(uint32_t v) {
  std::string bytes(4, '\0');
  PutU32(&bytes, 0, v);
  return bytes;
}

std::string U64(uint64_t v) { return U32(static_cast<uint32_t>(v)) + U32(static_cast<uint32_t>(v >> 32)); }

// 233 bytes grow to 4096; an exact multiple stays as it is.
void PadToPage(std::string* bytes) { bytes->resize((bytes->size() + kPage - 1) / kPage * kPage, '\0'); }

}  // namespace

std::string JournalImage(const std::string& table, const std::vector<JournalBatch>& batches) {
  const uint32_t header_length =
      uint32_t{static_cast<unsigned char>(table[8])} | uint32_t{static_cast<unsigned char>(table[9])} << 8;
  const std::string recorded = table.substr(0, header_length);
  std::string fixed = "CVDBFJRN" + U32(2) + U32(kNonce) + U64(table.size()) + U32(kPage) + U32(header_length);
  std::string journal = fixed + U32(Fnv(Fnv(0, fixed), recorded)) + U32(0) + recorded;
  for (const JournalBatch& batch : batches) {
    PadToPage(&journal);
    std::string data;
    for (const JournalEntry& entry : batch.entries) {
      data += U64(entry.offset) + U32(static_cast<uint32_t>(entry.old_bytes.size())) + U32(0) + entry.old_bytes;
    }
    // The sum below covers the declared length, so the checksum matches even when that length is
    // false.
    std::string head = U32(0x48435442) + U32(static_cast<uint32_t>(batch.entries.size())) +
                       U32(batch.declared_length.value_or(static_cast<uint32_t>(data.size())));
    journal += head + U32(Fnv(Fnv(kNonce, head), data)) + data;
  }
  return journal;
}

std::string PageOf(const std::string& table, uint64_t offset) { return table.substr(offset, kPage); }

}  // namespace corvane::dbf::testing
