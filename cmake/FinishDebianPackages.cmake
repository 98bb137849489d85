# Run by CPack after it has made the packages; mends three things in each.
#
# CPack gives a package with a shared library under usr/lib maintainer
# scripts that call ldconfig; our libraries are private to the program,
# found through its RUNPATH and not through the loader's cache, so those
# scripts are taken out again (our own maintainer scripts stay).
#
# CPack strips the binaries but leaves the compiler's .comment section,
# which dh_strip removes; so is it here, and the md5sums made again.
#
# CPack's Installed-Size counts the files before they are stripped; it is
# counted again as dpkg-gencontrol counts it: each file's size in KiB,
# rounded up, and 1 for every directory and symbolic link.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(tree "${package}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)

  foreach(script postinst postrm)
    if(EXISTS "${tree}/DEBIAN/${script}")
      file(READ "${tree}/DEBIAN/${script}" text)
      if(text MATCHES "ldconfig")
        file(REMOVE "${tree}/DEBIAN/${script}")
      endif()
    endif()
  endforeach()

  set(kib 1)  # the tree's root
  set(md5sums "")
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${tree}" "${tree}/*")
  list(SORT entries)
  foreach(entry IN LISTS entries)
    set(path "${tree}/${entry}")
    if(entry MATCHES "^DEBIAN(/|$)")
      continue()
    endif()
    if(IS_SYMLINK "${path}" OR IS_DIRECTORY "${path}")
      math(EXPR kib "${kib} + 1")
      continue()
    endif()
    file(READ "${path}" magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
      execute_process(COMMAND objcopy --remove-section=.comment "${path}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
    file(SIZE "${path}" bytes)
    math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
    file(MD5 "${path}" md5)
    string(APPEND md5sums "${md5}  ${entry}\n")
  endforeach()
  file(WRITE "${tree}/DEBIAN/md5sums" "${md5sums}")
  file(READ "${tree}/DEBIAN/control" control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control "${control}")
  file(WRITE "${tree}/DEBIAN/control" "${control}")

  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build "${tree}" "${package}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
