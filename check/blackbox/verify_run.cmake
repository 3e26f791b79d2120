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
#   OUT_CONTAINS  texts, separated by commas, each of which standard output
#              must contain
#   SKIP_UNLESS  problems, separated by commas, that the library must be
#              able to plan (--can-do), otherwise the test is reported as
#              skipped
#   CAN_DO_OR_PASS  rc 0 with empty output, or the verifier's can_do
#              assertion: the layout is either handled or refused, never a
#              crash or a wrong result
#   REPEAT     run the command twice more and require the same output;
#              REPEAT_DIFFERENT: arguments of a run that must differ
#   PLANS      the run prints its plans (-v2): the plan lines are set aside
#              before the lines are checked, and the plans may name any
#              kernels ("any"), must name vector kernels ("vector"), none
#              ("scalar"), or name them only inside the steps that run
#              kernels on buffers of their own: the buffered, Rader and
#              buffered Cooley-Tukey steps of every kind ("own-buffers")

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
if(DEFINED OUT_CONTAINS)
  string(REPLACE "," ";" texts "${OUT_CONTAINS}")
  foreach(text IN LISTS texts)
    string(FIND "${out}" "${text}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "output does not contain ${text}\nbench ${args} (status ${rc})")
    endif()
  endforeach()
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
if(PLANS)
  # a plan line is a line of a plan's tree: it opens with "(" or with the
  # indentation of a child
  set(results)
  set(vector_names 0)
  set(outside 0)
  set(own_at -1)
  foreach(line IN LISTS lines)
    if(line MATCHES "^planner time: " OR line MATCHES "^flops: ")
      continue()
    endif()
    if(NOT line MATCHES "^ *\\(")
      list(APPEND results "${line}")
      continue()
    endif()
    string(FIND "${line}" "(" depth)
    if(own_at GREATER_EQUAL 0 AND depth LESS_EQUAL own_at)
      set(own_at -1)
    endif()
    if(own_at LESS 0 AND line MATCHES "^ *\\((dft-(buffered|rader|ditbuf)|rdft2?-buffered|rdft-rader|dht-rader)")
      set(own_at ${depth})
    endif()
    if(line MATCHES "\"[a-z0-9]+[fb]v_[0-9]+\"")
      math(EXPR vector_names "${vector_names} + 1")
      if(own_at LESS 0)
        math(EXPR outside "${outside} + 1")
      endif()
    endif()
  endforeach()
  set(lines "${results}")
  if(PLANS STREQUAL "vector" AND vector_names EQUAL 0)
    message(FATAL_ERROR "no plan names a vector kernel\n${report}")
  elseif(PLANS STREQUAL "scalar" AND vector_names GREATER 0)
    message(FATAL_ERROR "${vector_names} plan lines name vector kernels\n${report}")
  elseif(PLANS STREQUAL "own-buffers" AND outside GREATER 0)
    message(FATAL_ERROR "${outside} plan lines name vector kernels outside the steps with buffers\n${report}")
  endif()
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
