// alias->field: a work area named by alias, and fields read and assigned
// through it.
//
// Both resolve their name once per opened table rather than once per use:
// the program's loops name their area and fields on every record. A name
// that resolves to nothing raises a runtime error (unknown alias, unknown
// field) each time it is used. An assignment of zero to a numeric field
// that holds the field's text of zero already leaves the record untouched
// without formatting the number again.
#ifndef CORVANE_FIELD_REF_H_
#define CORVANE_FIELD_REF_H_

#include <cstdint>
#include <cstring>
#include <string>

#include "corvane/export.h"
#include "corvane/value.h"
#include "corvane/work_area.h"

namespace corvane {

class WorkArea;

class CORVANE_EXPORT AreaRef {
 public:
  explicit AreaRef(std::string alias) : alias_(std::move(alias)) {}
  // Runs body with the area selected, as InArea() does. A template rather
  // than std::function, and the look-up inline while no table was opened
  // or closed since the last one: the loops call it on every record.
  template <class Body>
  Value Eval(Body&& body) const {
    const int number = generation_ == detail::area_state.generation ? number_ : ResolveNumber();
    if (number == 0) return {};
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
  // Inline where the field holds a number as text that reads as one (the
  // engine's quick read): the loops read a field on every record.
  Value Get() const {
    if (generation_ == detail::area_state.generation) [[likely]] {
      const char* record = *number_record_;
      double number;
      if (record != nullptr && ReadNumber(record + offset_, length_, decimals_, &number)) [[likely]]
        return number;
    }
    return GetOther();
  }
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
  // Looks the area and field up again after a table was opened or closed;
  // false after raising.
  bool LookUp() const;
  // The engine's quick read of a number's text; false where it does not take it.
  static bool ReadNumber(const char* text, uint32_t length, uint32_t decimals, double* number);
  Value GetOther() const;  // Get() of everything else, every failure included
  // Whether the field's bytes in `record` are its text of zero: its first
  // word and its last, which may overlap, against the same words of its
  // zero, found by the look-up.
  bool HoldsZero(const char* record) const {
    auto differ = [&](int i) {
      uint64_t word;
      std::memcpy(&word, record + zero_word_at_[i], sizeof word);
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
  mutable uint32_t zero_word_at_[2] = {};  // in the record
  mutable uint64_t zero_words_[2] = {};
};

}  // namespace corvane

#endif  // CORVANE_FIELD_REF_H_
