# The longest tests, each with its seconds in a cold `make test` on 2 cores
# (4 at a time, under load beside it). CTest starts the costliest first, but
# only once it has timings of its own (Testing/Temporary/CTestCostData.txt):
# a fresh clone, as CI has, would otherwise start them in the order they are
# declared, the end-to-end runs last, and finish on one or two of them while
# the other core idles. A long test left out starts late and ends the run:
# the views' connect-rig group (then 348 s, the longest, the address
# legend's tests among them) started half way through a test phase of
# 743 s and was the last to end. The tours take their cost where they are
# declared (apps/veltrix/CMakeLists.txt).
set(VELTRIX_TEST_COSTS
    veltrix_ui_tests.others=200
    veltrix_mcp_lines_tests=148
    veltrix_ui_tests.address-legend=130
    veltrix_mcp_tests=113
    veltrix_text_tests=81
    veltrix_findings_tests.others=75
    veltrix_appmodel_tests.explorer=56
    veltrix_session_tests=55
    veltrix_ui_tests.connect-rig=40
    veltrix_tasks_tests.others=38
    EndToEnd.ASecondStartHandsOverToTheRunningCopy=36
    veltrix_knowledge_tests.gdtf-share-library=35
    veltrix_artnet_tests=32
    veltrix_appmodel_tests.connect-reading-watch-sidebar-knowledge-rig=31
    EndToEnd.BackupWrittenAndRestoredIntoAFreshBench=29
    veltrix_stores_tests.backup=26
    EndToEnd.SigtermDuringALargeBackupEndsWithinTheReleaseLimitAndLeavesNoPart=20
    veltrix_appmodel_tests.monitor=20
    EndToEnd.EachWriterKilledInAChosenFolderLeavesNoPartAfterTheNextStart=19
    veltrix_rdm_tests=19
    veltrix_client_tests=18)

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
