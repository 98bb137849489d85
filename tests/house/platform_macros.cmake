# No source tests which system it is built for: whatever differs between
# the systems has two halves side by side, NAME_posix.cc and NAME_windows.cc
# behind one NAME.h, and the build picks one (CORVANE_PLATFORM). So no file
# of the tree names the compilers' platform macros. Run as
# `cmake -DSOURCE_DIR=... -P` by ctest.
#
# The macros' names are put together here, so that a search of the tree for
# them finds this file no more than any other.
cmake_minimum_required(VERSION 3.25)

string(CONCAT macros "_" "WIN32|" "__" "linux__|" "__" "MINGW")

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
list(FILTER files EXCLUDE REGEX "^(build[^/]*|\\.git|sample)/")
set(offending "")
foreach(file IN LISTS files)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "${macros}")
  foreach(line IN LISTS lines)
    list(APPEND offending "${file}: ${line}")
  endforeach()
endforeach()

if(offending)
  list(JOIN offending "\n" report)
  message(FATAL_ERROR "the platform is tested above the seam (a half of its own, NAME_windows.cc beside "
                      "NAME_posix.cc, takes its place):\n${report}")
endif()
