// Comparing and copying the few bytes of one numeric field (at most 20)
// without a call: as two to three machine words, which may overlap.
//
// A library memcmp or memcpy of a length known only at run time costs a
// call and its dispatch, more than the work itself for a field this short;
// writing a field is the engine's most frequent operation.
#ifndef CORVANE_RUNTIME_DBF_SHORT_BYTES_H_
#define CORVANE_RUNTIME_DBF_SHORT_BYTES_H_

#include <cstdint>
#include <cstring>

namespace corvane::dbf {

inline constexpr uint32_t kMaxShortBytes = 24;

namespace short_bytes {

template <class Word>
Word LoadWord(const char* p) {
  Word word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

template <class Word>
void StoreWord(char* p, Word word) {
  std::memcpy(p, &word, sizeof word);
}

}  // namespace short_bytes

// Whether a[0, n) and b[0, n) are equal; n <= kMaxShortBytes.
inline bool SameShortBytes(const char* a, const char* b, uint32_t n) {
  using short_bytes::LoadWord;
  if (n >= 8) {
    // The first word, the last one, and for more than 16 the middle one.
    uint64_t differ = LoadWord<uint64_t>(a) ^ LoadWord<uint64_t>(b);
    differ |= LoadWord<uint64_t>(a + n - 8) ^ LoadWord<uint64_t>(b + n - 8);
    if (n > 16) differ |= LoadWord<uint64_t>(a + 8) ^ LoadWord<uint64_t>(b + 8);
    return differ == 0;
  }
  if (n >= 4) {
    return ((LoadWord<uint32_t>(a) ^ LoadWord<uint32_t>(b)) |
            (LoadWord<uint32_t>(a + n - 4) ^ LoadWord<uint32_t>(b + n - 4))) == 0;
  }
  for (uint32_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// Copies from[0, n) to to[0, n); n <= kMaxShortBytes, the ranges apart.
inline void CopyShortBytes(char* to, const char* from, uint32_t n) {
  using short_bytes::LoadWord;
  using short_bytes::StoreWord;
  if (n >= 8) {
    // Every word is loaded before any is stored: the stores overlap.
    uint64_t first = LoadWord<uint64_t>(from);
    uint64_t middle = LoadWord<uint64_t>(from + (n > 16 ? 8 : 0));
    uint64_t last = LoadWord<uint64_t>(from + n - 8);
    StoreWord(to, first);
    StoreWord(to + (n > 16 ? 8 : 0), middle);
    StoreWord(to + n - 8, last);
    return;
  }
  if (n >= 4) {
    uint32_t first = LoadWord<uint32_t>(from);
    uint32_t last = LoadWord<uint32_t>(from + n - 4);
    StoreWord(to, first);
    StoreWord(to + n - 4, last);
    return;
  }
  for (uint32_t i = 0; i < n; ++i) to[i] = from[i];
}

}  // namespace corvane::dbf

#endif  // CORVANE_RUNTIME_DBF_SHORT_BYTES_H_
