// The journal format, written out independently of the engine's writer.
#include "journal_image.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

#include "clean_table.h"
#include "corvane/env.h"

namespace corvane::dbf::testing {
namespace {

// Writes journals as byte strings and undoes them on a table held in memory. A journal is a
// checksummed file header with a copy of the table's header, followed by batches that start on
// page boundaries and hold old bytes with their offsets. The builders share the helpers for
// integers, headers and checksums, and the patching functions redo the header checksum after a
// change. PlayedBack reads the same layout, checks each checksum and puts the old bytes back. The
// nonce in the file header also enters every batch checksum, which ties the batches to their
// journal.
constexpr uint32_t kNonce = 0x5EED;
constexpr size_t kPage = 4096;
constexpr uint32_t kPrime = 16777619u;

// CRC32C a bit at a time, the checksum of format 4.
uint32_t Crc(uint32_t crc, const std::string& bytes) {
  // Inverting on entry and exit lets calls be chained: Crc(Crc(0, a), b) equals Crc(0, a + b).
  crc = ~crc;
  for (char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied only for a set bit.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0x82F63B78u & (0u - (crc & 1)));
  }
  return ~crc;
}

// FNV-1a, the checksum of formats 2 and 3.
uint32_t Fnv(uint32_t seed, const std::string& bytes) {
  // The seed is mixed into the starting value, so a chained call is not a continuation: Fnv(Fnv(0,
  // a), b) differs from hashing a + b in one go. Writer and reader must split the data at the same
  // points.
  uint32_t hash = 2166136261u ^ seed;
  for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * kPrime;
  return hash;
}

// `hash` continued over `count` zero bytes: each only multiplies by the prime.
uint32_t OverZeros(uint32_t hash, uint64_t count) {
  uint32_t factor = kPrime;
  // Raises the prime to the power `count` by squaring, so a huge run takes at most 64 rounds. For
  // a count of 5, binary 101, the hash is multiplied by the first and the fourth power. Unsigned
  // wraparound is part of the hash.
  for (; count > 0; count >>= 1, factor *= factor) {
    if ((count & 1) != 0) hash *= factor;
  }
  return hash;
}

std::string U32(uint32_t v) {
  std::string bytes(4, '\0');
  PutU32(&bytes, 0, v);
  return bytes;
}

uint32_t U16At(const std::string& bytes, size_t offset) {
  // Going through unsigned char keeps bytes from 0x80 up from being sign-extended.
  return uint32_t{static_cast<unsigned char>(bytes[offset])} | uint32_t{static_cast<unsigned char>(bytes[offset + 1])}
                                                                   << 8;
}

std::string U64(uint64_t v) { return U32(static_cast<uint32_t>(v)) + U32(static_cast<uint32_t>(v >> 32)); }

// A size of 4097 grows to 8192, while 4096 stays as it is.
void PadToPage(std::string* bytes) { bytes->resize((bytes->size() + kPage - 1) / kPage * kPage, '\0'); }

std::string BatchHead(uint32_t entries, uint32_t length) { return U32(0x48435442) + U32(entries) + U32(length); }

// Bytes 36-63 of the file header of formats 3 and 4.
std::string Named(const TableIdentity& identity) {
  // A birth time and a file index without a generation give 1 | 4 = 5. The fields add up to 28
  // bytes, which is what fills 36-63.
  return U32((identity.has_birth_time ? 1 : 0) | (identity.has_generation ? 2 : 0) |
             (identity.inode_is_file_index ? 4 : 0)) +
         U64(identity.inode) + U64(static_cast<uint64_t>(identity.birth_seconds)) + U32(identity.birth_nanoseconds) +
         U32(identity.generation);
}

// The header checksum of formats 3 and 4 over bytes 0-31, 36-63 and the recorded header.
uint32_t NamedSum(uint32_t version, const std::string& fixed, const std::string& named, const std::string& recorded) {
  return version == 3 ? Fnv(Fnv(0, fixed), named + recorded) : Crc(Crc(0, fixed), named + recorded);
}

// The file header and recorded table header of a journal of `version`
// (2, 3 or 4) for `table`; formats 3 and 4 name the file `identity`.
std::string FileHeader(const std::string& table, const TableIdentity& identity, uint32_t version) {
  const uint32_t header_length = U16At(table, 8);
  const std::string recorded = table.substr(0, header_length);
  // These fields make exactly 32 bytes, so the checksum that follows lands at offset 32 in every
  // format.
  std::string fixed = "CVDBFJRN" + U32(version) + U32(kNonce) + U64(table.size()) + U32(kPage) + U32(header_length);
  // Format 2 has a zero word after the checksum and its recorded header starts at 40; the others
  // start it at 64, after the identity.
  if (version == 2) return fixed + U32(Fnv(Fnv(0, fixed), recorded)) + U32(0) + recorded;
  return fixed + U32(NamedSum(version, fixed, Named(identity), recorded)) + Named(identity) + recorded;
}

// `journal`, of format 3 or 4 as `version` says, with its header checksum
// made again over bytes 0-31, 36-63 and the recorded header.
std::string Resummed(std::string journal, uint32_t version) {
  // The length comes from the journal itself, so a patched length at offset 28 also changes how
  // much of the recorded header is summed.
  const size_t header_length = U16At(journal, 28);
  const std::string sum =
      U32(NamedSum(version, journal.substr(0, 32), journal.substr(36, 28), journal.substr(64, header_length)));
  journal.replace(32, sum.size(), sum);
  return journal;
}

}  // namespace

std::string JournalImage(const std::string& table, const std::optional<TableIdentity>& identity,
                         const std::vector<JournalBatch>& batches) {
  const uint32_t version = identity ? 4 : 2;
  std::string journal = FileHeader(table, identity.value_or(TableIdentity{}), version);
  for (const JournalBatch& batch : batches) {
    // Padding goes before each batch and not after the last, so the image ends with the final
    // entry's bytes.
    PadToPage(&journal);
    std::string data;
    for (const JournalEntry& entry : batch.entries) {
      data += U64(entry.offset) + U32(static_cast<uint32_t>(entry.old_bytes.size())) + U32(0) + entry.old_bytes;
    }
    // A declared length replaces the true one in the head only. The checksum covers that head and
    // all the real data, so the two can be made to disagree.
    std::string head = BatchHead(static_cast<uint32_t>(batch.entries.size()),
                                 batch.declared_length.value_or(static_cast<uint32_t>(data.size())));
    // Format 2 uses the nonce as the hash's seed, while format 4 sums it as four leading bytes.
    const uint32_t sum = version == 2 ? Fnv(Fnv(kNonce, head), data) : Crc(Crc(Crc(0, U32(kNonce)), head), data);
    journal += head + U32(sum) + data;
  }
  return journal;
}

std::string WithIdentity(std::string journal, const TableIdentity& identity) {
  const uint32_t version = static_cast<unsigned char>(journal[8]);
  const std::string named = Named(identity);
  journal.replace(36, named.size(), named);
  return Resummed(std::move(journal), version);
}

std::string WithHeaderField(std::string journal, size_t offset, uint32_t value) {
  // The checksum of the format the journal was made in, whatever the
  // field now says.
  const uint32_t version = static_cast<unsigned char>(journal[8]) == 3 ? 3 : 4;
  const std::string field = U32(value);
  // Resummed rewrites bytes 32-35, so a value patched in at offset 32 does not survive.
  journal.replace(offset, field.size(), field);
  return Resummed(std::move(journal), version);
}

void WriteZeroPagesJournal(const std::string& path, const std::string& table, const TableIdentity& identity,
                           uint64_t offset, uint32_t copies) {
  // Format 3, whose FNV-1a over a gibibyte of zeros is quick to work out.
  std::string journal = FileHeader(table, identity, 3);
  PadToPage(&journal);
  const uint64_t size = table.size() - offset;
  const std::string entry_head = U64(offset) + U32(static_cast<uint32_t>(size)) + U32(0);
  // The batch length is a 32-bit field, so copies times (16 + size) has to stay below 4 GiB to be
  // stated in full.
  const std::string head = BatchHead(copies, static_cast<uint32_t>(copies * (entry_head.size() + size)));
  // The empty string mixes the starting value in for the data part. From here the loop extends the
  // hash by hand, because another Fnv call would mix that value in again.
  uint32_t hash = Fnv(Fnv(kNonce, head), "");
  const uint64_t batch_at = journal.size();
  std::unique_ptr<File> file;
  if (Env::Default()->Open(path, Env::OpenMode::kCreateNew, &file) != 0) {
    throw std::runtime_error("cannot create " + path);
  }
  // A write that moves fewer bytes than asked counts as a failure; it is not retried.
  const auto write_at = [&file](uint64_t where, const std::string& bytes) {
    size_t done = 0;
    return file->WriteAt(where, bytes.data(), bytes.size(), &done) == 0 && done == bytes.size();
  };
  bool written = write_at(0, journal);
  // The entries begin 16 bytes into the batch, after the 12-byte head and the 4-byte checksum
  // written last.
  uint64_t at = batch_at + head.size() + 4;
  for (uint32_t i = 0; i < copies; ++i, at += entry_head.size() + size) {
    // Only the 16-byte entry heads are written. The page contents between them are left as gaps
    // that read as zeros, and OverZeros accounts for them in the hash.
    written = written && write_at(at, entry_head);
    for (char c : entry_head) hash = (hash ^ static_cast<unsigned char>(c)) * kPrime;
    hash = OverZeros(hash, size);
  }
  written = written && write_at(batch_at, head + U32(hash));
  // No write reaches the last entry's zeros, so the file has to be extended to its full length.
  written = written && file->SetSize(at) == 0;
  // Close stands first in the condition so that it runs even when a write has failed.
  if (file->Close() != 0 || !written) throw std::runtime_error("cannot write " + path);
}

std::string PlayedBack(std::string table, const std::string& journal) {
  auto u32 = [&](uint64_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
      value = value << 8 | static_cast<unsigned char>(journal[at + static_cast<uint64_t>(i)]);
    return value;
  };
  // Anything too short or without the magic text is no journal, and the table comes back
  // unchanged.
  if (journal.size() < 64 || journal.compare(0, 8, "CVDBFJRN") != 0) return table;
  const uint32_t version = u32(8);
  if (version < 2 || version > 4) return table;
  const uint32_t nonce = u32(12);
  const uint64_t fixed = version == 2 ? 40 : 64;
  const std::string recorded = journal.substr(fixed, u32(28));
  const uint32_t header_sum = version == 2 ? Fnv(Fnv(0, journal.substr(0, 32)), recorded)
                                           : NamedSum(version, journal.substr(0, 32), journal.substr(36, 28), recorded);
  if (header_sum != u32(32)) return table;  // a creation torn by a power cut: removed unplayed
  struct Entry {
    uint64_t offset;
    std::string old_bytes;
  };
  std::vector<std::vector<Entry>> sealed;
  // In format 4 a recorded header of 193 bytes ends at 257, so the first batch is looked for at
  // 4096. The loop condition guarantees a whole 16-byte batch head and keeps the subtraction below
  // from wrapping.
  for (uint64_t pos = (fixed + u32(28) + kPage - 1) / kPage * kPage; pos + 16 <= journal.size();) {
    const uint64_t length = u32(pos + 8);
    // The first batch with a wrong mark, an overlong length or a bad checksum ends the scan, so
    // later batches are ignored even if they are intact.
    if (u32(pos) != 0x48435442 || length > journal.size() - pos - 16) break;
    const std::string head = journal.substr(pos, 12);
    const std::string data = journal.substr(pos + 16, length);
    const uint32_t sum = version == 4 ? Crc(Crc(Crc(0, U32(nonce)), head), data) : Fnv(Fnv(nonce, head), data);
    if (sum != u32(pos + 12)) break;
    std::vector<Entry>& entries = sealed.emplace_back();
    for (uint64_t at = 0; at + 16 <= data.size();) {
      const uint64_t offset = uint64_t{u32(pos + 16 + at)} | uint64_t{u32(pos + 20 + at)} << 32;
      // An entry that claims more bytes than the batch has left is cut to what is there.
      const uint64_t size = std::min<uint64_t>(u32(pos + 24 + at), data.size() - at - 16);
      entries.push_back({offset, data.substr(at + 16, size)});
      at += 16 + size;
    }
    pos = (pos + 16 + length + kPage - 1) / kPage * kPage;
  }
  // The newest batch is undone first. If batch 1 saved "A" and batch 2 later saved "B" for the
  // same place, "B" goes in and then "A", the oldest state. Within a batch, entries apply in their
  // written order.
  for (auto batch = sealed.rbegin(); batch != sealed.rend(); ++batch) {
    for (const Entry& entry : *batch) {
      if (entry.offset >= table.size()) continue;
      // The table never grows: for one of 326 bytes, an entry of 100 bytes at offset 300 restores
      // only 26.
      const size_t size = std::min<size_t>(entry.old_bytes.size(), table.size() - entry.offset);
      table.replace(entry.offset, size, entry.old_bytes, 0, size);
    }
  }
  return table;
}

// The last page may be shorter than 4096 bytes, and an offset past the end of the table throws
// std::out_of_range.
std::string PageOf(const std::string& table, uint64_t offset) { return table.substr(offset, kPage); }

}  // namespace corvane::dbf::testing
