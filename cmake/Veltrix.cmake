# Precompiled headers are shared: every library without headers of its own to
# precompile reuses one (the core another, below), and every test program
# reuses a third. A sanitizer build's precompiled header is about 100 MB, so
# one per target cost over a gigabyte of disk and a dozen slow compiles on a
# clean build.
function(veltrix_test_settings target)
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/include")
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock Threads::Threads)
  target_compile_definitions(${target} PRIVATE
    VELTRIX_SHARED_DATA_DIR=veltrix::test_paths::shared_data_dir\(\)
    VELTRIX_DATA_DIR=veltrix::test_paths::data_dir\(\)
    VELTRIX_SOURCE_DIR=veltrix::test_paths::source_dir\(\))
  # A test program's tests run with folders of their own (libs/testing/home).
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_libraries(${target} PRIVATE veltrix_test_home)
  endif()
endfunction()

# What they hold: the standard headers and, in the sanitizer build (Debug),
# more of them and nlohmann's JSON, which nearly every batch of the components
# above the core reads: a batch spent about 2 CPU-seconds reading those again.
# Never the project's own headers: the header CMake precompiles is a system
# header, and so would they be, their warnings hidden from every compile that
# reads them. One exception, a header of declarations alone: the JSON
# toolkit's json_instances.hpp, which has every compile of the sanitizer build
# call one copy of nlohmann's classes (libs/json/src/json_instances.cpp)
# instead of emitting its own. The release build's are left as they were
# measured. The core, below the JSON toolkit, takes the standard headers alone
# (veltrix_standard_pch).
set(VELTRIX_STD_PCH <string> <vector> <optional> <cstdint>)
set(VELTRIX_JSON_PCH "")
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  list(APPEND VELTRIX_STD_PCH <map> <functional> <memory> <chrono> <filesystem> <sstream> <algorithm>
       <unordered_map> <variant> <span>)
  set(VELTRIX_JSON_PCH <nlohmann/json.hpp> <veltrix/json/json_instances.hpp>)
endif()
# veltrix_json_pch(<target> <headers>...): <target>'s precompiled header holds
# <headers> and, when there is one, nlohmann's JSON.
function(veltrix_json_pch target)
  if(VELTRIX_JSON_PCH)
    target_link_libraries(${target} PRIVATE nlohmann_json::nlohmann_json)
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/libs/json/include")
  endif()
  target_precompile_headers(${target} PRIVATE ${ARGN} ${VELTRIX_JSON_PCH})
endfunction()

set(pch_source "${CMAKE_BINARY_DIR}/generated/pch_anchor.cpp")
file(CONFIGURE OUTPUT "${pch_source}" CONTENT "// Anchors a shared precompiled header.\n")
add_library(veltrix_library_pch OBJECT "${pch_source}")
veltrix_json_pch(veltrix_library_pch ${VELTRIX_STD_PCH})
set(VELTRIX_STANDARD_PCH veltrix_library_pch)
if(VELTRIX_JSON_PCH)
  add_library(veltrix_standard_pch OBJECT "${pch_source}")
  target_precompile_headers(veltrix_standard_pch PRIVATE ${VELTRIX_STD_PCH})
  set(VELTRIX_STANDARD_PCH veltrix_standard_pch)
endif()
if(VELTRIX_TESTS)
  add_library(veltrix_test_pch OBJECT "${pch_source}")
  veltrix_test_settings(veltrix_test_pch)
  set(test_pch_headers <gtest/gtest.h> ${VELTRIX_STD_PCH} <veltrix/test_paths.hpp>)
  if(VELTRIX_JSON_PCH)
    list(APPEND test_pch_headers <gmock/gmock.h>)
  endif()
  veltrix_json_pch(veltrix_test_pch ${test_pch_headers})
endif()

# veltrix_test_paths(<out_var>)
#
# The clone's own paths live in one generated source per test program's
# folder; the test macros name its functions, so no other test object
# depends on where the clone lies. Stores the source's path in <out_var>.
function(veltrix_test_paths out_var)
  set(paths_cpp "${CMAKE_CURRENT_BINARY_DIR}/generated/test_paths.cpp")
  file(CONFIGURE OUTPUT "${paths_cpp}" CONTENT [[
#include <veltrix/test_paths.hpp>
namespace veltrix::test_paths {
const char* source_dir() { return "@CMAKE_SOURCE_DIR@"; }
const char* data_dir() { return "@VELTRIX_DATA_DIR@"; }
const char* shared_data_dir() { return "@VELTRIX_SHARED_DATA_DIR@"; }
}  // namespace veltrix::test_paths
]] @ONLY)
  set(${out_var} "${paths_cpp}" PARENT_SCOPE)
endfunction()

# veltrix_component(<name> [QT] [WIDGETS] [STANDARD_PCH] [DEPS <targets>...] [PCH <headers>...]
#                   [TEST_GROUPS <groups>...])
#
# One engine component under libs/<name>: a static library veltrix_<name>
# (alias veltrix::<name>) from src/*.cpp with its public headers in include/,
# and, when tests are on, one GoogleTest executable from tests/*.cpp, run by
# CTest as one test or, with TEST_GROUPS, as one test per group of module
# folders (veltrix_register_tests).
# QT: a component of the desktop application (veltrix_qt_component, VeltrixQt.cmake);
# WIDGETS: one of its views. STANDARD_PCH: a component below the JSON toolkit;
# its library takes the standard headers' precompiled header only.
function(veltrix_component name)
  cmake_parse_arguments(ARG "QT;WIDGETS;STANDARD_PCH" "" "DEPS;TEST_DEPS;PCH;TEST_GROUPS" ${ARGN})
  if(ARG_WIDGETS)
    veltrix_qt_component(${name} WIDGETS DEPS ${ARG_DEPS} TEST_DEPS ${ARG_TEST_DEPS}
                         TEST_GROUPS ${ARG_TEST_GROUPS})
    return()
  elseif(ARG_QT)
    veltrix_qt_component(${name} DEPS ${ARG_DEPS} TEST_DEPS ${ARG_TEST_DEPS}
                         TEST_GROUPS ${ARG_TEST_GROUPS})
    return()
  endif()
  set(dir "${CMAKE_CURRENT_SOURCE_DIR}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/src/*.cpp")
  if(sources)
    add_library(veltrix_${name} STATIC ${sources})
    if(CMAKE_BUILD_TYPE STREQUAL "Release" AND name IN_LIST VELTRIX_WHOLE_FILE_COMPONENTS)
      set_target_properties(veltrix_${name} PROPERTIES UNITY_BUILD OFF)
    endif()
    target_include_directories(veltrix_${name} PUBLIC "${dir}/include" PRIVATE "${dir}/src")
    target_link_libraries(veltrix_${name} PUBLIC ${ARG_DEPS})
    if(ARG_PCH)
      target_precompile_headers(veltrix_${name} PRIVATE <string> <vector> <optional> <cstdint> ${ARG_PCH})
    elseif(ARG_STANDARD_PCH)
      target_precompile_headers(veltrix_${name} REUSE_FROM ${VELTRIX_STANDARD_PCH})
    else()
      target_precompile_headers(veltrix_${name} REUSE_FROM veltrix_library_pch)
    endif()
  else()
    add_library(veltrix_${name} INTERFACE)
    target_include_directories(veltrix_${name} INTERFACE "${dir}/include")
    target_link_libraries(veltrix_${name} INTERFACE ${ARG_DEPS})
  endif()
  add_library(veltrix::${name} ALIAS veltrix_${name})

  if(VELTRIX_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${dir}/tests/*.cpp")
    if(tests)
      veltrix_test_paths(paths_cpp)
      add_executable(veltrix_${name}_tests ${tests} "${paths_cpp}")
      target_include_directories(veltrix_${name}_tests PRIVATE "${dir}/tests" "${dir}/src"
                                 "${PROJECT_SOURCE_DIR}/cmake/include")
      target_link_libraries(veltrix_${name}_tests PRIVATE veltrix_${name} ${ARG_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
      veltrix_test_settings(veltrix_${name}_tests)
      target_precompile_headers(veltrix_${name}_tests REUSE_FROM veltrix_test_pch)
      # Batches of up to 40 tests, as even as they come (42 make two of 21,
      # not 40 and 2): most of a test batch's time under sanitizers goes to the
      # code its sources share (GoogleTest's, the JSON toolkit's), which a batch
      # emits once. Two batches of sixteen task tests took 193 CPU-seconds, the
      # same 32 as one batch 149, for 2.8 GB at most against 2.2; the session's
      # 39 tests took 145 in two batches, 95 in one at 2.71 GB, the findings'
      # 37 about 116 against 107 at 2.49 GB. Their compiles share the pool
      # sized to memory (CMakeLists.txt).
      get_target_property(compiled veltrix_${name}_tests SOURCES)
      list(LENGTH compiled count)
      math(EXPR batches "(${count} + 39) / 40")
      math(EXPR batch_size "(${count} + ${batches} - 1) / ${batches}")
      set_target_properties(veltrix_${name}_tests PROPERTIES UNITY_BUILD_BATCH_SIZE ${batch_size}
                            JOB_POOL_COMPILE qt_compile_pool)
      veltrix_register_tests(veltrix_${name}_tests "${dir}/tests" GROUPS ${ARG_TEST_GROUPS})
    endif()
  endif()
endfunction()

# veltrix_refuse_headers(<target> <reason> <header>...)
#
# In <target>'s own objects each <header> (named as included, "veltrix/...")
# stops the compile with <reason>, whether a source includes it or a header
# on the way does: a folder of headers that are each one #error comes first
# on the target's include path. Other targets, the target's tests among
# them, see the real headers.
function(veltrix_refuse_headers target reason)
  set(refused "${CMAKE_CURRENT_BINARY_DIR}/generated/refused_by_${target}")
  file(REMOVE_RECURSE "${refused}")
  foreach(header ${ARGN})
    file(CONFIGURE OUTPUT "${refused}/${header}" CONTENT "#error \"${header}: ${reason}\"\n")
  endforeach()
  target_include_directories(${target} BEFORE PRIVATE "${refused}")
endfunction()

# veltrix_embed_text(<out_var> <input> <namespace> <symbol>)
#
# Generates, in the current binary directory's generated/ folder, a C++ source
# defining `std::string_view <namespace>::<symbol>()` that returns the bytes of
# <input> (see embed_text.cmake), and stores its path in <out_var>.
function(veltrix_embed_text out_var input namespace symbol)
  get_filename_component(name "${input}" NAME)
  string(MAKE_C_IDENTIFIER "${name}" stem)
  set(output "${CMAKE_CURRENT_BINARY_DIR}/generated/${stem}.cpp")
  file(RELATIVE_PATH shown "${VELTRIX_DATA_DIR}" "${input}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output}
            -DNAMESPACE=${namespace} -DSYMBOL=${symbol}
            -P "${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake"
    DEPENDS "${input}" "${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake"
    COMMENT "Embedding ${shown}"
    VERBATIM)
  set(${out_var} "${output}" PARENT_SCOPE)
endfunction()
