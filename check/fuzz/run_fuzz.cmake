# Runs one libFuzzer program for a bounded time from its seed corpus and
# reports what it did.  Called as cmake -D...=... -P run_fuzz.cmake with
#   FUZZER   the program
#   SEEDS    the seed corpus kept in the repository (read, never written)
#   WORKDIR  made afresh: the inputs found go to WORKDIR/corpus, a crash
#            to WORKDIR/crash-* (and the like)
#   SECONDS  how long to run
#   DICT     a dictionary of tokens, optional
# A crash, a leak, a timeout or a memory blow-up fails the test; its input
# then belongs in SEEDS as a regression case, next to the fix.

cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}/corpus")
set(options -max_total_time=${SECONDS} -timeout=30 -rss_limit_mb=3072 -max_len=4096
            -print_final_stats=1 -artifact_prefix=${WORKDIR}/)
if(DEFINED DICT)
  list(APPEND options -dict=${DICT})
endif()

execute_process(COMMAND "${FUZZER}" ${options} "${WORKDIR}/corpus" "${SEEDS}"
                WORKING_DIRECTORY "${WORKDIR}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(WRITE "${WORKDIR}/log.txt" "${out}${err}")

set(execs "?")
if(err MATCHES "stat::number_of_executed_units: ([0-9]+)")
  set(execs "${CMAKE_MATCH_1}")
endif()
file(GLOB seeds "${SEEDS}/*")
file(GLOB found "${WORKDIR}/corpus/*")
list(LENGTH seeds nseeds)
list(LENGTH found nfound)
message("${FUZZER}: ${execs} executions in ${SECONDS} s, ${nseeds} seeds, ${nfound} inputs added")

if(NOT rc EQUAL 0)
  file(GLOB artifacts "${WORKDIR}/crash-*" "${WORKDIR}/leak-*" "${WORKDIR}/timeout-*" "${WORKDIR}/oom-*"
       "${WORKDIR}/slow-unit-*")
  string(LENGTH "${err}" len)
  set(tail "${err}")
  if(len GREATER 12000)
    math(EXPR from "${len} - 12000")
    string(SUBSTRING "${err}" ${from} -1 tail)
  endif()
  message(FATAL_ERROR "the fuzzer stopped with status ${rc}; inputs: ${artifacts}\n"
                      "(the whole log is ${WORKDIR}/log.txt)\n...${tail}")
endif()
