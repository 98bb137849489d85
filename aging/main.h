// Module MAIN: the aging reset job on table VIDF06. Its module-level
// values, made by its initialiser, are the program's static values.
#ifndef CORVANE_AGING_MAIN_H_
#define CORVANE_AGING_MAIN_H_

#include "corvane/value.h"

namespace aging_reset {

using corvane::Args;
using corvane::Value;

Value MAIN(Args args);
void InitMainModule();
extern Value main_data_directory;
extern Value main_table_name;

}  // namespace aging_reset

#endif  // CORVANE_AGING_MAIN_H_
