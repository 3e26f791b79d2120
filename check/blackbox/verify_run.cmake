# Runs one bench command line of the verification suite and checks its exit
# status and output.  Called as cmake -D...=... -P verify_run.cmake with
#   BENCH      the program
#   ARGS       its arguments, separated by commas
#   WORKDIR    a fresh working directory is made here (wis.dat lives there)
#   RC         expected exit status (default 0)
#   LINES      exact number of output lines, MIN_LINES a lower bound
#   FORMAT     "verify": every output line is "%g %g %g" with each value at
#              most BOUND; "accuracy": six "%6.2e" values, each below BOUND
#   OUT_EMPTY, ERR_EMPTY  the stream must be empty
#   OUT_REGEX, ERR_REGEX  the stream must match
#   OUT_NOT_REGEX  standard output must not match
#   SKIP_UNLESS  problems, separated by commas, that the library must be
#              able to plan (--can-do), otherwise the test is reported as
#              skipped
#   CAN_DO_OR_PASS  rc 0 with empty output, or the verifier's can_do
#              assertion: the layout is either handled or refused, never a
#              crash or a wrong result
#   REPEAT     run the command twice more and require the same output;
#              REPEAT_DIFFERENT: arguments of a run that must differ

cmake_minimum_required(VERSION 3.20)

string(REPLACE "," ";" args "${ARGS}")
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")

function(run_bench out_var err_var rc_var)
  execute_process(COMMAND "${BENCH}" ${ARGN} WORKING_DIRECTORY "${WORKDIR}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
  set(${rc_var} "${rc}" PARENT_SCOPE)
endfunction()

if(SKIP_UNLESS)
  string(REPLACE "," ";" probes "${SKIP_UNLESS}")
  foreach(probe IN LISTS probes)
    run_bench(out err rc --can-do "${probe}")
    if(NOT out STREQUAL "#t\n")
      message("SKIPPED: the library does not plan ${probe} yet")
      return()
    endif()
  endforeach()
endif()

run_bench(out err rc ${args})
set(report "bench ${args}\n--- status ${rc}\n--- stdout\n${out}--- stderr\n${err}")

if(CAN_DO_OR_PASS)
  if(rc EQUAL 0 AND out STREQUAL "" AND err STREQUAL "")
    return()
  endif()
  if(rc EQUAL 1 AND err MATCHES "^bench: korrin2/verify:[0-9]+: assertion failed: can_do\\(p\\)\n$")
    return()
  endif()
  message(FATAL_ERROR "neither a pass nor a refusal\n${report}")
endif()

if(NOT DEFINED RC)
  set(RC 0)
endif()
if(NOT rc STREQUAL "${RC}")
  message(FATAL_ERROR "expected status ${RC}\n${report}")
endif()
if(OUT_EMPTY AND NOT out STREQUAL "")
  message(FATAL_ERROR "expected no output\n${report}")
endif()
if(ERR_EMPTY AND NOT err STREQUAL "")
  message(FATAL_ERROR "expected nothing on standard error\n${report}")
endif()
if(DEFINED OUT_REGEX AND NOT out MATCHES "${OUT_REGEX}")
  message(FATAL_ERROR "output does not match ${OUT_REGEX}\n${report}")
endif()
if(DEFINED OUT_NOT_REGEX AND out MATCHES "${OUT_NOT_REGEX}")
  message(FATAL_ERROR "output matches ${OUT_NOT_REGEX}\n${report}")
endif()
if(DEFINED ERR_REGEX AND NOT err MATCHES "${ERR_REGEX}")
  message(FATAL_ERROR "standard error does not match ${ERR_REGEX}\n${report}")
endif()

# Output lines; every line ends with a newline.
set(lines)
if(NOT out STREQUAL "")
  if(NOT out MATCHES "\n$")
    message(FATAL_ERROR "output does not end with a newline\n${report}")
  endif()
  string(REGEX REPLACE "\n$" "" body "${out}")
  string(REPLACE ";" "," body "${body}")
  string(REPLACE "\n" ";" lines "${body}")
endif()
list(LENGTH lines nlines)
if(DEFINED LINES AND NOT nlines EQUAL LINES)
  message(FATAL_ERROR "expected ${LINES} lines, got ${nlines}\n${report}")
endif()
if(DEFINED MIN_LINES AND nlines LESS MIN_LINES)
  message(FATAL_ERROR "expected at least ${MIN_LINES} lines, got ${nlines}\n${report}")
endif()

set(number "[-+]?[0-9]+(\\.[0-9]*)?(e[-+]?[0-9]+)?")
foreach(line IN LISTS lines)
  if(FORMAT STREQUAL "verify")
    if(NOT line MATCHES "^${number} ${number} ${number}$")
      message(FATAL_ERROR "not a verification line: '${line}'\n${report}")
    endif()
    string(REPLACE " " ";" values "${line}")
    foreach(v IN LISTS values)
      if(v GREATER BOUND)
        message(FATAL_ERROR "error ${v} above ${BOUND}\n${report}")
      endif()
    endforeach()
  elseif(FORMAT STREQUAL "accuracy")
    set(e "[0-9]\\.[0-9][0-9]e[-+][0-9][0-9]+")
    if(NOT line MATCHES "^${e} ${e} ${e} ${e} ${e} ${e}$")
      message(FATAL_ERROR "not an accuracy line: '${line}'\n${report}")
    endif()
    string(REPLACE " " ";" values "${line}")
    foreach(v IN LISTS values)
      if(NOT v LESS BOUND)
        message(FATAL_ERROR "error ${v} not below ${BOUND}\n${report}")
      endif()
    endforeach()
  endif()
endforeach()

if(REPEAT)
  run_bench(out2 err2 rc2 ${args})
  if(NOT out2 STREQUAL out OR NOT rc2 STREQUAL rc)
    message(FATAL_ERROR "a second process printed\n${out2}\n${report}")
  endif()
endif()
if(REPEAT_DIFFERENT)
  string(REPLACE "," ";" args3 "${REPEAT_DIFFERENT}")
  run_bench(out3 err3 rc3 ${args3})
  if(out3 STREQUAL out OR NOT rc3 EQUAL 0)
    message(FATAL_ERROR "bench ${args3} printed the same or failed:\n${out3}${err3}\n${report}")
  endif()
endif()
