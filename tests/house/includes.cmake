# The layers' include rules. The program reaches the runtime through its
# public headers alone: every quoted include of the program's sources names
# a corvane/ header or one of the program's own modules. The runtime's
# wings stand on one another: a source in a wing of runtime/src/ includes
# the public corvane/ headers, its own wing's headers and those of the
# wings it stands on, each named with its wing; version.cc stands alone and
# includes the public face alone. Run as `cmake -DSOURCE_DIR=... -P` by
# ctest.
cmake_minimum_required(VERSION 3.25)

set(offending "")

# The program reaches the runtime through its public headers alone.
file(GLOB_RECURSE program_sources
  ${SOURCE_DIR}/startup/*.cc ${SOURCE_DIR}/startup/*.h
  ${SOURCE_DIR}/aging/*.cc ${SOURCE_DIR}/aging/*.h
  ${SOURCE_DIR}/engines/*.cc ${SOURCE_DIR}/engines/*.h
  ${SOURCE_DIR}/errors/*.cc ${SOURCE_DIR}/errors/*.h)
foreach(source IN LISTS program_sources)
  file(STRINGS ${source} includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "^#include \"(corvane|startup|aging|engines|errors)/[a-z_]+\\.h\"")
      list(APPEND offending "${source}: ${line}")
    endif()
  endforeach()
endforeach()

# The runtime's wings, from the ground up; a wing may stand only on wings
# below it.
set(wings console files dbf core failures output tables library run)
set(stands_on_console "")
set(stands_on_files "")
set(stands_on_dbf "")
set(stands_on_core console failures)
set(stands_on_failures core)
set(stands_on_output console files core failures tables)
set(stands_on_tables console files dbf core failures output)
set(stands_on_library console core failures output tables)
set(stands_on_run files core failures output tables library)

# The includes that run back up, each by name. Values raise errors and an
# error record is an object: the core and the failures stand on each other.
# On Windows the window system's loader has the stops watch the session's
# end once user32 is in the process, which the console then no longer tells.
set(upward_wings "core -> failures" "output -> tables")

foreach(wing IN LISTS wings)
  list(FIND wings ${wing} height)
  foreach(below IN LISTS stands_on_${wing})
    list(FIND wings ${below} below_height)
    if(NOT below_height LESS height AND NOT "${wing} -> ${below}" IN_LIST upward_wings)
      list(APPEND offending "the rule: ${wing} stands on ${below}, which is not below it")
    endif()
  endforeach()
endforeach()

set(src ${SOURCE_DIR}/runtime/src)
file(GLOB_RECURSE sources RELATIVE ${src} ${src}/*.cc ${src}/*.h ${src}/*.inc)
foreach(source IN LISTS sources)
  if(source MATCHES "^([a-z_]+)/")
    set(wing ${CMAKE_MATCH_1})
    if(NOT wing IN_LIST wings)
      list(APPEND offending "${source}: in no wing of the rule")
      continue()
    endif()
    set(may_include ${wing} ${stands_on_${wing}})
  elseif(source STREQUAL "version.cc")
    set(may_include "")
  else()
    list(APPEND offending "${source}: in no wing")
    continue()
  endif()
  file(STRINGS ${src}/${source} includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" included "${line}")
    if(included MATCHES "^corvane/")
      continue()
    elseif(NOT included MATCHES "^([a-z_]+)/")
      list(APPEND offending "${source}: ${line} names no wing")
    elseif(CMAKE_MATCH_1 IN_LIST may_include)
      continue()
    else()
      list(APPEND offending "${source}: ${line}")
    endif()
  endforeach()
endforeach()

if(offending)
  list(JOIN offending "\n" report)
  message(FATAL_ERROR "includes against the layers' rules:\n${report}")
endif()
