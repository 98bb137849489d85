# The Windows delivery: one zip, packages/aging-reset-VERSION-windows-x64.zip
# in the build tree, with one folder aging-reset-VERSION that holds the
# program, its runtime DLL (and the graphical plug-in, when built) beside it,
# the tools, a README and the licence as Windows text (CRLF), and the Task
# Scheduler's definition of the nightly run in UTF-16, which
# `schtasks /create /xml` reads. Unzipped anywhere, the folder runs as it is.

set(windows_zip_name aging-reset-${PROJECT_VERSION}-windows-x64)
set(windows_zip ${CMAKE_BINARY_DIR}/packages/${windows_zip_name}.zip)
set(windows_texts ${CMAKE_BINARY_DIR}/packaging/windows)

configure_file(packaging/windows/README.txt.in ${windows_texts}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(doc/copyright ${windows_texts}/LICENCE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(packaging/windows/aging-reset-nightly.xml ${windows_texts}/aging-reset-nightly.utf8.xml
  @ONLY NEWLINE_STYLE CRLF)
# The file says it is UTF-16: iconv writes it so, little-endian after a
# byte-order mark, as the Task Scheduler exports its tasks.
execute_process(COMMAND iconv -f UTF-8 -t UTF-16 ${windows_texts}/aging-reset-nightly.utf8.xml
  OUTPUT_FILE ${windows_texts}/aging-reset-nightly.xml RESULT_VARIABLE converted)
file(READ ${windows_texts}/aging-reset-nightly.xml byte_order_mark LIMIT 2 HEX)
if(NOT converted EQUAL 0 OR NOT byte_order_mark STREQUAL "fffe")
  message(FATAL_ERROR "iconv did not write the task definition as UTF-16LE with its byte-order mark")
endif()

set(windows_zip_targets aging-reset corvane make-sample-table dbf-dump dbf-journal)
if(TARGET corvane_graphical)
  list(APPEND windows_zip_targets corvane_graphical)
endif()
set(windows_zip_texts ${windows_texts}/README.txt ${windows_texts}/LICENCE.txt ${windows_texts}/aging-reset-nightly.xml)

# The binaries go without their debugging information, as in the Debian
# packages.
set(windows_zip_folder aging-reset-${PROJECT_VERSION})
set(windows_zip_stage ${CMAKE_BINARY_DIR}/packages/stage)
file(MAKE_DIRECTORY ${windows_zip_stage})
set(binaries "")
set(staged_binaries "")
foreach(target IN LISTS windows_zip_targets)
  list(APPEND binaries $<TARGET_FILE:${target}>)
  list(APPEND staged_binaries ${windows_zip_folder}/$<TARGET_FILE_NAME:${target}>)
endforeach()
add_custom_command(OUTPUT ${windows_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${windows_zip_folder} ${windows_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${windows_zip_folder}
  COMMAND ${CMAKE_COMMAND} -E copy ${binaries} ${windows_zip_texts} ${windows_zip_folder}
  COMMAND ${CMAKE_STRIP} --strip-debug ${staged_binaries}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${windows_zip} --format=zip -- ${windows_zip_folder}
  WORKING_DIRECTORY ${windows_zip_stage}
  DEPENDS ${windows_zip_targets} ${binaries} ${windows_zip_texts}
  COMMENT "Making packages/${windows_zip_name}.zip"
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${windows_zip})
