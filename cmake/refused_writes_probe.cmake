# Run by CTest: builds each probe, a planted source that writes a field from
# outside its owner, and passes only when every compile stopped with the
# error its row expects; the control, the same place using the owner's named
# operation instead, must compile, or the refusals would prove nothing.
#
#   cmake -DBUILD_DIR=<build> -DGENERATOR=<generator> -DCONTROL=<target> -DPROBES=<t1>|<t2>
#         -DEXPECTED=<a1>&<a2>|<b1> -P refused_writes_probe.cmake
#
# Each probe target compiles one source, generated/refused_writes/<name>.cpp
# for the target veltrix_appmodel_write_<name>. Under Ninja they are built in
# one run that goes on past failures, so they compile side by side; what the
# compiler said of each is told apart by its source's name.
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${CONTROL}"
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${CONTROL} did not compile, so the refusals prove nothing:\n${out}")
endif()
string(REPLACE "|" ";" probes "${PROBES}")
string(REPLACE "|" ";" expected "${EXPECTED}")
list(LENGTH probes count)
math(EXPR last "${count} - 1")

if(GENERATOR STREQUAL "Ninja")
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target ${probes} -- -k 0
                  OUTPUT_VARIABLE all ERROR_VARIABLE all RESULT_VARIABLE result)
endif()

foreach(at RANGE ${last})
  list(GET probes ${at} probe)
  list(GET expected ${at} text)
  string(REGEX REPLACE "^veltrix_appmodel_write_" "" name "${probe}")
  if(GENERATOR STREQUAL "Ninja")
    # The compiler's lines about this probe's own source.
    string(REGEX MATCHALL "[^\n]*/refused_writes/${name}\\.cpp:[^\n]*" said "${all}")
    string(FIND "${said}" "error:" failed)
    if(failed EQUAL -1)
      # Built again alone to show what it did.
      execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${probe}"
                      OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE result)
      if(result EQUAL 0)
        message(FATAL_ERROR "${probe} compiled: a field was written from outside its owner")
      endif()
      message(FATAL_ERROR "${probe} failed without an error of its own source:\n${out}")
    endif()
    set(out "${said}")
  else()
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${probe}"
                    OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE result)
    if(result EQUAL 0)
      message(FATAL_ERROR "${probe} compiled: a field was written from outside its owner")
    endif()
  endif()
  # Each part of the row's text ("a&b": both) is in what the compiler said.
  string(REPLACE "&" ";" parts "${text}")
  foreach(part ${parts})
    string(FIND "${out}" "${part}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "${probe} did not stop at \"${part}\":\n${out}")
    endif()
  endforeach()
  message(STATUS "${probe} refused: ${text}")
endforeach()
