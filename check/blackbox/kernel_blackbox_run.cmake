# Runs one black-box case of the planner kernel against a bench program.
# Called as cmake -DBENCH=... -DWORKDIR=... -DCASE=... -P kernel_blackbox_run.cmake.
# CASE is a script of calls to the functions below; it runs in a fresh
# WORKDIR, where bench reads and writes wis.dat.
#
#   bench(ARGS a... [RC n] [OUT regex] [ERR regex] [OUT_VAR v] [DIR d]
#         [LIMIT_VM kib] [BENCH_PROGRAM p])
#       runs the program (or p) in WORKDIR (or its subdirectory d), with the
#       address space limited to kib KiB if asked, and checks the
#       exit status (default 0), the whole stdout and the whole stderr
#       against anchored regular expressions (stderr must be empty unless
#       ERR is given).  OUT_VAR receives stdout.
#   expect_file(FILE regex)   the whole file matches
#   write_file(FILE text)     a file with this text
#   copy_file(FROM TO)
#   same_bytes(A B)           identical files
#   same_records(A B)         the same set of lines
#   has_records(A B)          every line of B is a line of A
#   no_line(FILE text)        no line of FILE contains text
#   count_matches(VAR text regex)  the number of lines of text matching

cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")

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
  set(report "${command} (in ${dir})\n--- status ${rc}\n--- stdout\n${out}--- stderr\n${err}")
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

include("${CASE}")
