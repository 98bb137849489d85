// The start of a program on this runtime: the entry points a program
// imports, and the start record and program table it hands over.
//
// A program asks for corvane_runtime_version(), refuses to run on a runtime
// older than the one it was built for, calls the version marker, asks for
// the initialisation hook, fills a StartRecord and calls the start routine.
// The loader knows the entry points by the names given in their asm labels;
// such names are reserved in C++, so the C++ names differ. From
// there the runtime drives the run: module initialisers, exit procedure
// registration, the set-up procedures, MAIN, the exit procedures, and the
// end of the process with the error level as its exit code.
//
// Layout: every word that holds an address is pointer-sized (8 bytes on this
// 64-bit platform); every other word is 32 bits, little-endian, in the order
// the record has always had. Where an address follows a 32-bit word the
// compiler's alignment padding sits between them; the static_asserts in the
// runtime pin the resulting offsets.
#ifndef CORVANE_STARTUP_H_
#define CORVANE_STARTUP_H_

#include <cstdint>

#include "corvane/export.h"
#include "corvane/value.h"
#include "corvane/version.h"

namespace corvane {

// A module initialiser: makes the module's constant values.
using ModuleInitialiser = void (*)();

struct TableBounds {
  const void* begin;
  const void* end;  // one past the last byte
};

// Four tables, each delimited by its begin and end addresses.
struct ProgramTable {
  TableBounds statics;       // Value* per static value of the program
  TableBounds initialisers;  // InitialiserEntry per module
  TableBounds reserved;      // empty: all zero words
  TableBounds procedures;    // ProcedureEntry per procedure found by name
};

struct InitialiserEntry {
  ModuleInitialiser initialiser;
  uint32_t zero[3];
};

// A procedure entry is variable-length and packed: its 32-bit length in
// bytes, the procedure's address, a flags word (the number of declared
// parameters in its third byte), a zero word, then the upper-case name and
// a zero byte. The address is therefore not aligned; read it with memcpy.
// Where each part starts; the length is at 0.
inline constexpr uint32_t kProcedureAddressOffset = 4;
inline constexpr uint32_t kProcedureFlagsOffset = kProcedureAddressOffset + sizeof(Procedure);
inline constexpr uint32_t kProcedureZeroOffset = kProcedureFlagsOffset + 4;
inline constexpr uint32_t kProcedureEntryHeader = kProcedureZeroOffset + 4;  // the name's offset
inline constexpr uint32_t ProcedureEntryLength(uint32_t name_length) { return kProcedureEntryHeader + name_length + 1; }
inline constexpr uint32_t ParameterCountFlags(uint32_t count) { return count << 16; }

using RegisterRoutine = void (*)();
using InitHook = void (*)();

struct StartRecord {
  const ProgramTable* program_table;
  uint32_t stack_bytes;  // 2,000,000
  uint32_t heap_bytes;   // 167,772,160
  uint32_t flags;        // 1
  uint32_t reserved0;    // 0
  RegisterRoutine register_exit_procedure;
  Procedure errorsys;
  Procedure appsys;
  Procedure appexit;
  Procedure dbesys;
  Procedure main;
  uint32_t reserved1;  // 0
  InitHook init_hook;  // as returned by the initialisation hook entry just before
};

}  // namespace corvane

extern "C" {
CORVANE_EXPORT corvane::InitHook corvane_init_hook() __asm__("___iniGetDLLInitHook");
// The start routine: runs the program and ends the process; returns only
// for a malformed record.
CORVANE_EXPORT int corvane_start(const corvane::StartRecord* record) __asm__("___iniStart");
// Adds a procedure to the running program's exit procedures.
CORVANE_EXPORT void corvane_add_exit_procedure(const corvane::ProgramTable* table,
                                               corvane::Procedure procedure) __asm__("_iniExitProcedureList");
}

#endif  // CORVANE_STARTUP_H_
