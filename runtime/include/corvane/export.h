// What the runtime library shows to the programs and plug-ins that load it.
//
// The library is built with hidden visibility: only declarations marked
// CORVANE_EXPORT are part of its dynamic interface. Everything else, the
// table engine and the terminal layer included, stays inside the library and
// is called there directly, not through the procedure linkage table.
#ifndef CORVANE_EXPORT_H_
#define CORVANE_EXPORT_H_

#define CORVANE_EXPORT __attribute__((visibility("default")))

#endif  // CORVANE_EXPORT_H_
