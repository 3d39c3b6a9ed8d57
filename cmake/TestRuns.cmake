# How the GoogleTest programs become CTest tests. Every test gets a time limit, so that a line that makes a
# loop run for ever fails that test in minutes, under its name, instead of running into CI's limit.
include(GoogleTest)

# The limit of a test. Under the sanitizers the slowest took five minutes on a shared machine running seven
# times as much work as it has cores, where a limit that is too tight fails tests that are only slow;
# optimised, they take a tenth of that. Tests that play whole days or replay whole sessions ask for more.
if(NOT DEFINED PLUMORA_TEST_TIMEOUT)
    if(PLUMORA_SANITIZE)
        set(PLUMORA_TEST_TIMEOUT 600)
    else()
        set(PLUMORA_TEST_TIMEOUT 300)
    endif()
endif()

# plumora_add_gtests(TARGET [FILTER gtest-filter] [TIMEOUT seconds] [LABEL label])
# Every test of the program (those the filter selects) as a CTest test of its own, run in a process of its
# own, found when CTest runs.
function(plumora_add_gtests target)
    cmake_parse_arguments(ARG "" "FILTER;TIMEOUT;LABEL" "" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT ${PLUMORA_TEST_TIMEOUT})
    endif()
    # The properties reach the tests as a flat list: a value must not be a list itself. (The test programs
    # choose SDL's dummy drivers themselves.)
    set(properties TIMEOUT ${ARG_TIMEOUT})
    if(ARG_LABEL)
        list(APPEND properties LABELS ${ARG_LABEL})
    endif()
    # Listing the tests runs the program, which reads the shipped level lists: on a loaded machine that
    # takes longer than CMake's five seconds, and the whole CTest run would stop there.
    gtest_discover_tests(${target}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 120
        TEST_FILTER "${ARG_FILTER}"
        PROPERTIES ${properties})
endfunction()

# plumora_add_whole_run(TARGET [FILTER gtest-filter] [TEST_TIMEOUT seconds] [TIMEOUT seconds] [SHARDS n]
#                       [LABEL label])
# The program run once with all its tests (those the filter selects) in one process, in an order shuffled
# anew each run (the seed is printed), as a CTest test named whole_TARGET: a test that leans on what an
# earlier one left behind, or breaks what a later one needs, fails here though it passes alone. The harness
# stops a test that runs past TEST_TIMEOUT (the limit of a single test) and names it; TIMEOUT, for the
# whole run (an hour unless given), is only a last resort. A program whose run would take much longer than any other is split
# into SHARDS runs of a part of its tests each (whole_TARGET_1ofN ...), so that CTest can run them side by
# side.
function(plumora_add_whole_run target)
    cmake_parse_arguments(ARG "" "FILTER;TEST_TIMEOUT;TIMEOUT;SHARDS;LABEL" "" ${ARGN})
    if(NOT ARG_TEST_TIMEOUT)
        set(ARG_TEST_TIMEOUT ${PLUMORA_TEST_TIMEOUT})
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 3600)
    endif()
    if(NOT ARG_SHARDS)
        set(ARG_SHARDS 1)
    endif()
    set(arguments --gtest_shuffle)
    if(ARG_FILTER)
        list(APPEND arguments --gtest_filter=${ARG_FILTER})
    endif()
    math(EXPR lastShard "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${lastShard})
        set(name whole_${target})
        set(environment PLUMORA_TEST_TIMEOUT=${ARG_TEST_TIMEOUT})
        if(ARG_SHARDS GREATER 1)
            math(EXPR number "${shard} + 1")
            string(APPEND name _${number}of${ARG_SHARDS})
            list(APPEND environment GTEST_TOTAL_SHARDS=${ARG_SHARDS} GTEST_SHARD_INDEX=${shard})
        endif()
        add_test(NAME ${name} COMMAND ${target} ${arguments} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "${environment}"
            TIMEOUT ${ARG_TIMEOUT}
            # The longest runs start first, so that they do not finish alone at the end.
            COST 1000)
        if(ARG_LABEL)
            set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL})
        endif()
    endforeach()
endfunction()
