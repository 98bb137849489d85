// What the runtime library shows to the programs and plug-ins that load it.
//
// The library is built with hidden visibility: only declarations marked
// CORVANE_EXPORT are part of its dynamic interface. Everything else, the
// table engine and the terminal layer included, stays inside the library and
// is called there directly, not through the procedure linkage table.
//
// A DLL marks the same declarations on both sides of the link: exported
// where the runtime is built, imported where a program links the DLL. The
// build says which (runtime/CMakeLists.txt) by defining CORVANE_EXPORT;
// where it defines nothing, the ELF default holds.
#ifndef CORVANE_EXPORT_H_
#define CORVANE_EXPORT_H_

#ifndef CORVANE_EXPORT
#define CORVANE_EXPORT __attribute__((visibility("default")))
#endif

#endif  // CORVANE_EXPORT_H_
