# cmake -DPROGRAM=... -DFILTER=... -DEXPECTED=n -P CountTests.cmake
# Fails unless the test program lists exactly EXPECTED tests under the gtest filter: tests chosen by their
# names are gone without a sound when the names change, and then nothing of theirs runs.
execute_process(COMMAND ${PROGRAM} --gtest_list_tests --gtest_filter=${FILTER}
                OUTPUT_VARIABLE listed RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} could not list its tests (${status})")
endif()
string(REGEX MATCHALL "\n  [^\n]+" tests "\n${listed}")
list(LENGTH tests count)
if(NOT count EQUAL EXPECTED)
    message(FATAL_ERROR "${FILTER} selects ${count} tests of ${PROGRAM}, not ${EXPECTED}:${listed}")
endif()
message(STATUS "${count} tests selected")
