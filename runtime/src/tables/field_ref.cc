// alias->field: areas and fields resolved once per opened table.
#include "corvane/field_ref.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "corvane/error_codes.h"
#include "corvane/work_area.h"
#include "dbf/format.h"
#include "dbf/numeric_field.h"
#include "failures/raise.h"
#include "tables/stop_signals.h"
#include "tables/table_errors.h"
#include "tables/work_area.h"

namespace corvane {
namespace {

Value DateFromField(std::string_view raw) {
  int year = 0, month = 0, day = 0;
  if (raw.size() == 8 && std::sscanf(std::string(raw).c_str(), "%4d%2d%2d", &year, &month, &day) == 3 && month >= 1 &&
      month <= 12 && day >= 1 && day <= 31) {
    return Date::FromYmd(year, month, day);
  }
  return Date{};
}

Value LogicalFromField(std::string_view raw) {
  const char c = raw.empty() ? ' ' : raw.front();
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

// Raised by a failed assignment to `field`; nothing is retried.
[[gnu::noinline, gnu::cold]] void RaisePutFailure(const dbf::Status& status, const WorkArea& area,
                                                  const std::string& field, const Value& value) {
  auto error = TableError(status, area.engine, field, area.file_name);
  error->args = Value::NewArray({value});
  error->canRetry = false;
  RaiseForValue(error);
}

[[gnu::noinline, gnu::cold]] void RaiseNoRecord(const WorkArea& area, const std::string& field, const Value& value) {
  RaisePutFailure({dbf::Status::Code::kWriteFailed, 0, "There is no current record to write to"}, area, field, value);
}

[[gnu::noinline, gnu::cold]] void RaiseNotNumber(const WorkArea& area, const std::string& field, const Value& value) {
  RaisePutFailure({dbf::Status::Code::kNotNumeric, 0, "Only numbers can be assigned to field " + field}, area, field,
                  value);
}

// The type FieldRef keeps for a field whose every read goes to the engine.
constexpr char kReadByTheEngine = '\0';

// The engine's own read of the field: a binary number, a NULL, the text
// that the quick read does not take, or its account of what is wrong.
[[gnu::noinline, gnu::cold]] Value NumberFromEngine(WorkArea& area, int index, const std::string& field) {
  double number = 0;
  const dbf::Status status = area.table->GetNumber(index, &number);
  if (status.ok()) return number;
  auto error = TableError(status, area.engine, field, area.file_name);
  error->canSubstitute = true;
  return RaiseForValue(error);
}

// A field that holds no number as text; out of line, so that a number's
// read needs no frame for the others. A binary number is the engine's to read.
[[gnu::noinline]] Value ValueOfOther(WorkArea& area, int index, const std::string& field, char type,
                                     std::string_view raw) {
  if (area.table->fields()[static_cast<std::size_t>(index)].number != dbf::format::NumberEncoding::kNone) {
    return NumberFromEngine(area, index, field);
  }
  if (type == 'D') return DateFromField(raw);
  if (type == 'L') return LogicalFromField(raw);
  return Value(raw);
}

[[gnu::noinline, gnu::cold]] void RaiseUnknownField(const WorkArea& area, const std::string& alias,
                                                    const std::string& field) {
  auto error = NewError(gen::kUnknownField, sub::kUnknownField, area.engine, field, "Field does not exist");
  error->fileName = area.file_name;
  error->args = Value::NewArray({Value(alias), Value(field)});
  error->canDefault = true;
  error->canSubstitute = true;
  error->cargo = "The table " + area.file_name + " has no field " + field;
  RaiseForValue(error);
}

}  // namespace

WorkArea* AreaRef::Resolve() const {
  if (generation_ != AreaGeneration()) {
    area_ = FindArea(alias_);
    if (!area_) {
      generation_ = 0;
      return RaiseUnknownAlias(alias_);
    }
    number_ = area_->number;
    generation_ = AreaGeneration();
  }
  return area_;
}

int AreaRef::ResolveNumber() const {
  WorkArea* area = Resolve();
  return area ? area->number : 0;
}

bool FieldRef::LookUp() const {
  WorkArea* area = area_.Resolve();
  if (!area) return false;
  const dbf::Table& table = *area->table;
  index_ = table.FindField(field_);
  if (index_ < 0) {
    generation_ = 0;
    RaiseUnknownField(*area, area_.alias(), field_);
    return false;
  }
  const dbf::FieldInfo& info = table.fields()[static_cast<std::size_t>(index_)];
  // A number field that may hold NULL is read by the engine, which knows its
  // NULL bit: its type is kept as none that the quick read of N and F takes.
  const bool may_be_null_number = info.null_flag_mask != 0 && info.number != dbf::format::NumberEncoding::kNone;
  type_ = may_be_null_number ? kReadByTheEngine : info.type;
  number_record_ = dbf::format::IsNumericType(type_) ? table.record_address() : &kNoRecord;
  offset_ = info.offset;
  length_ = info.length;
  decimals_ = info.decimals;
  // The first word and the last are every byte of a field one to two
  // words wide.
  constexpr uint32_t kWord = sizeof zero_words_[0];
  const bool in_two_words = info.length >= kWord && info.length <= 2 * kWord;
  const uint32_t at[2] = {0, in_two_words ? info.length - kWord : 0};
  for (int i = 0; i < 2; ++i) word_at_[i] = info.offset + at[i];
  // The engine writes a zero as this text; where it cannot, there is none.
  // A field that may hold NULL, or holds a binary number, has none either:
  // its zero goes to the engine, which also clears the NULL bit.
  char zero[2 * kWord];
  writable_record_ = &kNoRecord;
  if (info.number == dbf::format::NumberEncoding::kText && info.null_flag_mask == 0 && in_two_words &&
      dbf::FormatNumber(0.0, info.length, info.decimals, zero)) {
    writable_record_ = table.writable_record();
    for (int i = 0; i < 2; ++i) std::memcpy(&zero_words_[i], zero + at[i], kWord);
  }
  // The shape of a number the quick read takes: blanks, digits, and with
  // decimals a '.' and as many digits; the byte before the point a digit.
  // Two words less a byte, so that every two bytes side by side are in
  // one of the words.
  shape_record_ = &kNoRecord;
  const bool digit_before_point = info.decimals == 0 || info.decimals + 2 <= info.length;
  if (number_record_ != &kNoRecord && in_two_words && info.length < 2 * kWord && digit_before_point) {
    shape_record_ = number_record_;
    const uint32_t point = info.decimals == 0 ? info.length : info.length - info.decimals - 1;
    for (int i = 0; i < 2; ++i) {
      NumberShape& shape = shape_[i];
      shape = {};
      for (uint32_t byte = 0; byte < kWord; ++byte) {
        const uint32_t position = at[i] + byte;
        const auto put = [&](uint64_t* word, uint64_t value) { *word |= value << (8 * byte); };
        const bool blank_may_stand = position + 1 < point;
        put(&shape.text, position == point ? '.' : '0');
        put(&shape.keep, blank_may_stand ? 0xEF : 0xFF);
        put(&shape.limit, position == point ? 0x80 - 1 : 0x80 - 10);
        if (blank_may_stand) put(&shape.blank, 0x10);
        if (blank_may_stand && byte > 0) put(&shape.blank_after, 0x10);
      }
    }
  }
  generation_ = AreaGeneration();
  return true;
}

// Both accesses look up again only when a table was opened or closed: a
// failed look-up leaves generation 0, which no generation is, and a field
// found in this generation was found in an area of it.
bool FieldRef::ReadNumber(const char* text, uint32_t length, uint32_t decimals, double* number) {
  return dbf::ParseFieldNumber(std::string_view(text, length), decimals, number);
}

Value FieldRef::GetOther() const {
  if (generation_ != AreaGeneration() && !LookUp()) [[unlikely]]
    return {};
  WorkArea& area = *area_.area_;
  dbf::Table& table = *area.table;
  const std::string_view raw(table.record() + offset_, length_);
  if (dbf::format::IsNumericType(type_)) [[likely]] {
    double number = 0;
    if (dbf::ParseFieldNumber(raw, decimals_, &number)) [[likely]]
      return number;
    return NumberFromEngine(area, index_, field_);
  }
  return ValueOfOther(area, index_, field_, type_, raw);
}

void FieldRef::Put(const Value& value) const {
  if (value.is_number()) [[likely]]
    return Put(value.number());
  if (generation_ != AreaGeneration() && !LookUp()) return;
  WorkArea& area = *area_.area_;
  if (area.table->recno() > area.table->record_count()) return RaiseNoRecord(area, field_, value);
  RaiseNotNumber(area, field_, value);
}

void FieldRef::ReplaceWithZero() const {
  StopIfSignalled();
  area_.area_->table->ReplaceWithZero(index_);
}

// The engine's inline write takes what most of the rest store, a zero.
void FieldRef::Assign(double number) const {
  if (generation_ != AreaGeneration() && !LookUp()) [[unlikely]]
    return;
  StopIfSignalled();
  if (area_.area_->table->TryPutNumber(index_, number)) [[likely]]
    return;
  PutToEngine(*area_.area_, number);
}

// Out of line, so that the inline write needs no frame for a Status.
[[gnu::noinline]] void FieldRef::PutToEngine(WorkArea& area, double number) const {
  dbf::Table& table = *area.table;
  if (table.recno() > table.record_count()) [[unlikely]]
    return RaiseNoRecord(area, field_, number);
  const dbf::Status status = table.PutNumber(index_, number);
  if (!status.ok()) [[unlikely]]
    RaisePutFailure(status, area, field_, number);
}

}  // namespace corvane
