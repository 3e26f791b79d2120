# Runs one share of the unit tests of a variant: every program of PROGRAMS
# (separated by |) in turn, each with the share that GTEST_TOTAL_SHARDS and
# GTEST_SHARD_INDEX in the environment select.  Fails when any program
# fails, after all have run.
#   cmake -DPROGRAMS=a|b|... -P run_shard.cmake
cmake_minimum_required(VERSION 3.20)

if(NOT DEFINED PROGRAMS OR PROGRAMS STREQUAL "")
  message(FATAL_ERROR "run_shard.cmake: no PROGRAMS given")
endif()
string(REPLACE "|" ";" programs "${PROGRAMS}")
set(failed)
foreach(program ${programs})
  get_filename_component(program_name "${program}" NAME)
  message("${program_name} (shard $ENV{GTEST_SHARD_INDEX} of $ENV{GTEST_TOTAL_SHARDS})")
  execute_process(COMMAND "${program}" --gtest_brief=1 RESULT_VARIABLE rc)
  if(NOT rc STREQUAL "0")
    message("${program_name}: exit status ${rc}")
    list(APPEND failed ${program_name})
  endif()
endforeach()
if(NOT "${failed}" STREQUAL "")
  string(REPLACE ";" ", " failed "${failed}")
  message(FATAL_ERROR "failed: ${failed}")
endif()
