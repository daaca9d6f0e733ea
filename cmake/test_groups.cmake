# veltrix_register_tests(<target> <tests dir> [ENVIRONMENT <var=value>...] [GROUPS <group>...])
#
# Registers a GoogleTest program with CTest. Without groups it is one test.
# With groups, each group names one or more module folders under <tests dir>,
# joined by "+" (for example "captures" or "gdtf+secrets"), and becomes a test
# of its own, <target>.<folders joined by "-">, that runs the suites those
# folders define; a last test, <target>.others, runs every other suite. CTest
# can then run a large program's groups side by side. A group may also name
# one source of a folder ("rig/address_legend_test.cpp"), where its suites
# take a long time beside the folder's others: the test is named after the
# source (<target>.address-legend), and the folder's own group leaves it out.
#
# A group's suites are read from the TEST and TEST_F lines of its folders'
# sources when CMake configures, and the last test excludes exactly those, so
# each case runs in one test only: a suite added since CMake last read the
# folders runs in the last test. A suite declared in two groups' folders is
# refused, since both tests would then run it. ENVIRONMENT: more variables
# every test of the program runs with.
function(veltrix_register_tests target tests_dir)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT;GROUPS" ${ARGN})
  set(environment "VELTRIX_SOURCE_DIR=${CMAKE_SOURCE_DIR}" ${VELTRIX_SANITIZER_ENVIRONMENT}
                  ${ARG_ENVIRONMENT})
  # One test per group, not per case: a sanitizer build of a large test program
  # takes about a second just to start, so a process per case would spend most
  # of the run starting up. GoogleTest still names each failing case.
  if(NOT ARG_GROUPS)
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
    set_tests_properties(${target} PROPERTIES TIMEOUT 1200 ENVIRONMENT "${environment}")
    veltrix_test_cost(${target})
    veltrix_test_home(${target})
    return()
  endif()
  # The sources named by a group of their own, which their folders' groups leave out.
  set(own_sources "")
  foreach(group ${ARG_GROUPS})
    string(REPLACE "+" ";" parts "${group}")
    foreach(part ${parts})
      if(part MATCHES "\\.cpp$")
        if(NOT EXISTS "${tests_dir}/${part}")
          message(FATAL_ERROR "test group ${group} of ${target}: no source ${tests_dir}/${part}")
        endif()
        list(APPEND own_sources "${tests_dir}/${part}")
      endif()
    endforeach()
  endforeach()
  set(grouped "")
  foreach(group ${ARG_GROUPS})
    string(REPLACE "+" ";" folders "${group}")
    set(patterns "")
    set(names "")
    foreach(folder ${folders})
      if(folder MATCHES "\\.cpp$")
        set(sources "${tests_dir}/${folder}")
        get_filename_component(stem "${folder}" NAME_WE)
        string(REGEX REPLACE "_test$" "" stem "${stem}")
        string(REPLACE "_" "-" stem "${stem}")
        list(APPEND names "${stem}")
      else()
        if(NOT IS_DIRECTORY "${tests_dir}/${folder}")
          message(FATAL_ERROR "test group ${group} of ${target}: no folder ${tests_dir}/${folder}")
        endif()
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${tests_dir}/${folder}/*.cpp")
        if(own_sources)
          list(REMOVE_ITEM sources ${own_sources})
        endif()
        list(APPEND names "${folder}")
      endif()
      foreach(source ${sources})
        file(STRINGS "${source}" lines REGEX "^[ \t]*TEST(_F)?\\([ \t]*[A-Za-z_0-9]+")
        foreach(line ${lines})
          string(REGEX REPLACE "^[ \t]*TEST(_F)?\\([ \t]*([A-Za-z_0-9]+).*" "\\2" suite "${line}")
          if("${suite}.*" IN_LIST patterns)
            continue()
          endif()
          if("${suite}.*" IN_LIST grouped)
            message(FATAL_ERROR "test suite ${suite} of ${target} is declared in two test groups")
          endif()
          list(APPEND patterns "${suite}.*")
        endforeach()
      endforeach()
    endforeach()
    list(APPEND grouped ${patterns})
    list(JOIN names "-" name)
    list(JOIN patterns ":" filter)
    add_test(NAME ${target}.${name} COMMAND ${target} --gtest_brief=1 "--gtest_filter=${filter}")
    set_tests_properties(${target}.${name} PROPERTIES TIMEOUT 1200 ENVIRONMENT "${environment}")
    veltrix_test_cost(${target}.${name})
    veltrix_test_home(${target}.${name})
  endforeach()
  list(JOIN grouped ":" excluded)
  add_test(NAME ${target}.others COMMAND ${target} --gtest_brief=1 "--gtest_filter=-${excluded}")
  set_tests_properties(${target}.others PROPERTIES TIMEOUT 1200 ENVIRONMENT "${environment}")
  veltrix_test_cost(${target}.others)
  veltrix_test_home(${target}.others)
endfunction()
