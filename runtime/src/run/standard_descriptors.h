// Standard input, output and error, held open for the whole process.
//
// A process started with any of them closed (`prog <&- >&- 2>&-`, as some
// schedulers and daemons start their children) would hand out 0, 1 or 2 to
// the next files it opens: a table opened as descriptor 2 would then take
// every line meant for standard error over its own bytes. So before the
// runtime opens anything, each of them that is closed is opened on
// /dev/null, and no file of the run can ever get one of those numbers.
// On Windows a missing standard handle is NULL, and takes the null device.
#ifndef CORVANE_RUNTIME_STANDARD_DESCRIPTORS_H_
#define CORVANE_RUNTIME_STANDARD_DESCRIPTORS_H_

namespace corvane {

void HoldStandardDescriptors();

}  // namespace corvane

#endif  // CORVANE_RUNTIME_STANDARD_DESCRIPTORS_H_
