# The black-box cases of the bench programs are rows of tables: one call of
# vrek_case per case, run against every program built (or those VARIANTS
# names).  The tables are bench.cmake (options, reports, problem strings,
# wisdom), verify.cmake (--verify and --accuracy), kernel_blackbox.cmake
# (the planner kernel as bench shows it), threads.cmake (threaded
# planning), simd_wisdom.cmake (wisdom across builds), hostile.cmake
# (problems found by hostile input) and sweep.cmake (the random sweep).
#
# vrek_case(FAMILY NAME [VARIANTS v...] [TWIN] [LABELS l...] [TIMEOUT s]
#           what the case runs...)
#
# makes the test FAMILY-VARIANT-NAME (FAMILY-VARIANT when NAME is empty) for
# each program.  TWIN: only where the other program of the same precision
# (the vector build of a scalar one, the scalar build of a vector one) is
# built too.  What the case runs, by family:
#
#   bench      DRIVER bench-driver options, then -- @BENCH@ and the command
#              line (bench_driver.cpp); exit status 77 reports a skip.
#   verify, threads, kernel, wisdom
#              the runner run_case.cmake, in a fresh directory, with either
#              ARGS bench arguments and EACH option problem... (the option
#              before each problem) and the checks of their result: RC,
#              LINES, MIN_LINES, FORMAT, BOUND, OUT_EMPTY, ERR_EMPTY,
#              OUT_REGEX, OUT_NOT_REGEX, ERR_REGEX, OUT_CONTAINS text...,
#              OUT_LACKS text..., CAN_DO_OR_PASS, SKIP_UNLESS, REPEAT,
#              REPEAT_DIFFERENT, PLANS; or SCRIPT text, a script of calls
#              to the runner's functions, which finds the program in BENCH
#              (its twin's in TWIN_BENCH), its name in VARIANT, the prefix
#              of its registration names in PREFIX, its wisdom header word
#              in WISDOM, the signature words below in W_I8, W_8, W_UI8 and
#              W_U8 and the misalignment of its arrays in UNALIGNED_AL.  A
#              verify case that prints "SKIPPED:" is reported as skipped.
#   sweep      COMMAND program arguments...
#
# In every value @BENCH@ is the program under test and @TWIN@ the name of
# its twin; @TOL@ bounds the errors --verify prints, @ACC_SMALL@ and
# @ACC_LARGE@ those of --accuracy for small and large sizes; @CT@, @ROW@
# and @REAL@ are the sizes of the threaded full searches (threads.cmake);
# @COUNT@ is the number of problems EACH gave.
# The texts bench-driver fills in itself (@PRECISION@, @TIME@, ...) are
# left as they are.

add_executable(bench-driver ${CMAKE_CURRENT_LIST_DIR}/bench_driver.cpp)

set(VREK_CASE_RUNNER ${CMAKE_CURRENT_LIST_DIR}/run_case.cmake)
set(VREK_CASE_FAMILIES bench verify threads kernel wisdom sweep)

# Signature words of the forward size-8 problem in place (i8) and out of
# place (8), with 16-byte aligned arrays and with misaligned planning.  The
# scalar builds have no misalignment marks, so their words do not change:
# the misaligned words are the aligned ones.
set(vrek_words_double-sse2 "#xb3f91069 #x23ac1dbe #xb5d70386 #x2c77fa88"
                           "#xd3208ca4 #xaed93fc4 #x51865e3e #xefec3205"
                           "#xf2968f71 #xfd822acc #x078b15e8 #x4fbd75e4"
                           "#xc34303e0 #xb2bb73ad #xaa322628 #x3d578062")
set(vrek_words_single-sse "#x38e65e59 #x5b876379 #x132330fe #xf8c34e80"
                          "#x2bb7ae5a #x1c7f9f39 #x33a5caaa #x548fa5e9"
                          "#xace51c54 #x504884de #xdb041784 #x0b31260a"
                          "#x27cfcefe #xda2fbf23 #xa8e3a4d1 #xbd89c588")
set(vrek_words_single "#x847d5ddf #xd85cc19b #xe32ce50c #xe8839398"
                      "#x38573ae0 #x18183cf0 #x95912a72 #x18d1a949")
list(APPEND vrek_words_single ${vrek_words_single})
set(vrek_words_double "#x7f89c2f6 #xb94616e4 #x37635b28 #xbfa301ac"
                      "#x8b65b012 #x02ccdae7 #xb425670e #x24c69282")
list(APPEND vrek_words_double ${vrek_words_double})

# What each program is: its twin, whether it has vector kernels, and its
# version text.
set(vrek_facts_double-sse2 double 1 vrek-${PROJECT_VERSION}-sse2)
set(vrek_facts_single-sse single 1 vrek-${PROJECT_VERSION}-sse)
set(vrek_facts_single single-sse 0 vrek-${PROJECT_VERSION})
set(vrek_facts_double double-sse2 0 vrek-${PROJECT_VERSION})

# The full threaded searches verify every candidate, so their cost grows
# fast with the size: the larger transforms are searched in one program,
# the others search smaller transforms that still hold every threaded step,
# and so do the sanitizer builds, which slow each verification tenfold or
# more.  (@CT@: a complex Cooley-Tukey step; @ROW@: the rows of a loop;
# @REAL@: a halfcomplex step.)
function(vrek_case_search_sizes variant)
  if(VREK_SANITIZE OR VREK_SANITIZE_THREAD)
    set(sizes 32 16 64)
  elseif(NOT variant STREQUAL "double-sse2")
    set(sizes 64 16 256)
  else()
    set(sizes 256 64 1024)
  endif()
  set(search_sizes ${sizes} PARENT_SCOPE)
endfunction()

# vrek_case_split(TEXT SEPARATOR KEY VALUE): the text before the first
# separator and after it, for the tables whose items are pairs.
function(vrek_case_split text separator key_var value_var)
  string(FIND "${text}" "${separator}" at)
  string(SUBSTRING "${text}" 0 ${at} key)
  string(LENGTH "${separator}" n)
  math(EXPR at "${at} + ${n}")
  string(SUBSTRING "${text}" ${at} -1 value)
  set(${key_var} "${key}" PARENT_SCOPE)
  set(${value_var} "${value}" PARENT_SCOPE)
endfunction()

function(vrek_case family name)
  set(options TWIN OUT_EMPTY ERR_EMPTY CAN_DO_OR_PASS REPEAT)
  set(one TIMEOUT SCRIPT RC LINES MIN_LINES FORMAT BOUND OUT_REGEX OUT_NOT_REGEX ERR_REGEX SKIP_UNLESS PLANS)
  set(many VARIANTS LABELS DRIVER ARGS EACH OUT_CONTAINS OUT_LACKS REPEAT_DIFFERENT COMMAND)
  cmake_parse_arguments(PARSE_ARGV 2 C "${options}" "${one}" "${many}")
  if(NOT family IN_LIST VREK_CASE_FAMILIES)
    message(FATAL_ERROR "vrek_case: unknown family ${family}; the families are ${VREK_CASE_FAMILIES}")
  endif()
  if(C_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vrek_case(${family} ${name}): unknown arguments ${C_UNPARSED_ARGUMENTS}")
  endif()
  set(count 0)
  if(C_EACH)
    list(POP_FRONT C_EACH each_option)
    foreach(problem IN LISTS C_EACH)
      list(APPEND C_ARGS ${each_option} ${problem})
      math(EXPR count "${count} + 1")
    endforeach()
  endif()
  if(NOT C_VARIANTS)
    set(C_VARIANTS ${VREK_VARIANTS})
  endif()
  set(C_NAME "${name}")
  set(values NAME DRIVER ARGS SCRIPT COMMAND RC LINES MIN_LINES FORMAT BOUND OUT_REGEX OUT_NOT_REGEX ERR_REGEX
             OUT_CONTAINS OUT_LACKS SKIP_UNLESS REPEAT_DIFFERENT PLANS)

  foreach(v ${C_VARIANTS})
    if(NOT TARGET bench-${v})
      continue()
    endif()
    list(GET vrek_facts_${v} 0 twin)
    list(GET vrek_facts_${v} 1 vector)
    list(GET vrek_facts_${v} 2 version)
    if(C_TWIN AND NOT TARGET bench-${twin})
      continue()
    endif()
    if(v MATCHES "^single")
      set(precision single)
      set(prefix vrekf)
      set(other_prefix vrek)
      set(tol 0.001)
      set(acc_small 1e-5)
      set(acc_large 1e-5)
    else()
      set(precision double)
      set(prefix vrek)
      set(other_prefix vrekf)
      set(tol 1e-10)
      set(acc_small 1e-14)
      set(acc_large 1e-13)
    endif()
    vrek_case_search_sizes(${v})
    list(GET search_sizes 0 ct)
    list(GET search_sizes 1 row)
    list(GET search_sizes 2 real)
    # Fill in this program's values; x_KEYWORD holds the result.
    set(fill "@BENCH@=$<TARGET_FILE:bench-${v}>" "@TWIN@=${twin}"
             "@TOL@=${tol}" "@ACC_SMALL@=${acc_small}" "@ACC_LARGE@=${acc_large}"
             "@CT@=${ct}" "@ROW@=${row}" "@REAL@=${real}" "@COUNT@=${count}")
    foreach(k ${values})
      set(x_${k} "${C_${k}}")
      foreach(f IN LISTS fill)
        vrek_case_split("${f}" "=" key value)
        string(REPLACE "${key}" "${value}" x_${k} "${x_${k}}")
      endforeach()
    endforeach()
    set(name_ "${x_NAME}")
    if(name_ STREQUAL "")
      set(test ${family}-${v})
    else()
      set(test ${family}-${v}-${name_})
    endif()
    set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${family}-work/${v}-${name_})

    if(family STREQUAL "bench")
      # bench-driver makes a fresh temporary directory for each run.
      add_test(NAME ${test}
               COMMAND bench-driver --var PRECISION=${precision} --var VERSION=${version}
                       --var WISDOM=${prefix}_wisdom --var PREFIX=${prefix}
                       --var OTHER_WISDOM=${other_prefix}_wisdom ${x_DRIVER})
      set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77)
    elseif(family STREQUAL "sweep")
      add_test(NAME ${test} COMMAND ${x_COMMAND})
    else()
      set(defs -DBENCH=$<TARGET_FILE:bench-${v}>)
      if(DEFINED C_SCRIPT)
        set(file ${CMAKE_CURRENT_BINARY_DIR}/cases/${test}.cmake)
        file(GENERATE OUTPUT ${file} CONTENT "${x_SCRIPT}")
        # The misaligned arrays start 3 bytes past a boundary; the
        # imaginary parts one real further.
        set(al 0)
        if(vector)
          set(al 3)
        endif()
        list(GET vrek_words_${v} 0 w_i8)
        list(GET vrek_words_${v} 1 w_8)
        list(GET vrek_words_${v} 2 w_ui8)
        list(GET vrek_words_${v} 3 w_u8)
        list(APPEND defs -DCASE=${file} -DWORKDIR=${workdir} -DVARIANT=${v}
                         -DPREFIX=${prefix} -DWISDOM=${prefix}_wisdom -DUNALIGNED_AL=${al}
                         "-DW_I8=${w_i8}" "-DW_8=${w_8}" "-DW_UI8=${w_ui8}" "-DW_U8=${w_u8}")
        if(C_TWIN)
          list(APPEND defs -DTWIN_BENCH=$<TARGET_FILE:bench-${twin}>)
        endif()
      else()
        # Lists reach the runner with their items separated by commas.
        string(REPLACE ";" "," args "${x_ARGS}")
        list(APPEND defs "-DARGS=${args}" -DWORKDIR=${workdir})
        foreach(flag OUT_EMPTY ERR_EMPTY CAN_DO_OR_PASS REPEAT)
          if(C_${flag})
            list(APPEND defs -D${flag}=1)
          endif()
        endforeach()
        foreach(opt RC LINES MIN_LINES FORMAT BOUND OUT_REGEX OUT_NOT_REGEX OUT_CONTAINS OUT_LACKS ERR_REGEX
                    SKIP_UNLESS REPEAT_DIFFERENT PLANS)
          if(DEFINED C_${opt})
            string(REPLACE ";" "," value "${x_${opt}}")
            list(APPEND defs "-D${opt}=${value}")
          endif()
        endforeach()
      endif()
      add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} ${defs} -P ${VREK_CASE_RUNNER})
      if(family STREQUAL "verify")
        set_tests_properties(${test} PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
      endif()
    endif()
    if(C_LABELS)
      set_tests_properties(${test} PROPERTIES LABELS "${C_LABELS}")
    endif()
    if(DEFINED C_TIMEOUT)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${C_TIMEOUT})
    endif()
  endforeach()
endfunction()
