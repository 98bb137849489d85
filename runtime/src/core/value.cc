// Values, objects and code blocks.
#include "corvane/value.h"

#include <string>

#include "core/letter_case.h"
#include "corvane/callstack.h"
#include "failures/raise.h"

namespace corvane {

// Days are counted with the usual civil-from-days arithmetic, shifted so that
// 1 January 4713 BC (proleptic Julian) is day 0.
namespace {
// The Julian day number of 1 January 1970. The 719468 below is the days from 1 March of year 0 to
// that date.
constexpr int64_t kJulianDayOfUnixEpoch = 2440588;
}

// The year is counted from March, which puts the leap day at its end. For 1970-01-01, y is 1969,
// era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 is 0, so the result is 2440588.
Date Date::FromYmd(int year, int month, int day) {
  const int64_t y = year - (month <= 2 ? 1 : 0);
  // Integer division truncates toward zero, so a negative year is shifted first to round down: y =
  // -1 gives era -1 and yoe 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t m = month;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return Date{era * 146097 + doe - 719468 + kJulianDayOfUnixEpoch};
}

void Date::ToYmd(int* year, int* month, int* day_of_month) const {
  const int64_t z = day - kJulianDayOfUnixEpoch + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this leaves
  // 145999 and year 399; the plain division would give 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  *year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  *month = static_cast<int>(m);
  *day_of_month = static_cast<int>(d);
}

Value Value::NewArray(Array elements) {
  Value value;
  value.v_ = std::make_shared<Array>(std::move(elements));
  return value;
}

std::string_view TypeLetter(const Value& value) {
  switch (value.type()) {
    case Value::Type::kNil:
      return "U";
    case Value::Type::kNumber:
      return "N";
    case Value::Type::kString:
      return "C";
    case Value::Type::kLogical:
      return "L";
    case Value::Type::kDate:
      return "D";
    case Value::Type::kArray:
      return "A";
    case Value::Type::kObject:
      return "O";
    case Value::Type::kBlock:
      return "B";
  }
  return "U";
}

bool Object::IsDerivedFrom(std::string_view class_name) const { return class_name == ClassName(); }

Value Object::Get(std::string_view member) { return RaiseNoMember(ClassName(), member); }

void Object::Set(std::string_view member, const Value&) { RaiseNoMember(ClassName(), member); }

// Every object tells its class and whether it derives from a class, given
// as a class object or by name.
Value Object::Send(std::string_view method, Args args) {
  if (SameIgnoringCase(method, "className")) return Value(ClassName());
  if (SameIgnoringCase(method, "isDerivedFrom") && !args.empty()) {
    if (args[0].is_object()) return IsDerivedFrom(args[0].object()->ClassName());
    if (args[0].is_string()) return IsDerivedFrom(args[0].string());
  }
  return RaiseNoMember(ClassName(), method);
}

Value CodeBlock::Eval(Args args) const {
  // A local, so the activation lasts while the body runs and also ends when the body throws.
  Activation activation(stack_name_);
  return body_(args);
}

Value NewBlock(std::string source, std::string stack_name, CodeBlock::Body body) {
  return Value(std::make_shared<CodeBlock>(std::move(source), std::move(stack_name), std::move(body)));
}

Value EVAL(const Value& block, std::initializer_list<Value> args) {
  if (!block.is_block()) {
    return RaiseArgument("EVAL", Value::NewArray({block}));
  }
  // The span only views the caller's list, whose elements die with the calling expression; a body
  // that keeps an argument must copy it.
  return block.block()->Eval(std::span<const Value>(args.begin(), args.size()));
}

}  // namespace corvane
