# The desktop application's components: Qt 6 libraries and their tests.
#
# Qt compiles its users with -fPIC (Qt6::Core asks for position-independent
# code), and GCC ignores a precompiled header built without it, so Qt targets
# share precompiled headers of their own: one for the Qt libraries, one for
# the Qt test programs. AUTOMOC runs on Qt targets only.
#
# QT_NO_KEYWORDS everywhere: engine records have members named `slots` and
# `signals`, so Qt code writes Q_SIGNALS, Q_SLOTS and Q_EMIT.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Concurrent)
find_package(QCoro6 REQUIRED COMPONENTS Core)
# The views: widgets, charts, printing, icons and the desktop bus.
find_package(Qt6 6.4 REQUIRED COMPONENTS Gui Widgets Charts PrintSupport Svg DBus Network)
if(VELTRIX_TESTS)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
endif()

# The model's and the views' sources each include the whole model header.
# UndefinedBehaviorSanitizer's null and alignment checks keep a record per
# check of that header's inline code in every object, outside the sections
# the linker merges, which took a test program's data past the 2 GB a
# static link reaches. AddressSanitizer still reports a null dereference.
set(VELTRIX_QT_COMPILE_OPTIONS "")
if(VELTRIX_SANITIZE)
  set(VELTRIX_QT_COMPILE_OPTIONS -fno-sanitize=alignment,null)
endif()
# veltrix_qt_options(<target>): the compile options every Qt target shares.
# Their compiles share one pool sized to memory (CMakeLists.txt).
function(veltrix_qt_options target)
  target_compile_options(${target} PRIVATE ${VELTRIX_QT_COMPILE_OPTIONS})
  set_property(TARGET ${target} PROPERTY JOB_POOL_COMPILE qt_compile_pool)
endfunction()

# Sources per unity batch of the model's and the views' targets. Most of a
# batch's time under sanitizers goes to the inline code its sources share (the
# model's headers, Qt's, QCoro's), which a batch emits once: two batches of
# eight views took 27 CPU-seconds, the same sixteen as one batch 18, and two
# of eight model tests 92 against 72. A batch of sixteen holds about 2 GB, within
# what the compile pool (CMakeLists.txt) gives each job. In the sanitizer build
# (Debug) the libraries' batches (the client's, the model's, the views') hold
# 32: two of the model's batches took 71 CPU-seconds, the same sources as one
# 58, at 1.9 GB; the views' 240 sources took 390 CPU-seconds in thirteen
# batches of sixteen and 32 files compiled alone, 257 in eight batches of 32
# (the largest at 1.95 GB). A file-local name of a source is therefore its
# own in the whole library (each file's `tr` is named after its file).
# The sanitizer build's test programs take batches of up to 32 too, as even
# as they come (veltrix_even_unity_batches): a batch of 32 view tests took
# 98 CPU-seconds against 124 for two of sixteen, at 2.77 GB (the heaviest of
# the four 2.95 GB; a model test batch of sixteen took 2.77); two client test
# batches of sixteen 48 against 40 for one of 32, at 1.8 GB. The model's tests
# hold more per source (32 of them took 3.2 GB): their batches hold up to 22,
# which took 2.68 to 2.77 GB (libs/appmodel/CMakeLists.txt).
set(VELTRIX_QT_UNITY_BATCH 16)
set(VELTRIX_QT_LIBRARY_UNITY_BATCH 16)
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(VELTRIX_QT_LIBRARY_UNITY_BATCH 32)
  set(VELTRIX_QT_UNITY_BATCH 32)
endif()

# veltrix_even_unity_batches(<target>): <target>'s unity batches as even as
# they come, each at most the target's VELTRIX_UNITY_BATCH_MOST sources
# (VELTRIX_QT_UNITY_BATCH unless set): 126 sources make four of 32 or fewer,
# not three of 32 and one of 30 more than needed. Counted once the directory
# is read, so that the sources its CMakeLists.txt takes out of the batches
# (SKIP_UNITY_BUILD_INCLUSION) and a smaller most are known.
function(veltrix_even_unity_batches target)
  get_target_property(most ${target} VELTRIX_UNITY_BATCH_MOST)
  if(NOT most)
    set(most ${VELTRIX_QT_UNITY_BATCH})
  endif()
  get_target_property(sources ${target} SOURCES)
  set(count 0)
  foreach(source IN LISTS sources)
    get_source_file_property(skip "${source}" SKIP_UNITY_BUILD_INCLUSION)
    if(source MATCHES "\\.(cpp|cxx|cc)$" AND NOT skip)
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(count EQUAL 0)
    return()
  endif()
  math(EXPR batches "(${count} + ${most} - 1) / ${most}")
  math(EXPR size "(${count} + ${batches} - 1) / ${batches}")
  set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${size})
endfunction()

set(qt_pch_source "${CMAKE_BINARY_DIR}/generated/qt_pch_anchor.cpp")
file(CONFIGURE OUTPUT "${qt_pch_source}" CONTENT "// Anchors a shared precompiled header of Qt targets.\n")
set(VELTRIX_QT_PCH <string> <vector> <optional> <memory> <cstdint> <functional>
    <QtCore/QObject> <QtCore/QString> <QtCore/QFuture> <QtCore/QPromise> <QtCore/QProperty>
    <QtCore/QPointer> <QtCore/QThreadPool>)
if(VELTRIX_JSON_PCH)
  list(APPEND VELTRIX_QT_PCH ${VELTRIX_STD_PCH})
endif()
# veltrix_qt_pch(<target> <Qt library> [TEST] <headers>...): one shared
# precompiled header. TEST: with the test programs' settings. Not Qt6::Test:
# it defines QT_TESTCASE_BUILDDIR per target, which would make GCC refuse
# the header in every other program.
function(veltrix_qt_pch target qt_library)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  add_library(${target} OBJECT "${qt_pch_source}")
  if(ARG_TEST)
    veltrix_test_settings(${target})
  endif()
  target_link_libraries(${target} PRIVATE ${qt_library} Qt6::Concurrent)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  veltrix_qt_options(${target})
  veltrix_json_pch(${target} ${ARG_UNPARSED_ARGUMENTS})
endfunction()

# The views' own header: the Qt widget headers on top of the shared ones.
set(VELTRIX_QT_WIDGETS_PCH ${VELTRIX_QT_PCH} <QtGui/QFont> <QtGui/QColor> <QtGui/QPalette>
    <QtWidgets/QWidget> <QtWidgets/QApplication> <QtWidgets/QMainWindow> <QtWidgets/QLabel>)
set(qt_test_headers <gtest/gtest.h> <QtCore/QCoreApplication> <veltrix/test_paths.hpp>)
veltrix_qt_pch(veltrix_qt_library_pch Qt6::Core ${VELTRIX_QT_PCH})
veltrix_qt_pch(veltrix_qt_widgets_pch Qt6::Widgets ${VELTRIX_QT_WIDGETS_PCH})
if(VELTRIX_TESTS)
  veltrix_qt_pch(veltrix_qt_test_pch Qt6::Core TEST ${VELTRIX_QT_PCH} ${qt_test_headers})
  veltrix_qt_pch(veltrix_qt_widgets_test_pch Qt6::Widgets TEST ${VELTRIX_QT_WIDGETS_PCH} ${qt_test_headers})
endif()

# veltrix_qt_component(<name> [WIDGETS] [DEPS <targets>...] [TEST_DEPS <targets>...]
#                      [TEST_GROUPS <groups>...])
#
# The Qt form of veltrix_component (which forwards here when given QT): a
# static library veltrix_<name> from src/*.cpp, its headers listed too so that
# AUTOMOC finds every Q_OBJECT, and one GoogleTest program from tests/*.cpp
# whose main (veltrix_testing_qt) makes the application object offscreen.
# WIDGETS: a component of views; it and its tests take the widget headers
# precompiled, and the tests' main (veltrix_testing_qt_widgets) makes a
# QApplication. TEST_GROUPS: as veltrix_register_tests' groups.
function(veltrix_qt_component name)
  cmake_parse_arguments(ARG "WIDGETS" "" "DEPS;TEST_DEPS;TEST_GROUPS" ${ARGN})
  set(lib_pch veltrix_qt_library_pch)
  set(test_pch veltrix_qt_test_pch)
  set(test_main veltrix_testing_qt_main)
  if(ARG_WIDGETS)
    set(lib_pch veltrix_qt_widgets_pch)
    set(test_pch veltrix_qt_widgets_test_pch)
    set(test_main veltrix_testing_qt_widgets)
  endif()
  set(dir "${CMAKE_CURRENT_SOURCE_DIR}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/src/*.cpp" "${dir}/src/*.hpp"
       "${dir}/include/*.hpp")
  add_library(veltrix_${name} STATIC ${sources})
  target_include_directories(veltrix_${name} PUBLIC "${dir}/include" PRIVATE "${dir}/src")
  target_link_libraries(veltrix_${name} PUBLIC ${ARG_DEPS})
  target_compile_definitions(veltrix_${name} PUBLIC QT_NO_KEYWORDS)
  set_target_properties(veltrix_${name} PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON
                        UNITY_BUILD_BATCH_SIZE ${VELTRIX_QT_LIBRARY_UNITY_BATCH})
  veltrix_qt_options(veltrix_${name})
  target_precompile_headers(veltrix_${name} REUSE_FROM ${lib_pch})
  add_library(veltrix::${name} ALIAS veltrix_${name})

  if(VELTRIX_TESTS)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS "${dir}/tests/*.cpp" "${dir}/tests/*.hpp")
    if(tests)
      veltrix_test_paths(paths_cpp)
      add_executable(veltrix_${name}_tests ${tests} "${paths_cpp}")
      target_include_directories(veltrix_${name}_tests PRIVATE "${dir}/tests" "${dir}/src"
                                 "${PROJECT_SOURCE_DIR}/cmake/include")
      target_link_libraries(veltrix_${name}_tests PRIVATE veltrix_${name} ${ARG_TEST_DEPS}
                            ${test_main} veltrix_testing_qt Qt6::Test GTest::gtest GTest::gmock Threads::Threads)
      veltrix_test_settings(veltrix_${name}_tests)
      set_target_properties(veltrix_${name}_tests PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON
                            UNITY_BUILD_BATCH_SIZE ${VELTRIX_QT_UNITY_BATCH})
      if(CMAKE_BUILD_TYPE STREQUAL "Debug")
        # The call's arguments are read when it runs: the name goes in now.
        cmake_language(EVAL CODE "cmake_language(DEFER CALL veltrix_even_unity_batches veltrix_${name}_tests)")
      endif()
      veltrix_qt_options(veltrix_${name}_tests)
      target_precompile_headers(veltrix_${name}_tests REUSE_FROM ${test_pch})
      veltrix_register_tests(veltrix_${name}_tests "${dir}/tests" ENVIRONMENT QT_QPA_PLATFORM=offscreen
                             GROUPS ${ARG_TEST_GROUPS})
    endif()
  endif()
endfunction()
