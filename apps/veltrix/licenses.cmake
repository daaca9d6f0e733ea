# Writes Licenses.txt: the copyright and licence notices of the Debian
# packages whose shared libraries the program loads (as ldd lists them),
# and of the packages it is built from without a shared library (EXTRA, a
# ;-list of package names), each package once, in name order, from
# /usr/share/doc/<package>/copyright. The same program and packages always
# give the same file; the file is left untouched when its text is unchanged.
#
#   cmake -DPROGRAM=veltrix -DOUT=Licenses.txt [-DEXTRA=pkg;pkg] -P licenses.cmake

execute_process(COMMAND ldd "${PROGRAM}" OUTPUT_VARIABLE listing RESULT_VARIABLE ldd_failed ERROR_QUIET)
set(paths "")
if(NOT ldd_failed)
  string(REGEX MATCHALL "=> (/[^ \n]+)" found "${listing}")
  foreach(entry ${found})
    string(REGEX REPLACE "^=> " "" path "${entry}")
    file(REAL_PATH "${path}" real)
    # dpkg knows a file by the path its package ships it at: /lib or /usr/lib.
    foreach(candidate "${path}" "${real}")
      list(APPEND paths "${candidate}")
      if(candidate MATCHES "^/usr(/.*)$")
        list(APPEND paths "${CMAKE_MATCH_1}")
      else()
        list(APPEND paths "/usr${candidate}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES paths)
endif()

set(packages ${EXTRA})
if(paths)
  execute_process(COMMAND dpkg -S ${paths} OUTPUT_VARIABLE owners ERROR_QUIET)
  string(REPLACE "\n" ";" lines "${owners}")
  foreach(line ${lines})
    if(line MATCHES "^([^:,]+)(:[^:]+)?: /")
      list(APPEND packages "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()
list(REMOVE_DUPLICATES packages)
list(SORT packages)

set(text "The licences of the libraries Veltrix is built from, as their Debian packages give them.\n")
foreach(package ${packages})
  set(notice "/usr/share/doc/${package}/copyright")
  if(EXISTS "${notice}")
    file(READ "${notice}" body)
    string(APPEND text "\n======== ${package} ========\n\n${body}")
  endif()
endforeach()

set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
