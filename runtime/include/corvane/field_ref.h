// alias->field: a work area named by alias, and fields read and assigned
// through it.
//
// Both resolve their name once per opened table rather than once per use:
// the program's loops name their area and fields on every record. A name
// that resolves to nothing raises a runtime error (unknown alias, unknown
// field) each time it is used. An assignment of zero to a numeric field
// that holds the field's text of zero already leaves the record untouched
// without formatting the number again; a field compared to zero whose
// text is a number without a '-' is found not below it without reading
// the number.
#ifndef CORVANE_FIELD_REF_H_
#define CORVANE_FIELD_REF_H_

#include <concepts>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "corvane/export.h"
#include "corvane/operators.h"
#include "corvane/value.h"
#include "corvane/work_area.h"

namespace corvane {

class WorkArea;
class FieldRef;

// What FieldRef::Get() gives: the field of the current record, read as a
// Value where the expression takes one, or compared to zero by Less()
// below. It cannot be copied, and only a temporary becomes a Value, so
// that the field is read within the expression that names it, on the
// record the expression stands on.
class FieldRead {
 public:
  FieldRead(const FieldRead&) = delete;
  FieldRead& operator=(const FieldRead&) = delete;
  // The field's value, or what the error block gave for it.
  operator Value() &&;

 private:
  friend class FieldRef;
  template <std::same_as<int> Int>
  friend Value Less(FieldRead&& left, Int right);
  explicit FieldRead(const FieldRef& field) : field_(field) {}
  const FieldRef& field_;
};

class CORVANE_EXPORT AreaRef {
 public:
  explicit AreaRef(std::string alias) : alias_(std::move(alias)) {}
  // Runs body with the area selected, as InArea() does. A template rather
  // than std::function, and the look-up inline while no table was opened
  // or closed since the last one: the loops call it on every record.
  template <class Body>
  Value Eval(Body&& body) const {
    int number = number_;
    if (generation_ != detail::area_state.generation) [[unlikely]] {
      number = ResolveNumber();
      if (number == 0) return {};
    }
    AreaSelection selection(number);
    return body();
  }
  const std::string& alias() const { return alias_; }

 private:
  friend class FieldRef;
  WorkArea* Resolve() const;  // nullptr after raising "no such alias"
  int ResolveNumber() const;  // the area's number, 0 after raising "no such alias"
  std::string alias_;
  // Of the last successful look-up; 0, which no generation is, before one.
  mutable uint64_t generation_ = 0;
  mutable WorkArea* area_ = nullptr;
  mutable int number_ = 0;
};

class CORVANE_EXPORT FieldRef {
 public:
  FieldRef(std::string alias, std::string field) : area_(std::move(alias)), field_(std::move(field)) {}
  FieldRead Get() const { return FieldRead(*this); }
  void Put(const Value& value) const;
  // The same for a number, without making a Value of it: loops assign
  // constants. A logical still goes as a Value, to be refused. Inline
  // where a zero goes to a field that holds its text of zero already,
  // which leaves the record as it is: most of the loops' assignments.
  void Put(double number) const {
    if (number == 0 && generation_ == detail::area_state.generation) {
      const char* record = *writable_record_;
      if (record != nullptr) {
        if (HoldsZero(record)) return;
        return ReplaceWithZero();
      }
    }
    Assign(number);
  }
  void Put(int number) const { Put(static_cast<double>(number)); }
  void Put(bool logical) const { Put(Value(logical)); }

 private:
  friend class FieldRead;
  template <std::same_as<int> Int>
  friend Value Less(FieldRead&& left, Int right);
  // The field as a Value. Inline where it holds a number as text that
  // reads as one (the engine's quick read): the loops read a field on
  // every record.
  Value Read() const {
    if (generation_ == detail::area_state.generation) [[likely]] {
      const char* record = *number_record_;
      double number;
      if (record != nullptr && ReadNumber(record + offset_, length_, decimals_, &number)) [[likely]]
        return number;
    }
    return GetOther();
  }
  // Looks the area and field up again after a table was opened or closed;
  // false after raising.
  bool LookUp() const;
  // The engine's quick read of a number's text; false where it does not take it.
  static bool ReadNumber(const char* text, uint32_t length, uint32_t decimals, double* number);
  Value GetOther() const;  // Read() of everything else, every failure included
  // True where the field's text is a number in the shape the engine
  // writes, without a '-': blanks, then digits, then with decimals a '.'
  // and as many digits. Such a text is a number and not below zero. False
  // is no answer: the field is then read.
  bool HoldsNumberNotBelowZero() const {
    if (generation_ != detail::area_state.generation) [[unlikely]]
      return false;
    const char* record = *shape_record_;
    if (record == nullptr) return false;
    bool shaped = HasShape(record, 0);
    if (word_at_[1] != word_at_[0]) shaped &= HasShape(record, 1);
    return shaped;
  }
  // The same for the bytes of word i (see word_at_), all at once. A byte
  // XOR the text it may hold where it stands ('0' where a digit or a
  // blank may stand, '.' at the point) is a digit's value, 0 to 9; 0 for
  // the point; 0x10 for a blank where one may stand. No other byte gives
  // these, and no blank may follow a digit.
  bool HasShape(const char* record, int i) const {
    constexpr uint64_t kEach = 0x0101010101010101;
    const NumberShape& shape = shape_[i];
    uint64_t word;
    std::memcpy(&word, record + word_at_[i], sizeof word);
    const uint64_t x = word ^ shape.text;
    const uint64_t kept = x & shape.keep;
    const uint64_t beyond = (((kept & 0x7F * kEach) + shape.limit) | kept) & 0x80 * kEach;
    const uint64_t no_blank = x & ((x & 0x0F * kEach) + 0x0F * kEach) & shape.blank;
    const uint64_t after_digit = x & shape.blank_after & ~((x & shape.blank) << 8);
    return (beyond | no_blank | after_digit) == 0;
  }
  // Whether the field's bytes in `record` are its text of zero: its first
  // word and its last, which may overlap, against the same words of its
  // zero, found by the look-up.
  bool HoldsZero(const char* record) const {
    auto differ = [&](int i) {
      uint64_t word;
      std::memcpy(&word, record + word_at_[i], sizeof word);
      return word ^ zero_words_[i];
    };
    return (differ(0) | differ(1)) == 0;
  }
  // The field's zero over the other text Put() found in the engine's writable record.
  void ReplaceWithZero() const;
  void Assign(double number) const;  // Put() of everything else
  void PutToEngine(WorkArea& area, double number) const;
  AreaRef area_;
  std::string field_;
  // What the last successful look-up found; generation 0 before one.
  mutable uint64_t generation_ = 0;
  mutable int index_ = -1;
  mutable uint32_t offset_ = 0;  // of the field's bytes in a record
  mutable uint32_t length_ = 0;
  mutable uint32_t decimals_ = 0;
  mutable char type_ = 'C';
  static constexpr const char* kNoRecord = nullptr;
  // The engine's current record (see dbf::Table) where the field holds a
  // number as text, else a pointer to null.
  mutable const char* const* number_record_ = &kNoRecord;
  // The engine's current record while it takes writes (see dbf::Table)
  // where the field has a text of zero and is one to two words wide, else
  // a pointer to null (the zero then goes to the engine's write, which
  // compares too); and the first and last word of that text.
  mutable const char* const* writable_record_ = &kNoRecord;
  mutable uint64_t zero_words_[2] = {};
  // The engine's current record where the field holds a number as text
  // one to two words wide, less a byte, with a digit before any point,
  // else a pointer to null; and by word what its bytes are tested
  // against (HasShape()).
  mutable const char* const* shape_record_ = &kNoRecord;
  struct NumberShape {
    uint64_t text = 0;         // '0' where a digit or a blank may stand, '.' at the point
    uint64_t keep = 0;         // every bit but bit 4 where a blank may stand
    uint64_t limit = 0;        // 0x80 - 10 where a digit may stand, 0x80 - 1 at the point
    uint64_t blank = 0;        // bit 4 where a blank may stand
    uint64_t blank_after = 0;  // the same but in the word's first byte
  };
  mutable NumberShape shape_[2];
  // Where the field's first and last word are in a record, for a field
  // one to two words wide.
  mutable uint32_t word_at_[2] = {};
};

inline FieldRead::operator Value() && { return field_.Read(); }

// A field compared to a whole number: to zero, a field whose text is a
// number without a '-' is not below it, its number not read; everything
// else as Less() of two values. A template, so that an int alone takes
// it (a double goes to the values' Less()).
template <std::same_as<int> Int>
Value Less(FieldRead&& left, Int right) {
  if (right == 0 && left.field_.HoldsNumberNotBelowZero()) [[likely]]
    return false;
  return Less(Value(std::move(left)), Value(right));
}

}  // namespace corvane

#endif  // CORVANE_FIELD_REF_H_
