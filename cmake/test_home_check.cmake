# The test home's two ends (cmake/test_home.cmake), and those of the folders
# `make bench` runs the benchmarks in, run as
#   cmake -DMODE=empty|check -DHOME=<folder> [-DTMP=<folder>] [-DRUNTIME=<folder>]
#         [-DWHO=benchmarks] -P test_home_check.cmake
# for the home, and the temporary and runtime folders where given. empty:
# each folder made anew, empty (the runtime folder its owner's alone).
# check: fails, listing up to 40 of them for each folder, when anything is in
# any of them (left by WHO, the tests unless given), but for the empty
# folders programs keep in a runtime folder.
cmake_minimum_required(VERSION 3.25)
if(NOT WHO)
  set(WHO "tests")
endif()
set(names HOME)
foreach(name TMP RUNTIME)
  if(DEFINED ${name})
    list(APPEND names ${name})
  endif()
endforeach()
set(failures "")
foreach(name ${names})
  set(folder "${${name}}")
  if(NOT IS_ABSOLUTE "${folder}")
    message(FATAL_ERROR "${name} must be an absolute folder, not \"${folder}\"")
  endif()
  if(MODE STREQUAL "empty")
    file(REMOVE_RECURSE "${folder}")
    file(MAKE_DIRECTORY "${folder}")
    if(name STREQUAL "RUNTIME")
      file(CHMOD "${folder}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    endif()
  elseif(MODE STREQUAL "check")
    file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${folder}" "${folder}/*" "${folder}/.*")
    if(name STREQUAL "RUNTIME")
      # The folders the session's own programs keep in a runtime folder, as
      # in a desktop's: the compiler cache's scratch and the D-Bus daemon's
      # service folder; only what is in them counts.
      list(REMOVE_ITEM left ccache-tmp dbus-1 dbus-1/services)
    endif()
    if(left)
      list(SORT left)
      list(LENGTH left count)
      list(SUBLIST left 0 40 shown)
      list(JOIN shown "\n  " shown)
      string(APPEND failures "the ${WHO} left ${count} entries in ${folder}:\n  ${shown}\n")
    else()
      message(STATUS "nothing left in ${folder}")
    endif()
  else()
    message(FATAL_ERROR "MODE must be empty or check, not \"${MODE}\"")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
