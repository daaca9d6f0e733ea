# Run by CTest: builds each probe, a planted source that writes a field from
# outside its owner, and passes only when every compile stopped with the
# error its row expects; the control, the same place using the owner's named
# operation instead, must compile, or the refusals would prove nothing.
#
#   cmake -DBUILD_DIR=<build> -DCONTROL=<target> -DPROBES=<t1>|<t2> -DEXPECTED=<a1>&<a2>|<b1> -P refused_writes_probe.cmake
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${CONTROL}"
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${CONTROL} did not compile, so the refusals prove nothing:\n${out}")
endif()
string(REPLACE "|" ";" probes "${PROBES}")
string(REPLACE "|" ";" expected "${EXPECTED}")
list(LENGTH probes count)
math(EXPR last "${count} - 1")
foreach(at RANGE ${last})
  list(GET probes ${at} probe)
  list(GET expected ${at} text)
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${probe}"
                  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE result)
  if(result EQUAL 0)
    message(FATAL_ERROR "${probe} compiled: a field was written from outside its owner")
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
