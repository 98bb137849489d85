// Table engines by name: the engines a table is opened through.
//
// DBFDBE reads and writes dBASE tables; NTXDBE, DELDBE and SDFDBE can be
// loaded; DBFNTX, built from DBFDBE and NTXDBE, is the default engine.
#ifndef CORVANE_ENGINES_H_
#define CORVANE_ENGINES_H_

#include "corvane/export.h"
#include "corvane/value.h"

namespace corvane {

// False for an engine this runtime does not have.
CORVANE_EXPORT Value DBELOAD(const Value& name, const Value& component);
// False when a component is not loaded.
CORVANE_EXPORT Value DBEBUILD(const Value& name, const Value& first, const Value& second);

}  // namespace corvane

#endif  // CORVANE_ENGINES_H_
