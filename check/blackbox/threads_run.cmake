# Runs one bench command line with threads and checks that it passes and
# which solver names its output holds.  Called as cmake -D...=... -P with
#   BENCH   the program
#   ARGS    its arguments, separated by commas
#   WORKDIR a fresh working directory is made here
#   WANT    texts the output must hold, separated by commas
#   NONE    texts it must not hold
# The output of a verbose search runs to megabytes: a failure reports its
# start only.

cmake_minimum_required(VERSION 3.20)

string(REPLACE "," ";" args "${ARGS}")
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
execute_process(COMMAND "${BENCH}" ${args} WORKING_DIRECTORY "${WORKDIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(SUBSTRING "${out}" 0 4000 head)
set(report "bench ${args}\n--- status ${rc}\n--- stdout (start)\n${head}\n--- stderr\n${err}")

if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "expected status 0\n${report}")
endif()
string(REPLACE "," ";" want "${WANT}")
foreach(text IN LISTS want)
  string(FIND "${out}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the output lacks \"${text}\"\n${report}")
  endif()
endforeach()
string(REPLACE "," ";" none "${NONE}")
foreach(text IN LISTS none)
  string(FIND "${out}" "${text}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the output holds \"${text}\"\n${report}")
  endif()
endforeach()
