# The test home's two ends (cmake/test_home.cmake), run as
#   cmake -DMODE=empty|check -DHOME=<folder> -P test_home_check.cmake
# empty: the folder made anew, empty. check: fails, listing up to 40 of
# them, when anything is in the folder.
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
    message(FATAL_ERROR "the tests left ${count} entries in their home ${HOME}:\n  ${shown}")
  endif()
  message(STATUS "nothing left in ${HOME}")
else()
  message(FATAL_ERROR "MODE must be empty or check, not \"${MODE}\"")
endif()
