# The program reaches the runtime through its public headers alone: every
# quoted include of the program's sources names a corvane/ header or one of
# the program's own modules. Run as `cmake -DSOURCE_DIR=... -P` by ctest.
file(GLOB_RECURSE sources
  ${SOURCE_DIR}/startup/*.cc ${SOURCE_DIR}/startup/*.h
  ${SOURCE_DIR}/aging/*.cc ${SOURCE_DIR}/aging/*.h
  ${SOURCE_DIR}/engines/*.cc ${SOURCE_DIR}/engines/*.h
  ${SOURCE_DIR}/errors/*.cc ${SOURCE_DIR}/errors/*.h)
set(offending "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "^#include \"(corvane|startup|aging|engines|errors)/[a-z_]+\\.h\"")
      list(APPEND offending "${source}: ${line}")
    endif()
  endforeach()
endforeach()
if(offending)
  list(JOIN offending "\n" report)
  message(FATAL_ERROR "includes past the runtime's public headers:\n${report}")
endif()
