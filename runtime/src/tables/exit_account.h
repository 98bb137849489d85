// What became of the tables that the exit procedures close: a run that
// ends early has them committed, or rolled back, there, and the one who
// reads standard error is to know which.
#ifndef CORVANE_RUNTIME_TABLES_EXIT_ACCOUNT_H_
#define CORVANE_RUNTIME_TABLES_EXIT_ACCOUNT_H_

#include <string>
#include <vector>

#include "tables/work_area.h"

namespace corvane {

// Notes every open table as it stands before the exit procedures run.
void BeginExitAccount();
// An area of those that the exit procedures close, just before it goes.
void AccountForClosing(const WorkArea& area);
// The account, one line for each table closed since BeginExitAccount(),
// "VIDF06.DBF: 4 records were changed and committed before the error";
// ends the account.
std::vector<std::string> EndExitAccount();

}  // namespace corvane

#endif  // CORVANE_RUNTIME_TABLES_EXIT_ACCOUNT_H_
