# Every test runs with HOME and the XDG folders inside one folder of the build,
# "test-home", never the technician's own, and with a temporary folder
# ("test-tmp", TMPDIR) and a runtime folder ("test-runtime", the owner's
# alone) of the build too. A first test empties the three and a last one
# fails when anything is left in any, naming what: a test program gives each
# of its tests folders of their own (libs/testing/home) and removes its
# temporary folders, so only a test that reaches past those leaves something
# there. CTest runs the two around every test that takes the home, with -j
# and with -R alike.
set(VELTRIX_TEST_HOME "${CMAKE_BINARY_DIR}/test-home")
set(VELTRIX_TEST_TMP "${CMAKE_BINARY_DIR}/test-tmp")
set(VELTRIX_TEST_RUNTIME "${CMAKE_BINARY_DIR}/test-runtime")

# veltrix_test_home(<test>...): the named tests, added in the current
# directory, run in the test home (and the engine's folder variables unset,
# so that its folders follow it).
function(veltrix_test_home)
  if(NOT ARGN)
    return()
  endif()
  set(home "${VELTRIX_TEST_HOME}")
  set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT_MODIFICATION
    "HOME=set:${home}" "XDG_CONFIG_HOME=set:${home}/.config" "XDG_DATA_HOME=set:${home}/.local/share"
    "XDG_STATE_HOME=set:${home}/.local/state" "XDG_CACHE_HOME=set:${home}/.cache"
    "XDG_RUNTIME_DIR=set:${VELTRIX_TEST_RUNTIME}" "TMPDIR=set:${VELTRIX_TEST_TMP}"
    "VELTRIX_CAPTURES_DIR=unset:" "VELTRIX_LOG_DIR=unset:" "VELTRIX_RUNNING_DIR=unset:"
    "VELTRIX_GDTF_DIR=unset:" "VELTRIX_SHARE_CACHE=unset:" "VELTRIX_SERVER_FILE=unset:")
  set_property(TEST ${ARGN} APPEND PROPERTY FIXTURES_REQUIRED veltrix_test_home)
endfunction()

# veltrix_test_home_here(): every test added so far in the current directory
# runs in the test home. Called at the end of each folder's CMakeLists.txt
# that adds tests of its own.
function(veltrix_test_home_here)
  get_property(tests DIRECTORY PROPERTY TESTS)
  list(FILTER tests EXCLUDE REGEX "^TestHome\\.")
  veltrix_test_home(${tests})
endfunction()

if(VELTRIX_TESTS)
  set(folders "-DHOME=${VELTRIX_TEST_HOME}" "-DTMP=${VELTRIX_TEST_TMP}"
              "-DRUNTIME=${VELTRIX_TEST_RUNTIME}")
  add_test(NAME TestHome.Emptied
           COMMAND "${CMAKE_COMMAND}" -DMODE=empty ${folders}
                   -P "${CMAKE_CURRENT_LIST_DIR}/test_home_check.cmake")
  add_test(NAME TestHome.LeftEmpty
           COMMAND "${CMAKE_COMMAND}" -DMODE=check ${folders}
                   -P "${CMAKE_CURRENT_LIST_DIR}/test_home_check.cmake")
  set_tests_properties(TestHome.Emptied PROPERTIES FIXTURES_SETUP veltrix_test_home)
  set_tests_properties(TestHome.LeftEmpty PROPERTIES FIXTURES_CLEANUP veltrix_test_home)
endif()
