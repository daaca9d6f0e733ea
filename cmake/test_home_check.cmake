# The test home's two ends (cmake/test_home.cmake), and those of the folders
# `make bench` runs the benchmarks in, run as
#   cmake -DMODE=empty|check -DHOME=<folder> [-DWHO=benchmarks] -P test_home_check.cmake
# empty: the folder made anew, empty. check: fails, listing up to 40 of
# them, when anything is in the folder (left by WHO, the tests unless given).
if(MODE STREQUAL "empty")
  file(REMOVE_RECURSE "${HOME}")
  file(MAKE_DIRECTORY "${HOME}")
elseif(MODE STREQUAL "check")
  file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${HOME}" "${HOME}/*" "${HOME}/.*")
  if(left)
    list(SORT left)
    list(LENGTH left count)
    list(SUBLIST left 0 40 shown)
    list(JOIN shown "\n  " shown)
    if(NOT WHO)
      set(WHO "tests")
    endif()
    message(FATAL_ERROR "the ${WHO} left ${count} entries in their home ${HOME}:\n  ${shown}")
  endif()
  message(STATUS "nothing left in ${HOME}")
else()
  message(FATAL_ERROR "MODE must be empty or check, not \"${MODE}\"")
endif()
