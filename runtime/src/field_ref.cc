// alias->field: areas and fields resolved once per opened table.
#include <cstdio>
#include <string>

#include "corvane/error_codes.h"
#include "corvane/field_ref.h"
#include "corvane/work_area.h"
#include "raise.h"
#include "stop_signals.h"
#include "table_errors.h"
#include "work_area.h"

namespace corvane {
namespace {

// Reads and writes table fields by alias and field name, remembering the work area and field index
// between calls. Get and Put both start with FieldRef::Resolve, which reuses what it remembers
// while AreaGeneration() is unchanged and otherwise looks up the area, then the field. Failures go
// through the error block, and a negative index tells Get and Put that the look-up has already
// raised its error.
Value DateFromField(std::string_view raw) {
  int year = 0, month = 0, day = 0;
  // sscanf needs a terminated string, which a view does not promise, hence the copy. "20240315"
  // gives 2024, 3 and 15; a blank field yields no numbers and becomes the empty date.
  if (raw.size() == 8 && std::sscanf(std::string(raw).c_str(), "%4d%2d%2d", &year, &month, &day) == 3 &&
      month >= 1 && month <= 12 && day >= 1 && day <= 31) {
    return Date::FromYmd(year, month, day);
  }
  return Date{};
}

// Only T and Y in either case are true; an empty or blank field reads as false.
Value LogicalFromField(std::string_view raw) {
  const char c = raw.empty() ? ' ' : raw.front();
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

// Raised by a failed assignment to `field`; nothing is retried.
void RaisePutFailure(const dbf::Status& status, const WorkArea& area, const std::string& field,
                     const Value& value) {
  auto error = TableError(status, area.engine, field, area.file_name);
  error->args = Value::NewArray({value});
  error->canRetry = false;
  RaiseForValue(error);
}

}  // namespace

WorkArea* AreaRef::Resolve() const {
  // The pointer is used only under the generation it was found in, since a change of generation
  // may mean that the area is gone.
  if (generation_ != AreaGeneration() || !area_) {
    area_ = FindArea(alias_);
    generation_ = AreaGeneration();
    if (!area_) {
      // The 0 also keeps FieldRef::Resolve off its quick path, which would hand out the null
      // area_.
      generation_ = 0;
      return RaiseUnknownAlias(alias_);
    }
  }
  return area_;
}

int AreaRef::ResolveNumber() const {
  WorkArea* area = Resolve();
  return area ? area->number : 0;
}

int FieldRef::Resolve(WorkArea** area) const {
  // A failed look-up leaves generation 0, which AreaGeneration() never is.
  const uint64_t now = AreaGeneration();
  if (generation_ == now && area_.generation_ == now) {
    *area = area_.area_;
    return index_;
  }
  *area = area_.Resolve();
  if (!*area) return -1;
  if (generation_ != AreaGeneration() || index_ < 0) {
    index_ = (*area)->table->FindField(field_);
    generation_ = AreaGeneration();
    if (index_ < 0) {
      // The next call searches again, while index_ stays negative to report this failure.
      generation_ = 0;
      auto error = NewError(gen::kUnknownField, sub::kUnknownField, (*area)->engine, field_, "Field does not exist");
      error->fileName = (*area)->file_name;
      error->args = Value::NewArray({Value(area_.alias()), Value(field_)});
      error->canDefault = true;
      error->canSubstitute = true;
      error->cargo = "The table " + (*area)->file_name + " has no field " + field_;
      RaiseForValue(error);
    }
  }
  return index_;
}

Value FieldRef::Get() const {
  WorkArea* area = nullptr;
  const int index = Resolve(&area);
  if (index < 0) return {};
  dbf::Table& table = *area->table;
  const dbf::FieldInfo& info = table.fields()[static_cast<std::size_t>(index)];
  if (info.type == 'N' || info.type == 'F') {
    double number = 0;
    const dbf::Status status = table.GetNumber(index, &number);
    if (status.ok()) return number;
    auto error = TableError(status, area->engine, field_, area->file_name);
    // The block's substitute, or NIL, then stands in for the field's value.
    error->canSubstitute = true;
    return RaiseForValue(error);
  }
  const std::string_view raw = table.RawField(index);
  if (info.type == 'D') return DateFromField(raw);
  if (info.type == 'L') return LogicalFromField(raw);
  return Value(raw);
}

void FieldRef::Put(const Value& value) const {
  WorkArea* area = nullptr;
  const int index = Resolve(&area);
  if (index < 0) return;
  dbf::Table& table = *area->table;
  // With 10 records, record number 11 is past the end and is refused here, before the value's type
  // is looked at.
  if (table.recno() > table.record_count()) {
    return RaisePutFailure(
        {dbf::Status::Code::kWriteFailed, 0, "There is no current record to write to"}, *area,
        field_, value);
  }
  if (!value.is_number()) {
    return RaisePutFailure(
        {dbf::Status::Code::kNotNumeric, 0, "Only numbers can be assigned to field " + field_},
        *area, field_, value);
  }
  // Called after the checks and before PutNumber, so that a stop here leaves the field unchanged.
  StopIfSignalled();
  const dbf::Status status = table.PutNumber(index, value.number());
  if (!status.ok()) RaisePutFailure(status, *area, field_, value);
}

}  // namespace corvane
