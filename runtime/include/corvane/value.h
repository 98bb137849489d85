// Values: the one dynamic type that procedures and runtime operations pass.
//
// A Value is NIL, a number, a character string, a logical, a date, an array,
// an object or a code block. Numbers, logicals and dates are held inline, so
// passing a number never allocates. Arrays, objects and code blocks are
// shared: copying the Value copies a reference, as the program expects of
// arrays handed to AADD or kept in an error record's cargo.
#ifndef CORVANE_VALUE_H_
#define CORVANE_VALUE_H_

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "corvane/export.h"

namespace corvane {

class Value;
class Object;
class CodeBlock;

// Arguments of a procedure, a code block or a method, in order.
using Args = std::span<const Value>;
// A procedure of the program: positional arguments in, one value out.
using Procedure = Value (*)(Args);
using Array = std::vector<Value>;

// A calendar date as a day number (days since 1 January 4713 BC, as
// astronomers count); 0 is the empty date.
struct CORVANE_EXPORT Date {
  int64_t day = 0;
  static Date FromYmd(int year, int month, int day);
  void ToYmd(int* year, int* month, int* day_of_month) const;
  friend bool operator==(Date, Date) = default;
};

class CORVANE_EXPORT Value {
 public:
  enum class Type : uint8_t { kNil, kNumber, kString, kLogical, kDate, kArray, kObject, kBlock };

  Value() = default;
  Value(double number) : v_(number) {}
  Value(int number) : v_(static_cast<double>(number)) {}
  Value(bool logical) : v_(logical) {}
  Value(const char* text) : v_(std::string(text)) {}
  Value(std::string text) : v_(std::move(text)) {}
  Value(std::string_view text) : v_(std::string(text)) {}
  Value(Date date) : v_(date) {}
  Value(std::shared_ptr<Object> object) : v_(std::move(object)) {}
  Value(std::shared_ptr<CodeBlock> block) : v_(std::move(block)) {}
  // The variant's own copy constructor, when copying the text runs out of
  // memory, destroys an alternative it never built (GCC 12's library); an
  // assignment to an empty value leaves it empty instead, and throws.
  Value(const Value& other) { v_ = other.v_; }
  Value(Value&&) noexcept = default;
  Value& operator=(const Value&) = default;
  Value& operator=(Value&&) noexcept = default;

  // A new array holding these elements.
  static Value NewArray(Array elements = {});
  static Value NewArray(std::initializer_list<Value> elements) { return NewArray(Array(elements)); }

  Type type() const { return static_cast<Type>(v_.index()); }
  bool is_nil() const { return type() == Type::kNil; }
  bool is_number() const { return type() == Type::kNumber; }
  bool is_string() const { return type() == Type::kString; }
  bool is_logical() const { return type() == Type::kLogical; }
  bool is_date() const { return type() == Type::kDate; }
  bool is_array() const { return type() == Type::kArray; }
  bool is_object() const { return type() == Type::kObject; }
  bool is_block() const { return type() == Type::kBlock; }

  // REQUIRES: the value is of the type asked for.
  double number() const { return std::get<double>(v_); }
  const std::string& string() const { return std::get<std::string>(v_); }
  bool logical() const { return std::get<bool>(v_); }
  Date date() const { return std::get<Date>(v_); }
  Array& array() const { return *std::get<std::shared_ptr<Array>>(v_); }
  const std::shared_ptr<Object>& object() const { return std::get<std::shared_ptr<Object>>(v_); }
  const std::shared_ptr<CodeBlock>& block() const { return std::get<std::shared_ptr<CodeBlock>>(v_); }

  // True for the logical true only: the error block's "retry" answer.
  bool is_true() const { return is_logical() && logical(); }
  bool is_false() const { return is_logical() && !logical(); }

  // Identity for shared kinds, equality of contents for the others.
  bool SameAs(const Value& other) const { return v_ == other.v_; }

 private:
  std::variant<std::monostate, double, std::string, bool, Date, std::shared_ptr<Array>, std::shared_ptr<Object>,
               std::shared_ptr<CodeBlock>>
      v_;
};

// The one-letter type code: "U" NIL, "N", "C", "L", "D", "A", "O", "B".
CORVANE_EXPORT std::string_view TypeLetter(const Value& value);

// A runtime object: an instance of a class that answers members and methods
// by name. Unknown members and methods raise a runtime error.
class CORVANE_EXPORT Object {
 public:
  virtual ~Object() = default;
  virtual std::string_view ClassName() const = 0;
  // True when this object's class is the named class or derives from it.
  virtual bool IsDerivedFrom(std::string_view class_name) const;
  virtual Value Get(std::string_view member);
  virtual void Set(std::string_view member, const Value& value);
  virtual Value Send(std::string_view method, Args args);
};

// A code block: a callable with the source text it was written as and the
// name under which it appears in the call stack, such as "(B)APPEXIT@0000".
class CORVANE_EXPORT CodeBlock {
 public:
  using Body = std::function<Value(Args)>;
  CodeBlock(std::string source, std::string stack_name, Body body)
      : source_(std::move(source)), stack_name_(std::move(stack_name)), body_(std::move(body)) {}

  const std::string& source() const { return source_; }
  const std::string& stack_name() const { return stack_name_; }
  // Runs the body as an activation of its own on the call stack.
  Value Eval(Args args) const;

 private:
  std::string source_;
  std::string stack_name_;
  Body body_;
};

CORVANE_EXPORT Value NewBlock(std::string source, std::string stack_name, CodeBlock::Body body);

// Evaluates a code block value; raises an error when the value is not one.
CORVANE_EXPORT Value EVAL(const Value& block, std::initializer_list<Value> args = {});

// Argument i of a procedure, counted from 0; NIL when it was not passed.
inline Value Arg(Args args, std::size_t i) { return i < args.size() ? args[i] : Value(); }

}  // namespace corvane

#endif  // CORVANE_VALUE_H_
