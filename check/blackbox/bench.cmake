# Black-box cases of the bench programs: options, reports, problem strings,
# user options and the wisdom file.

# ------------------------------------------------------------------ bench
#
# A test name for a problem string.
function(case_id var text)
  string(REPLACE "/" "split-" t "${text}")
  string(REPLACE "*" "-vec-" t "${t}")
  string(REPLACE "@EMPTY@" "empty" t "${t}")
  string(REPLACE "@BYTE_FF@" "byte-ff-" t "${t}")
  string(MAKE_C_IDENTIFIER "${t}" t)
  set(${var} "${t}" PARENT_SCOPE)
endfunction()

# Black-box cases of the four bench programs.  Each case runs in a fresh
# temporary directory (bench reads and writes wis.dat in its working
# directory) through bench-driver, which checks the exit status, both output
# streams and the files left.  @PRECISION@, @VERSION@, @PREFIX@, @WISDOM@,
# @OTHER_WISDOM@, @TIME@ and @NUM@ in the expectations are filled in per
# program by the driver.
add_executable(bench-driver ${CMAKE_CURRENT_LIST_DIR}/bench_driver.cpp)

set(bench_variants double-sse2 single-sse single double)

function(bench_case name)
  bench_case_in("${bench_variants}" ${name} ${ARGN})
endfunction()

function(bench_case_in variants name)
  foreach(v ${variants})
    if(NOT v IN_LIST VREK_VARIANTS)
      continue()
    endif()
    if(v MATCHES "^single")
      set(precision single)
      set(prefix vrekf)
      set(other_prefix vrek)
    else()
      set(precision double)
      set(prefix vrek)
      set(other_prefix vrekf)
    endif()
    if(v STREQUAL "double-sse2")
      set(version vrek-${PROJECT_VERSION}-sse2)
    elseif(v STREQUAL "single-sse")
      set(version vrek-${PROJECT_VERSION}-sse)
    else()
      set(version vrek-${PROJECT_VERSION})
    endif()
    set(args ${ARGN})
    list(TRANSFORM args REPLACE "^@BENCH@$" "$<TARGET_FILE:bench-${v}>")
    add_test(NAME bench-${v}-${name}
             COMMAND bench-driver --var PRECISION=${precision} --var VERSION=${version}
                     --var WISDOM=${prefix}_wisdom --var PREFIX=${prefix}
                     --var OTHER_WISDOM=${other_prefix}_wisdom ${args})
    set_tests_properties(bench-${v}-${name} PROPERTIES SKIP_RETURN_CODE 77)
    if(bench_label)
      set_tests_properties(bench-${v}-${name} PROPERTIES LABELS ${bench_label})
    endif()
  endforeach()
endfunction()

# The driver's options, then -- and the command line; @BENCH@ is the
# program of the variant under test.
set(B -- @BENCH@)

# A speed report line of the default (verbose) report.
function(report_line var problem)
  set(${var} "Problem: ${problem}, setup: @TIME@, time: @TIME@, ``mflops'': @NUM@\\n" PARENT_SCOPE)
endfunction()
report_line(R8 8)
report_line(R16 16)
set(VERBOSE_TAIL "Took \\d+ measurements for at least @TIME@ each\\.\\nTime: min @TIME@, max @TIME@, avg @TIME@, median @TIME@\\n")
set(ASSERT "bench: korrin2/problem:\\d+: assertion failed: ")

# Options, usage and information.
bench_case(no-arguments --out "^$" ${B})
bench_case(help-goes-on
  --out-text "Usage: bench [--accuracy | -a arg] [--accuracy-rounds arg]\n\t [--impulse-accuracy-rounds arg] [--can-do | -d arg]\n\t [--help | -h] [--info | -i arg] [--info-all | -I]\n\t [--print-precision] [--print-time-min] [--random-seed arg]\n\t [--report-benchmark] [--report-mflops] [--report-time]\n\t [--report-verbose] [--speed | -s arg] [--time-min | -t arg]\n\t [--time-repeat | -r arg] [--user-option | -o arg]\n\t [--verbose | -v [arg(s)]] [--verify | -y arg]\n\t [--verify-rounds arg] [--verify-tolerance arg]\n@PRECISION@\n"
  ${B} --help --print-precision)
bench_case(print-precision --out-text "@PRECISION@\n" ${B} --print-precision)
bench_case(info-version --out-text "@VERSION@\n@VERSION@\n" ${B} --info version -i version)
# The compiler and flags of this build, the same text for both keys.
bench_case(info-compiler --out [[vrek3\n([^\n]* -O[^\n]*)\n\1\n]]
  ${B} -i name --info cc --info codelet-optim)
bench_case(info-unknown-keys --out "^$" ${B} --info nosuch --info benchmark-precision --info nam)
foreach(opt --info-all -I --info-al)
  bench_case(info-all${opt}
    --out [[\(name "vrek3"\)\n\(version "@VERSION@"\)\n\(cc "[^"\n]+"\)\n\(codelet-optim "[^"\n]+"\)\n\(benchmark-precision "@PRECISION@"\)\n]]
    ${B} ${opt})
endforeach()

# The option parser's complaints (its own wording) never stop the run.
bench_case(unknown-long-option --out "${R8}" --err [[.+\n]] ${B} --bogus -t 0.01 8)
bench_case(unknown-short-option --out "${R8}" --err [[.+\n]] ${B} -z -t 0.01 8)
bench_case(ambiguous-option --out "${R8}" --err [[.+\n]] ${B} --ver -t 0.01 8)
bench_case(missing-argument --out "^$" --err [[.+\n]] ${B} --speed)
bench_case(dash-word-is-an-option --out "^$" --err [[.+\n]] ${B} -8)
report_line(RMINUS8 -8)
bench_case(dash-word-after-double-dash --out "${RMINUS8}" ${B} -t 0.01 -- -8)
bench_case(abbreviated-option --out "${R8}" ${B} -t 0.01 --spe 8)

# The timer: a calibrated minimum is 1e-6 s times a power of two up to 2^20.
set(POW2 "(1e-06|2e-06|4e-06|8e-06|1\\.6e-05|3\\.2e-05|6\\.4e-05|0\\.000128|0\\.000256|0\\.000512|0\\.001024|0\\.002048|0\\.004096|0\\.008192|0\\.016384|0\\.032768|0\\.065536|0\\.131072|0\\.262144|0\\.524288|1\\.04858)")
# Calibration does not depend on the variant, and under load it can take
# a minute before it gives up at 1.04858 s: one program is enough.
bench_case_in(double time-min-calibrated --out "${POW2}\\n" ${B} --print-time-min)
bench_case(time-min-requested --out-text "0.5\n" ${B} --time-min 0.5 --print-time-min)
bench_case_in(double time-min-set-once --out "${POW2}\\n\\1\\n" ${B} --print-time-min --time-min 0.5 --print-time-min)
bench_case(time-settings-before-first-run
  --out "Problem: 8, [^\\n]*\\nTook 1 measurements for at least 300\\.00 ms each\\.\\n[^\\n]*\\nProblem: 16, [^\\n]*\\nTook 1 measurements for at least 300\\.00 ms each\\.\\n[^\\n]*\\n"
  ${B} -v -r 1 --time-min 0.3 --speed 8 --time-min 2 -r 5 --speed 16)

# Speed reports.
bench_case(report-verbose --out "${R8}" ${B} -t 0.01 8)
bench_case(report-verbose-level-1 --out "${R8}Took 8 measurements for at least 10\\.00 ms each\\.\\nTime: min @TIME@, max @TIME@, avg @TIME@, median @TIME@\\n"
  ${B} -v -t 0.01 8)
bench_case(report-one-repeat --out "${R8}Took 1 measurements for at least 10\\.00 ms each\\.\\nTime: min (@TIME@), max \\1, avg \\1, median \\1\\n"
  ${B} -v -t 0.01 -r 1 8)
bench_case(report-time --out [[\(@NUM@ @NUM@ @NUM@ @NUM@\)\n]] ${B} --report-time -t 0.01 8)
bench_case(report-mflops --out [[\(@NUM@ @NUM@ @NUM@ @NUM@\)\n]] ${B} --report-mflops -t 0.01 1024)
bench_case(report-benchmark --out [[@NUM@ @NUM@ @NUM@\n]] ${B} --report-benchmark -t 0.01 1024)
foreach(t inf nan)
  bench_case(time-min-${t} --rc 1 --out "^$"
    --err "bench: korrin2/bench-main:\\d+: assertion failed: std::isfinite\\(tmin_request\\)\\n"
    ${B} -t ${t} 8)
endforeach()
bench_case(negative-repeat-count --rc 1 --out "^$" --err "bench: korrin2/util:\\d+: assertion failed: p\\n"
  ${B} -r -1 -t 0.01 8)
bench_case(report-benchmark-size-1 --out [[0 @NUM@ @NUM@\n]] ${B} --report-benchmark -t 0.01 1)
# Leftover problems run after all options, so a later report option counts
# for them; a --speed run is measured where it stands.
bench_case(report-order-leftovers --out [[\(@NUM@ @NUM@ @NUM@ @NUM@\)\n\(@NUM@ @NUM@ @NUM@ @NUM@\)\n]]
  ${B} -t 0.01 8 --report-time 16)
bench_case(report-order-speed --out "${R8}" ${B} -t 0.01 --speed 8 --report-time)
report_line(R5 5)
bench_case(verbose-takes-only-attached-argument --out "${R5}${VERBOSE_TAIL}" ${B} -t 0.01 -v 5)
foreach(v --verbose=3 -v3 -v5)
  bench_case(verbose${v}
    --out "Planning 8\\.\\.\\.\\nusing plan_dft_1d\\nusing plan_dft_1d\\nplanner time: @NUM@ s\\n\\([^\\n]*\\)\\nflops: \\d+ add, \\d+ mul, \\d+ fma\\n${R8}${VERBOSE_TAIL}"
    ${B} ${v} -t 0.01 8)
endforeach()
bench_case(verbose-planner-hook --out "[\\s\\S]*\\n\\([^\\n]+\\):\\n +\\([\\s\\S]*\\ncost @NUM@  \\n\\n[\\s\\S]*${R8}${VERBOSE_TAIL}"
  ${B} --verbose=6 -t 0.01 8)

# Feasibility answers, flushed before a later failure.
bench_case(can-do-yes --out-text "#t\n#t\n#t\n" ${B} -d 8 --can-do ib8x8 -d 8*0)
bench_case(can-do-real --out-text "#t\n#t\n#t\n#t\n" ${B} -d r8 --can-do rib8x16 -d k1024 -d k8bx8)
bench_case(can-do-no --out-text "#f\n#f\n#f\n" ${B} -d 0 -d 8x-4 -d 8x0)
bench_case(can-do-then-bad-text --rc 1 --out-text "#t\n" --err "${ASSERT}isdigit\\(\\*s\\)\\n" ${B} -d 8 -d x8)
bench_case(speed-needs-a-plan --rc 1 --out "^$" --err "bench: korrin2/speed:\\d+: assertion failed: can_do\\(p\\)\\n"
  ${B} -t 0.01 --speed 8x-4)

# Malformed and hostile problem strings end in a harness assertion, never in
# a crash or a wrapped number.  These cases and the layout cases below carry
# the label "hostile", for runs of a sanitizer build (-DVREK_SANITIZE=ON,
# then ctest -L hostile).
set(bench_label hostile)
set(bad_digits x8 @EMPTY@ 8: 8ex ib 8:2: @BYTE_FF@8)
foreach(text ${bad_digits})
  case_id(id "${text}")
  bench_case(bad-text-${id} --rc 1 --out "^$" --err "${ASSERT}isdigit\\(\\*s\\)\\n" ${B} -d ${text})
endforeach()
bench_case(bad-text-trailing --rc 1 --out "^$" --err "${ASSERT}!\\*s\\n" ${B} -d 8y)
bench_case(bad-text-kind --rc 1 --out "^$" --err "${ASSERT}0\\n" ${B} -d k8e2)
bench_case(bad-text-negative-kind --rc 1 --out "^$" --err "${ASSERT}0\\n" ${B} -d k8e-1)
foreach(text 99999999999 8:99999999999 65536x65536x65536 8e4294967297)
  case_id(id "${text}")
  bench_case(huge-${id} --rc 1 --out "^$" --err "${ASSERT}[^\\n]+\\n" ${B} -d ${text})
endforeach()
bench_case(extreme-strides --out "#[tf]\\n" ${B} -d 8:-2147483648x8:-1)
bench_case(extreme-strides-many --out "#[tf]\\n" ${B} -d 8:-2147483648x8:-1*2:1)

# Speed runs over every layout form, in one process: the measured plans
# stay inside the arrays the harness allocated.
set(speed_layouts 8x8x8x8 8v4 8x8*3 8*4x2 t8x8 8:2 8:-1 i8:1:2 i8:2:-1 ib8x8 d8 1 8*0 it8x4
    /8 /b8 /i8x8 /8:-1 /8:2 /i8:-1)
set(TIME_LINE "\\(@NUM@ @NUM@ @NUM@ @NUM@\\)\\n")
list(LENGTH speed_layouts count)
bench_case(speed-layouts --out "(${TIME_LINE}){${count}}" ${B} -t 0.001 -r 2 --report-time ${speed_layouts})
set(bench_label)

# The planning entry follows the problem's shape.
set(entry_cases
  8:plan_dft_1d 8x8:plan_dft_2d 8x8x8:plan_dft_3d 8x8x8x8:plan_dft
  8*4:plan_many_dft 8v4:plan_many_dft 8x8*3:plan_many_dft
  8*4x2:plan_guru_dft t8x8:plan_guru_dft 8:2:plan_guru_dft
  r8:plan_dft_r2c_1d ri8x16:plan_dft_r2c_2d r8x8x8:plan_dft_r2c_3d r8x8x8x8:plan_dft_r2c
  r8*4:plan_many_dft_r2c ri8*4:plan_many_dft_r2c r8:2:plan_guru_dft_r2c
  rb8:plan_dft_c2r_1d rib8x16:plan_dft_c2r_2d rb8x8x8:plan_dft_c2r_3d rb8x8x8x8:plan_dft_c2r
  rb8*4:plan_many_dft_c2r rb8:2:plan_guru_dft_c2r
  k8:plan_r2r_1d k8e10x4o11:plan_r2r_2d k8x8hx8:plan_r2r_3d k8x8x8x8:plan_r2r
  k8*3:plan_many_r2r k8:2:plan_guru_r2r
  /8:plan_guru_split_dft /b8:plan_guru_split_dft /i8x8:plan_guru_split_dft
  /r8:plan_guru_split_dft_r2c /rb8:plan_guru_split_dft_c2r /k8:plan_r2r_1d)
foreach(c ${entry_cases})
  string(FIND "${c}" ":plan" at REVERSE)
  string(SUBSTRING "${c}" 0 ${at} text)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${c}" ${at} -1 entry)
  case_id(id "${text}")
  bench_case(entry-${id} --out "Planning [^\\n]*\\nusing ${entry}\\n#[tf]\\n" ${B} -v3 -d ${text})
endforeach()

set(bench_label hostile)
# Split sides in place keep their imaginary parts past the union of both
# sides' indices: verification passes, or the library refuses the problem.
set(VERIFY_LINE "@NUM@ @NUM@ @NUM@\\n")
foreach(text /i8:1:2 /ri8:-1 /ri8x16 /rib8x16)
  case_id(id "${text}")
  bench_case(verify-split-in-place-${id} --rc "0|1"
    --out "(${VERIFY_LINE})?" --err "(bench: korrin2/verify:\\d+: assertion failed: can_do\\(p\\)\\n)?"
    ${B} -v --verify ${text})
endforeach()

set(bench_label)

# User options.
bench_case(user-options-unknown --out "${R8}"
  --err "unknown user option: foo\\.  Ignoring\\.\\nunknown user option: flag=\\.  Ignoring\\.\\nunknown user option: patient \\.  Ignoring\\.\\n"
  ${B} -o foo -o flag= -o "patient " -t 0.01 8)
bench_case(user-options-known --out "${R8}"
  ${B} -o patient -o exhaustive -o estimate -o unaligned -o nosimd -o flag=4096 -o "flag= 5x" -o amnesia -t 0.01 8)
bench_case(user-option-threads --out "NTHREADS = 4\\n[\\s\\S]*"
  ${B} -o nthreads=4 -v2 -t 0.01 4096)
bench_case(user-option-one-thread --out "planner time[\\s\\S]*" ${B} -o nthreads=1 -v2 -t 0.01 4096)

# The wisdom file: read before the first plan once the option is on,
# written back at the end of the run.
set(WISDOM_FILE "\\(vrek-3\\.0\\.1 @WISDOM@\\n(  \\(\\w+ \\d+ #x[0-9a-f]+ #x[0-9a-f]{8} #x[0-9a-f]{8} #x[0-9a-f]{8} #x[0-9a-f]{8}\\)\\n)*  \\)\\n")
bench_case(wisdom-written --out "${R8}" --expect-file wis.dat "${WISDOM_FILE}" ${B} -o wisdom -t 0.01 8)
# The planner flags stored with each record follow the user options.
bench_case(wisdom-flags-default --out "${R8}" --expect-file wis.dat "[\\s\\S]* #xc3d7 [\\s\\S]*"
  ${B} -o wisdom -t 0.01 8)
bench_case(wisdom-flags-patient --out "${R8}" --expect-file wis.dat "[\\s\\S]* #xc050 [\\s\\S]*"
  ${B} -o patient -o wisdom -t 0.01 8)
bench_case(wisdom-flags-exhaustive --out "${R8}" --expect-file wis.dat "[\\s\\S]* #xc040 [\\s\\S]*"
  ${B} -o exhaustive -o wisdom -t 0.01 8)
bench_case(wisdom-flags-estimate --out-text "#t\n"
  --expect-file wis.dat "\\(vrek-3\\.0\\.1 @WISDOM@\\n(  \\(\\w+ \\d+ #x[df][0-9a-f]{3} [^\\n]*\\)\\n)+  \\)\\n"
  ${B} -o estimate -o wisdom -d 8)
bench_case(wisdom-verbose --out "READ WISDOM \\(@NUM@ seconds\\): \\n[\\s\\S]*write wisdom took @NUM@ seconds\\n"
  --file "wis.dat=(vrek-3.0.1 @WISDOM@\n  )\n" ${B} -o wisdom -v2 -t 0.01 8)
bench_case(wisdom-verbose-text --out "Planning 8\\.\\.\\.\\nREAD WISDOM \\(@NUM@ seconds\\): \\(vrek-3\\.0\\.1 @WISDOM@\\n  \\)\\n\\nusing plan_dft_1d\\n[\\s\\S]*"
  --file "wis.dat=(vrek-3.0.1 @WISDOM@\n  )\n" ${B} -o wisdom -v4 -t 0.01 8)
bench_case(wisdom-not-read-without-planning --no-file wis.dat ${B} -o wisdom)
bench_case(wisdom-option-after-speed --out "${R8}" --no-file wis.dat ${B} -t 0.01 --speed 8 -o wisdom)
bench_case(wisdom-option-before-leftovers --out "${R8}" --expect-file wis.dat "${WISDOM_FILE}" ${B} -t 0.01 8 -o wisdom)
bench_case(wisdom-garbage --out "${R8}" --err "bench: ERROR reading wisdom\\n" --file wis.dat=garbage
  --expect-file wis.dat "${WISDOM_FILE}" ${B} -o wisdom -t 0.01 8)
# A file that does not import is reported and replaced at the end.
set(bench_label hostile)
foreach(c "truncated=(vrek-3.0.1 @WISDOM@\n  (@PREFIX@_codelet_n1_8 0 #xc3d7"
          "other-precision=(vrek-3.0.1 @OTHER_WISDOM@\n  )\n"
          "unknown-solver=(vrek-3.0.1 @WISDOM@\n  (@PREFIX@_no_such_solver 0 #xc3d7 #x1 #x2 #x3 #x4)\n  )\n")
  string(FIND "${c}" "=" at)
  string(SUBSTRING "${c}" 0 ${at} id)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${c}" ${at} -1 text)
  bench_case(wisdom-bad-${id} --out "${R8}" --err "bench: ERROR reading wisdom\n" --file "wis.dat=${text}"
    --expect-file wis.dat "${WISDOM_FILE}" ${B} -o wisdom -t 0.01 8)
endforeach()
set(bench_label)
bench_case(wisdom-respaced --out "${R8}"
  --file "wis.dat=(vrek-3.0.1\t@WISDOM@\n\n (@PREFIX@_codelet_n1_8\t0 #xC3D7 #xD3208CA4 #xaed93fc4\n #x51865e3e #xefec3205)\r\n  )\n"
  ${B} -o wisdom -t 0.01 8)
bench_case(wisdom-no-temporary-left --out "${R8}" --file wis.dat=garbage --err "bench: ERROR reading wisdom\\n"
  --listing "wis\\.dat\\n" ${B} -o wisdom -t 0.01 8)
bench_case(wisdom-read-only-directory --read-only --out "${R8}" ${B} -o wisdom -t 0.01 8)

