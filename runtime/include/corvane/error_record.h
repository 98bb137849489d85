// Error records: one failure, described.
//
// A failing runtime operation fills an ErrorRecord and hands it to the
// error block (see error_block.h). Attributes are readable and writable by
// name, ignoring letter case, through Object::Get and Object::Set.
#ifndef CORVANE_ERROR_RECORD_H_
#define CORVANE_ERROR_RECORD_H_

#include <string_view>

#include "corvane/error_codes.h"
#include "corvane/export.h"
#include "corvane/value.h"

namespace corvane {

class CORVANE_EXPORT ErrorRecord final : public Object {
 public:
  Value genCode = 0;
  Value subCode = 0;
  Value subSystem = "";
  Value severity = severity::kError;
  Value osCode = 0;
  Value operation = "";
  Value description = "";
  Value fileName = "";
  Value args;  // NIL or an array; for an operator its operands, right-hand one last
  Value canDefault = false;
  Value canRetry = false;
  Value canSubstitute = false;
  Value cargo;
  Value thread = 1;
  Value tries = 0;

  std::string_view ClassName() const override { return "Error"; }
  Value Get(std::string_view member) override;
  void Set(std::string_view member, const Value& value) override;

 private:
  Value* Find(std::string_view member);
};

}  // namespace corvane

#endif  // CORVANE_ERROR_RECORD_H_
