# Run by CTest: passes only when each probe, a planted source that writes a
# field from outside its owner, stopped with the error its row expects; the
# control, the same place using the owner's named operation instead, must
# compile, or the refusals would prove nothing.
#
#   cmake -DBUILD_DIR=<build> -DCONTROL=<target> -DCONTROL_RECORD=<record>
#         -DPROBES=<t1>|<t2> -DRECORDS=<r1>|<r2> -DEXPECTED=<a1>&<a2>|<b1>
#         -P refused_writes_probe.cmake
#
# Each probe target compiles one source, generated/refused_writes/<name>.cpp
# for the target veltrix_appmodel_write_<name>, through the launcher
# cmake/refused_compile.sh: its compile is a step of the build, run side by
# side with the others, and its output (the record) holds the compile's exit
# status and what the compiler said. The targets are built first, which does
# nothing when the build is up to date and compiles again what a change
# touched; what the compiler said of each probe is told apart by its source's
# name.
string(REPLACE "|" ";" probes "${PROBES}")
string(REPLACE "|" ";" records "${RECORDS}")
string(REPLACE "|" ";" expected "${EXPECTED}")
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${CONTROL}" ${probes}
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the probes did not build:\n${out}")
endif()

# read_record(<record> <status_var> <said_var>)
function(read_record record status_var said_var)
  if(NOT EXISTS "${record}")
    message(FATAL_ERROR "no record ${record}: the probe did not compile through cmake/refused_compile.sh")
  endif()
  file(READ "${record}" text)
  if(NOT text MATCHES "^status ([0-9]+)\n")
    message(FATAL_ERROR "${record} is not a probe's record:\n${text}")
  endif()
  set(${status_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(${said_var} "${text}" PARENT_SCOPE)
endfunction()

read_record("${CONTROL_RECORD}" status said)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CONTROL} did not compile, so the refusals prove nothing:\n${said}")
endif()

list(LENGTH probes count)
list(LENGTH records recorded)
list(LENGTH expected rows)
if(NOT count EQUAL recorded OR NOT count EQUAL rows)
  message(FATAL_ERROR "${count} probes, ${recorded} records and ${rows} refusals: the lists do not match")
endif()
math(EXPR last "${count} - 1")
foreach(at RANGE ${last})
  list(GET probes ${at} probe)
  list(GET records ${at} record)
  list(GET expected ${at} text)
  string(REGEX REPLACE "^veltrix_appmodel_write_" "" name "${probe}")
  read_record("${record}" status all)
  if(status EQUAL 0)
    message(FATAL_ERROR "${probe} compiled: a field was written from outside its owner")
  endif()
  # The compiler's lines about this probe's own source.
  string(REGEX MATCHALL "[^\n]*/refused_writes/${name}\\.cpp:[^\n]*" said "${all}")
  string(FIND "${said}" "error:" failed)
  if(failed EQUAL -1)
    message(FATAL_ERROR "${probe} failed without an error of its own source:\n${all}")
  endif()
  # Each part of the row's text ("a&b": both) is in what the compiler said.
  string(REPLACE "&" ";" parts "${text}")
  foreach(part ${parts})
    string(FIND "${said}" "${part}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "${probe} did not stop at \"${part}\":\n${all}")
    endif()
  endforeach()
  message(STATUS "${probe} refused: ${text}")
endforeach()
