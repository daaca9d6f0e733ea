# The longest tests, each with its seconds on a 2-core sanitizer run. CTest
# starts the costliest first, but only once it has timings of its own
# (Testing/Temporary/CTestCostData.txt): a fresh clone, as CI has, would
# otherwise start them in the order they are declared, the end-to-end runs
# last, and finish on one or two of them while the other core idles.
set(VELTRIX_TEST_COSTS
    veltrix_mcp_lines_tests=68
    veltrix_artnet_tests=50
    veltrix_state_tests=45
    veltrix_mcp_tests=39
    veltrix_ui_tests.others=35
    veltrix_session_tests=30
    EndToEnd.GdtfSamplesWrittenAndTheLibraryLeftOpen=30
    EndToEnd.BackupWrittenAndRestoredIntoAFreshBench=30
    EndToEnd.WireLogOfABehaviourCheck=25
    EndToEnd.LinePlanSentThenPutBackShowsItsWindowAtConfirm=25
    veltrix_stores_tests.backup=20
    veltrix_knowledge_tests.gdtf-share-library=20)

# veltrix_test_cost(<test>...): gives each named test its cost from the
# list above, if it is listed there. Call it in the directory that adds the test.
function(veltrix_test_cost)
  foreach(test ${ARGN})
    foreach(entry ${VELTRIX_TEST_COSTS})
      if(entry MATCHES "^(.+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL test)
        set_tests_properties(${test} PROPERTIES COST ${CMAKE_MATCH_2})
      endif()
    endforeach()
  endforeach()
endfunction()
