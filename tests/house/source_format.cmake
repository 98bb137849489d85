# Every C++ source is laid out as .clang-format says; the procedures'
# folders switch it off, since their statements stand on the lines the call
# stack shows. Run as `cmake -DSOURCE_DIR=... -DCLANG_FORMAT=... -P` by
# ctest. (The policies of 3.25: the search follows no symbolic link, such
# as a wine prefix's drive Z: in a build tree, which leads to /.)
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cc ${SOURCE_DIR}/*.h)
list(FILTER sources EXCLUDE REGEX "^(build[^/]*|\\.git)/")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result ERROR_VARIABLE report)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "sources not laid out as .clang-format says (clang-format -i lays them out):\n${report}")
endif()
