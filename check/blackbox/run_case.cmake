# Runs one black-box case against a bench program in a fresh working
# directory (bench reads and writes wis.dat there).  Called as
# cmake -DBENCH=... -DWORKDIR=... -D...=... -P run_case.cmake, in one of
# two ways.
#
# With CASE, a script of calls to the functions below, which the case
# includes (the variables given with -D are its values, BENCH the program):
#
#   bench(ARGS a... [RC n] [OUT regex] [ERR regex] [OUT_VAR v] [DIR d]
#         [LIMIT_VM kib] [BENCH_PROGRAM p])
#       runs the program (or p) in WORKDIR (or its subdirectory d), with the
#       address space limited to kib KiB if asked, and checks the
#       exit status (default 0), the whole stdout and the whole stderr
#       against anchored regular expressions (stderr must be empty unless
#       ERR is given).  OUT_VAR receives stdout.
#   read_text(VAR FILE)       the text of a file the run must have written
#   expect_file(FILE regex)   the whole file matches
#   write_file(FILE text)     a file with this text
#   copy_file(FROM TO)
#   same_bytes(A B)           identical files
#   same_records(A B)         the same set of lines
#   has_records(A B)          every line of B is a line of A
#   no_line(FILE text)        no line of FILE contains text
#   count_matches(VAR text regex)  the number of lines of text matching
#   fail(message)
#
# Without CASE, one command line and the checks of its result:
#   ARGS       the arguments, separated by commas
#   RC         expected exit status (default 0)
#   LINES      exact number of output lines, MIN_LINES a lower bound
#   FORMAT     "verify": every output line is "%g %g %g" with each value at
#              most BOUND; "accuracy": six "%6.2e" values, each below BOUND
#   OUT_EMPTY, ERR_EMPTY  the stream must be empty
#   OUT_REGEX, ERR_REGEX  the stream must match
#   OUT_NOT_REGEX  standard output must not match
#   OUT_CONTAINS  texts, separated by commas, each of which standard output
#              must contain; OUT_LACKS: texts it must not contain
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
#
# The output of a verbose search runs to megabytes: a failure reports the
# start of a long output only.

cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")

# The report of a run for a failure message.
function(run_report var command dir rc out err)
  string(LENGTH "${out}" n)
  if(n GREATER 65536)
    string(SUBSTRING "${out}" 0 4000 out)
    set(out "${out}\n... (${n} characters in all)\n")
  endif()
  set(${var} "${command} (in ${dir})\n--- status ${rc}\n--- stdout\n${out}--- stderr\n${err}" PARENT_SCOPE)
endfunction()

function(fail msg)
  message(FATAL_ERROR "${msg}")
endfunction()

function(path_of var name)
  set(${var} "${WORKDIR}/${name}" PARENT_SCOPE)
endfunction()

function(bench)
  cmake_parse_arguments(B "" "RC;OUT;ERR;OUT_VAR;DIR;LIMIT_VM;BENCH_PROGRAM" "ARGS" ${ARGN})
  set(program "${BENCH}")
  if(DEFINED B_BENCH_PROGRAM)
    set(program "${B_BENCH_PROGRAM}")
  endif()
  set(command "${program}" ${B_ARGS})
  if(DEFINED B_LIMIT_VM)
    set(command sh -c "ulimit -v ${B_LIMIT_VM} && exec \"$0\" \"$@\"" ${command})
  endif()
  set(dir "${WORKDIR}")
  if(DEFINED B_DIR)
    set(dir "${WORKDIR}/${B_DIR}")
    file(MAKE_DIRECTORY "${dir}")
  endif()
  execute_process(COMMAND ${command} WORKING_DIRECTORY "${dir}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  run_report(report "${command}" "${dir}" "${rc}" "${out}" "${err}")
  if(NOT DEFINED B_RC)
    set(B_RC 0)
  endif()
  if(NOT rc STREQUAL "${B_RC}")
    fail("expected status ${B_RC}\n${report}")
  endif()
  if(DEFINED B_OUT AND NOT out MATCHES "^${B_OUT}$")
    fail("stdout does not match ^${B_OUT}$\n${report}")
  endif()
  if(NOT DEFINED B_ERR)
    set(B_ERR "")
  endif()
  if(NOT err MATCHES "^${B_ERR}$")
    fail("stderr does not match ^${B_ERR}$\n${report}")
  endif()
  if(DEFINED B_OUT_VAR)
    set(${B_OUT_VAR} "${out}" PARENT_SCOPE)
  endif()
endfunction()

function(read_text var name)
  path_of(p "${name}")
  if(NOT EXISTS "${p}")
    fail("${name} was not written")
  endif()
  file(READ "${p}" text)
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

function(expect_file name regex)
  read_text(text "${name}")
  if(NOT text MATCHES "^${regex}$")
    fail("${name} does not match ^${regex}$\n--- ${name}\n${text}")
  endif()
endfunction()

function(write_file name text)
  path_of(p "${name}")
  file(WRITE "${p}" "${text}")
endfunction()

function(copy_file from to)
  read_text(text "${from}")
  write_file("${to}" "${text}")
endfunction()

function(same_bytes a b)
  path_of(pa "${a}")
  path_of(pb "${b}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${pa}" "${pb}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    read_text(ta "${a}")
    read_text(tb "${b}")
    fail("${a} and ${b} differ\n--- ${a}\n${ta}--- ${b}\n${tb}")
  endif()
endfunction()

function(lines_of var name)
  read_text(text "${name}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${var} "${lines}" PARENT_SCOPE)
endfunction()

function(has_records a b)
  lines_of(la "${a}")
  lines_of(lb "${b}")
  foreach(line IN LISTS lb)
    if(NOT line IN_LIST la)
      read_text(ta "${a}")
      fail("${a} lacks the line '${line}' of ${b}\n--- ${a}\n${ta}")
    endif()
  endforeach()
endfunction()

function(same_records a b)
  has_records("${a}" "${b}")
  has_records("${b}" "${a}")
endfunction()

function(no_line name text)
  lines_of(lines "${name}")
  foreach(line IN LISTS lines)
    string(FIND "${line}" "${text}" at)
    if(NOT at EQUAL -1)
      fail("${name} has the line '${line}'")
    endif()
  endforeach()
endfunction()

function(count_matches var text regex)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(n 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "${regex}")
      math(EXPR n "${n} + 1")
    endif()
  endforeach()
  set(${var} ${n} PARENT_SCOPE)
endfunction()

if(DEFINED CASE)
  include("${CASE}")
  return()
endif()

string(REPLACE "," ";" args "${ARGS}")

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
run_report(report "bench ${args}" "${WORKDIR}" "${rc}" "${out}" "${err}")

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
if(DEFINED OUT_LACKS)
  string(REPLACE "," ";" texts "${OUT_LACKS}")
  foreach(text IN LISTS texts)
    string(FIND "${out}" "${text}" found)
    if(NOT found EQUAL -1)
      message(FATAL_ERROR "output contains ${text}\n${report}")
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
