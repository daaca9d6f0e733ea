# Run by CTest: builds a probe that includes refused headers as a view's
# object would (veltrix_refuse_headers) and passes only when the compile
# stopped at each of them with its reason.
#
#   cmake -DBUILD_DIR=<build> -DTARGET=<probe> -DREASON=<reason> -DHEADERS=<h1>,<h2> -P refused_headers_probe.cmake
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${TARGET}"
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE result)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled: its refused headers were let in")
endif()
string(REPLACE "," ";" headers "${HEADERS}")
foreach(header ${headers})
  string(FIND "${out}" "${header}: ${REASON}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${TARGET} did not stop at ${header}:\n${out}")
  endif()
endforeach()
message(STATUS "${TARGET} stopped at each refused header")
