# How the program is installed and packaged.
#
# `cmake --install` lays it out as a Debian tool: the program in bin/, its
# runtime library (and the graphical console plug-in, when built) as private
# libraries in lib/aging-reset/, found through the program's $ORIGIN-relative
# RUNPATH, so that neither LD_LIBRARY_PATH nor ldconfig is needed; its
# systemd service and timer (disabled) in lib/systemd/system; the manual
# pages, the README for the installed system, the copyright files, the
# changelogs and the examples under share/; the tools for the administrator
# in bin/. Test runtimes, benchmarks and tests are not installed.
#
# CPack makes the Debian packages from the same rules: aging-reset (the
# program component), aging-reset-tools (the tools component) and, when the
# plug-in is built, aging-reset-gui.

set(AGING_RESET_LIBDIR lib/aging-reset)
set(AGING_RESET_MANDIR share/man/man1)
set(AGING_RESET_MAINTAINER "The aging-reset developers <aging-reset@example.org>"
    CACHE STRING "Maintainer of the Debian packages")

# The program finds its runtime relative to itself, never to the working
# directory: installed in ../lib/aging-reset, in the build tree in lib/. It
# is linked with both entries, and the install drops the build tree's. (A
# RUNPATH that CMake rewrites at install time is padded in the build tree
# with an empty entry, which the loader reads as the current directory.) A
# RUNPATH, unlike an RPATH, lets the tests' LD_LIBRARY_PATH come first.
set(program_runpath "$ORIGIN/../${AGING_RESET_LIBDIR}")
set_target_properties(aging-reset PROPERTIES
  BUILD_WITH_INSTALL_RPATH ON
  INSTALL_RPATH "${program_runpath}:$ORIGIN/lib")

# Debian wants the manual page and the changelog compressed, without a time
# stamp, at the highest level.
set(packaging_dir ${CMAKE_BINARY_DIR}/packaging)
configure_file(doc/aging-reset.1.in ${packaging_dir}/aging-reset.1 @ONLY)
function(aging_reset_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9n -c ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()
aging_reset_gzip(${packaging_dir}/aging-reset.1 ${packaging_dir}/aging-reset.1.gz)
aging_reset_gzip(${PROJECT_SOURCE_DIR}/doc/changelog ${packaging_dir}/changelog.gz)
aging_reset_gzip(${PROJECT_SOURCE_DIR}/doc/README.installed ${packaging_dir}/README.gz)
set(tool_pages)
foreach(tool make-sample-table dbf-dump dbf-journal)
  configure_file(doc/${tool}.1.in ${packaging_dir}/${tool}.1 @ONLY)
  aging_reset_gzip(${packaging_dir}/${tool}.1 ${packaging_dir}/${tool}.1.gz)
  list(APPEND tool_pages ${packaging_dir}/${tool}.1.gz)
endforeach()
add_custom_target(aging_reset_documents ALL
  DEPENDS ${packaging_dir}/aging-reset.1.gz ${packaging_dir}/changelog.gz ${packaging_dir}/README.gz ${tool_pages})

install(TARGETS aging-reset RUNTIME DESTINATION bin COMPONENT program)
string(CONFIGURE [[
  file(RPATH_CHANGE FILE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/aging-reset"
       OLD_RPATH "@program_runpath@:$ORIGIN/lib" NEW_RPATH "@program_runpath@")
]] drop_build_runpath @ONLY)
install(CODE "${drop_build_runpath}" COMPONENT program)
install(TARGETS corvane LIBRARY DESTINATION ${AGING_RESET_LIBDIR} NAMELINK_SKIP COMPONENT program)
install(FILES ${packaging_dir}/aging-reset.1.gz DESTINATION ${AGING_RESET_MANDIR} COMPONENT program)

# Each package carries its own copyright file and changelog.
function(aging_reset_package_documents package component)
  install(FILES doc/copyright ${packaging_dir}/changelog.gz
    DESTINATION share/doc/${package} COMPONENT ${component})
endfunction()
aging_reset_package_documents(aging-reset program)
install(FILES ${packaging_dir}/README.gz DESTINATION share/doc/aging-reset COMPONENT program)
install(FILES doc/examples/aging-reset.crontab doc/examples/override.conf
  DESTINATION share/doc/aging-reset/examples COMPONENT program)
# Shipped, not enabled: the administrator sets the user and the drive in a
# drop-in first. The maintainer scripts do what debhelper's systemd snippets
# do: keep the administrator's choice over upgrades, stop the units on
# removal and mask the timer until a purge removes every link.
install(FILES packaging/aging-reset.service packaging/aging-reset.timer
  DESTINATION lib/systemd/system COMPONENT program)

# The tools' binaries are installed by tools/.
install(FILES ${tool_pages} DESTINATION ${AGING_RESET_MANDIR} COMPONENT tools)
aging_reset_package_documents(aging-reset-tools tools)

set(CPACK_COMPONENTS_ALL program tools)
if(TARGET corvane_graphical)
  # Loaded by the runtime beside it; its own dependency on the runtime is
  # found in the same directory, in the build tree as installed.
  set_target_properties(corvane_graphical PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN")
  install(TARGETS corvane_graphical LIBRARY DESTINATION ${AGING_RESET_LIBDIR} COMPONENT gui)
  aging_reset_package_documents(aging-reset-gui gui)
  list(APPEND CPACK_COMPONENTS_ALL gui)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_PACKAGE_NAME aging-reset)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The aging-reset developers")
set(CPACK_PACKAGE_CONTACT ${AGING_RESET_MAINTAINER})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/FinishDebianPackages.cmake)
# The runtime is found in the staging tree through the RUNPATH; the plug-in
# finds it here, since it is in the other package.
get_target_property(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS corvane LIBRARY_OUTPUT_DIRECTORY)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME aging-reset)
# Added to what shlibdeps computes; the maintainer scripts call
# deb-systemd-helper and deb-systemd-invoke.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "init-system-helpers (>= 1.54~)")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/packaging/postinst ${PROJECT_SOURCE_DIR}/packaging/prerm ${PROJECT_SOURCE_DIR}/packaging/postrm)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "reset the aging columns of an accounting table
aging-reset is a nightly batch job for accounting tables in dBASE format.
It opens the table VIDF06 for exclusive use, sets a negative UNITS to 0
and the five aging columns CURRENT, THIRTY, SIXTY, NINETY and ONE_TWENT
to 0 in every record not marked deleted, and commits all changes at once.
When something goes wrong it shows the error, or writes an error log
with the call stack, and never leaves the table half-written.
.
The package holds the program, its runtime library libcorvane, and a
systemd service and timer for the nightly run, installed disabled.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME aging-reset-tools)
set(CPACK_DEBIAN_TOOLS_DESCRIPTION "sample table and table dump tools for aging-reset
make-sample-table writes a sample data drive with a generated table
VIDF06, for a trial run of aging-reset away from the real tables.
dbf-dump prints a dBASE table as the engine of aging-reset reads it:
its header, its fields and every record. Neither needs the program.")

set(CPACK_DEBIAN_GUI_PACKAGE_NAME aging-reset-gui)
set(CPACK_DEBIAN_GUI_PACKAGE_DEPENDS "aging-reset (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_GUI_DESCRIPTION "graphical console window for aging-reset
The plug-in that gives aging-reset a console window of its own on an X
display, with its error dialogs as message boxes. The program uses it
when CORVANE_CONSOLE=graphical is set and a display opens.")

include(CPack)
