// Functions found by name, and expressions given as text.
#include "corvane/lookup.h"

#include <cctype>
#include <string_view>

#include "corvane/error_codes.h"
#include "failures/raise.h"
#include "library/registry.h"

namespace corvane {

Value ISFUNCTION(const Value& name, const Value&) { return name.is_string() && FindFunction(name.string()) != nullptr; }

// Only a call of a function by name without arguments is understood: the
// text may one day come from outside, and nothing else may run from it.
Value EvalText(const Value& text) {
  if (text.is_string()) {
    std::string_view expression = text.string();
    while (!expression.empty() && expression.front() == ' ') expression.remove_prefix(1);
    while (!expression.empty() && expression.back() == ' ') expression.remove_suffix(1);
    if (expression.size() > 2 && expression.substr(expression.size() - 2) == "()") {
      const std::string_view name = expression.substr(0, expression.size() - 2);
      bool identifier = !name.empty() && !std::isdigit(static_cast<unsigned char>(name.front()));
      for (char c : name) identifier = identifier && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
      if (identifier) {
        if (Procedure function = FindFunction(name)) return function({});
      }
    }
  }
  auto error = NewError(gen::kArgument, sub::kSyntax, "BASE", "&",
                        "Syntax error: only a call of a function by name can be evaluated");
  error->args = Value::NewArray({text});
  error->canSubstitute = true;
  return RaiseForValue(error);
}

}  // namespace corvane
