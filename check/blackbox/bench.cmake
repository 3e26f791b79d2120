# Black-box cases of the bench programs: options, reports, problem strings,
# user options and the wisdom file; a row of vrek_case each (cases.cmake).

# A test name for a problem string.
function(case_id var text)
  string(REPLACE "/" "split-" t "${text}")
  string(REPLACE "*" "-vec-" t "${t}")
  string(REPLACE "@EMPTY@" "empty" t "${t}")
  string(REPLACE "@BYTE_FF@" "byte-ff-" t "${t}")
  string(MAKE_C_IDENTIFIER "${t}" t)
  set(${var} "${t}" PARENT_SCOPE)
endfunction()

# Each case runs in a fresh temporary directory (bench reads and writes
# wis.dat in its working directory) through bench-driver, which checks the
# exit status, both output streams and the files left.  @PRECISION@,
# @VERSION@, @PREFIX@, @WISDOM@, @OTHER_WISDOM@, @TIME@ and @NUM@ in the
# expectations are filled in per program by the driver.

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
vrek_case(bench no-arguments DRIVER --out "^$" ${B})
vrek_case(bench help-goes-on DRIVER
  --out-text "Usage: bench [--accuracy | -a arg] [--accuracy-rounds arg]\n\t [--impulse-accuracy-rounds arg] [--can-do | -d arg]\n\t [--help | -h] [--info | -i arg] [--info-all | -I]\n\t [--print-precision] [--print-time-min] [--random-seed arg]\n\t [--report-benchmark] [--report-mflops] [--report-time]\n\t [--report-verbose] [--speed | -s arg] [--time-min | -t arg]\n\t [--time-repeat | -r arg] [--user-option | -o arg]\n\t [--verbose | -v [arg(s)]] [--verify | -y arg]\n\t [--verify-rounds arg] [--verify-tolerance arg]\n@PRECISION@\n"
  ${B} --help --print-precision)
vrek_case(bench print-precision DRIVER --out-text "@PRECISION@\n" ${B} --print-precision)
vrek_case(bench info-version DRIVER --out-text "@VERSION@\n@VERSION@\n" ${B} --info version -i version)
# The compiler and flags of this build, the same text for both keys.
vrek_case(bench info-compiler DRIVER --out [[vrek3\n([^\n]* -O[^\n]*)\n\1\n]]
  ${B} -i name --info cc --info codelet-optim)
vrek_case(bench info-unknown-keys DRIVER --out "^$" ${B} --info nosuch --info benchmark-precision --info nam)
foreach(opt --info-all -I --info-al)
  vrek_case(bench info-all${opt} DRIVER
    --out [[\(name "vrek3"\)\n\(version "@VERSION@"\)\n\(cc "[^"\n]+"\)\n\(codelet-optim "[^"\n]+"\)\n\(benchmark-precision "@PRECISION@"\)\n]]
    ${B} ${opt})
endforeach()

# The option parser's complaints (its own wording) never stop the run.
vrek_case(bench unknown-long-option DRIVER --out "${R8}" --err [[.+\n]] ${B} --bogus -t 0.01 8)
vrek_case(bench unknown-short-option DRIVER --out "${R8}" --err [[.+\n]] ${B} -z -t 0.01 8)
vrek_case(bench ambiguous-option DRIVER --out "${R8}" --err [[.+\n]] ${B} --ver -t 0.01 8)
vrek_case(bench missing-argument DRIVER --out "^$" --err [[.+\n]] ${B} --speed)
vrek_case(bench dash-word-is-an-option DRIVER --out "^$" --err [[.+\n]] ${B} -8)
report_line(RMINUS8 -8)
vrek_case(bench dash-word-after-double-dash DRIVER --out "${RMINUS8}" ${B} -t 0.01 -- -8)
vrek_case(bench abbreviated-option DRIVER --out "${R8}" ${B} -t 0.01 --spe 8)

# The timer: a calibrated minimum is 1e-6 s times a power of two up to 2^20.
set(POW2 "(1e-06|2e-06|4e-06|8e-06|1\\.6e-05|3\\.2e-05|6\\.4e-05|0\\.000128|0\\.000256|0\\.000512|0\\.001024|0\\.002048|0\\.004096|0\\.008192|0\\.016384|0\\.032768|0\\.065536|0\\.131072|0\\.262144|0\\.524288|1\\.04858)")
# Calibration does not depend on the variant, and under load it can take
# a minute before it gives up at 1.04858 s: one program is enough.
vrek_case(bench time-min-calibrated VARIANTS double DRIVER --out "${POW2}\\n" ${B} --print-time-min)
vrek_case(bench time-min-requested DRIVER --out-text "0.5\n" ${B} --time-min 0.5 --print-time-min)
vrek_case(bench time-min-set-once VARIANTS double DRIVER --out "${POW2}\\n\\1\\n" ${B} --print-time-min --time-min 0.5 --print-time-min)
vrek_case(bench time-settings-before-first-run DRIVER
  --out "Problem: 8, [^\\n]*\\nTook 1 measurements for at least 300\\.00 ms each\\.\\n[^\\n]*\\nProblem: 16, [^\\n]*\\nTook 1 measurements for at least 300\\.00 ms each\\.\\n[^\\n]*\\n"
  ${B} -v -r 1 --time-min 0.3 --speed 8 --time-min 2 -r 5 --speed 16)

# Speed reports.
vrek_case(bench report-verbose DRIVER --out "${R8}" ${B} -t 0.01 8)
vrek_case(bench report-verbose-level-1 DRIVER --out "${R8}Took 8 measurements for at least 10\\.00 ms each\\.\\nTime: min @TIME@, max @TIME@, avg @TIME@, median @TIME@\\n"
  ${B} -v -t 0.01 8)
vrek_case(bench report-one-repeat DRIVER --out "${R8}Took 1 measurements for at least 10\\.00 ms each\\.\\nTime: min (@TIME@), max \\1, avg \\1, median \\1\\n"
  ${B} -v -t 0.01 -r 1 8)
vrek_case(bench report-time DRIVER --out [[\(@NUM@ @NUM@ @NUM@ @NUM@\)\n]] ${B} --report-time -t 0.01 8)
vrek_case(bench report-mflops DRIVER --out [[\(@NUM@ @NUM@ @NUM@ @NUM@\)\n]] ${B} --report-mflops -t 0.01 1024)
vrek_case(bench report-benchmark DRIVER --out [[@NUM@ @NUM@ @NUM@\n]] ${B} --report-benchmark -t 0.01 1024)
foreach(t inf nan)
  vrek_case(bench time-min-${t} DRIVER --rc 1 --out "^$"
    --err "bench: korrin2/bench-main:\\d+: assertion failed: std::isfinite\\(tmin_request\\)\\n"
    ${B} -t ${t} 8)
endforeach()
vrek_case(bench negative-repeat-count DRIVER --rc 1 --out "^$" --err "bench: korrin2/util:\\d+: assertion failed: p\\n"
  ${B} -r -1 -t 0.01 8)
vrek_case(bench report-benchmark-size-1 DRIVER --out [[0 @NUM@ @NUM@\n]] ${B} --report-benchmark -t 0.01 1)
# Leftover problems run after all options, so a later report option counts
# for them; a --speed run is measured where it stands.
vrek_case(bench report-order-leftovers DRIVER --out [[\(@NUM@ @NUM@ @NUM@ @NUM@\)\n\(@NUM@ @NUM@ @NUM@ @NUM@\)\n]]
  ${B} -t 0.01 8 --report-time 16)
vrek_case(bench report-order-speed DRIVER --out "${R8}" ${B} -t 0.01 --speed 8 --report-time)
report_line(R5 5)
vrek_case(bench verbose-takes-only-attached-argument DRIVER --out "${R5}${VERBOSE_TAIL}" ${B} -t 0.01 -v 5)
foreach(v --verbose=3 -v3 -v5)
  vrek_case(bench verbose${v} DRIVER
    --out "Planning 8\\.\\.\\.\\nusing plan_dft_1d\\nusing plan_dft_1d\\nplanner time: @NUM@ s\\n\\([^\\n]*\\)\\nflops: \\d+ add, \\d+ mul, \\d+ fma\\n${R8}${VERBOSE_TAIL}"
    ${B} ${v} -t 0.01 8)
endforeach()
vrek_case(bench verbose-planner-hook DRIVER --out "[\\s\\S]*\\n\\([^\\n]+\\):\\n +\\([\\s\\S]*\\ncost @NUM@  \\n\\n[\\s\\S]*${R8}${VERBOSE_TAIL}"
  ${B} --verbose=6 -t 0.01 8)

# Feasibility answers, flushed before a later failure.
vrek_case(bench can-do-yes DRIVER --out-text "#t\n#t\n#t\n" ${B} -d 8 --can-do ib8x8 -d 8*0)
vrek_case(bench can-do-real DRIVER --out-text "#t\n#t\n#t\n#t\n" ${B} -d r8 --can-do rib8x16 -d k1024 -d k8bx8)
vrek_case(bench can-do-no DRIVER --out-text "#f\n#f\n#f\n" ${B} -d 0 -d 8x-4 -d 8x0)
vrek_case(bench can-do-then-bad-text DRIVER --rc 1 --out-text "#t\n" --err "${ASSERT}isdigit\\(\\*s\\)\\n" ${B} -d 8 -d x8)
vrek_case(bench speed-needs-a-plan DRIVER --rc 1 --out "^$" --err "bench: korrin2/speed:\\d+: assertion failed: can_do\\(p\\)\\n"
  ${B} -t 0.01 --speed 8x-4)

# Malformed and hostile problem strings end in a harness assertion, never in
# a crash or a wrapped number.  These cases and the layout cases below carry
# the label "hostile", for runs of a sanitizer build (-DVREK_SANITIZE=ON,
# then ctest -L hostile), and so do the split layouts in place and the
# wisdom files that do not import, below.
set(bad_digits x8 @EMPTY@ 8: 8ex ib 8:2: @BYTE_FF@8)
foreach(text ${bad_digits})
  case_id(id "${text}")
  vrek_case(bench bad-text-${id} LABELS hostile DRIVER --rc 1 --out "^$" --err "${ASSERT}isdigit\\(\\*s\\)\\n" ${B} -d ${text})
endforeach()
vrek_case(bench bad-text-trailing LABELS hostile DRIVER --rc 1 --out "^$" --err "${ASSERT}!\\*s\\n" ${B} -d 8y)
vrek_case(bench bad-text-kind LABELS hostile DRIVER --rc 1 --out "^$" --err "${ASSERT}0\\n" ${B} -d k8e2)
vrek_case(bench bad-text-negative-kind LABELS hostile DRIVER --rc 1 --out "^$" --err "${ASSERT}0\\n" ${B} -d k8e-1)
foreach(text 99999999999 8:99999999999 65536x65536x65536 8e4294967297)
  case_id(id "${text}")
  vrek_case(bench huge-${id} LABELS hostile DRIVER --rc 1 --out "^$" --err "${ASSERT}[^\\n]+\\n" ${B} -d ${text})
endforeach()
vrek_case(bench extreme-strides LABELS hostile DRIVER --out "#[tf]\\n" ${B} -d 8:-2147483648x8:-1)
vrek_case(bench extreme-strides-many LABELS hostile DRIVER --out "#[tf]\\n" ${B} -d 8:-2147483648x8:-1*2:1)

# Speed runs over every layout form, in one process: the measured plans
# stay inside the arrays the harness allocated.
set(speed_layouts 8x8x8x8 8v4 8x8*3 8*4x2 t8x8 8:2 8:-1 i8:1:2 i8:2:-1 ib8x8 d8 1 8*0 it8x4
    /8 /b8 /i8x8 /8:-1 /8:2 /i8:-1)
set(TIME_LINE "\\(@NUM@ @NUM@ @NUM@ @NUM@\\)\\n")
list(LENGTH speed_layouts count)
vrek_case(bench speed-layouts LABELS hostile DRIVER --out "(${TIME_LINE}){${count}}" ${B} -t 0.001 -r 2 --report-time ${speed_layouts})

# The planning entry follows the problem's shape.
set(entry_cases
  8=plan_dft_1d 8x8=plan_dft_2d 8x8x8=plan_dft_3d 8x8x8x8=plan_dft
  8*4=plan_many_dft 8v4=plan_many_dft 8x8*3=plan_many_dft
  8*4x2=plan_guru_dft t8x8=plan_guru_dft 8:2=plan_guru_dft
  r8=plan_dft_r2c_1d ri8x16=plan_dft_r2c_2d r8x8x8=plan_dft_r2c_3d r8x8x8x8=plan_dft_r2c
  r8*4=plan_many_dft_r2c ri8*4=plan_many_dft_r2c r8:2=plan_guru_dft_r2c
  rb8=plan_dft_c2r_1d rib8x16=plan_dft_c2r_2d rb8x8x8=plan_dft_c2r_3d rb8x8x8x8=plan_dft_c2r
  rb8*4=plan_many_dft_c2r rb8:2=plan_guru_dft_c2r
  k8=plan_r2r_1d k8e10x4o11=plan_r2r_2d k8x8hx8=plan_r2r_3d k8x8x8x8=plan_r2r
  k8*3=plan_many_r2r k8:2=plan_guru_r2r
  /8=plan_guru_split_dft /b8=plan_guru_split_dft /i8x8=plan_guru_split_dft
  /r8=plan_guru_split_dft_r2c /rb8=plan_guru_split_dft_c2r /k8=plan_r2r_1d)
foreach(c ${entry_cases})
  vrek_case_split("${c}" "=" text entry)
  case_id(id "${text}")
  vrek_case(bench entry-${id} DRIVER --out "Planning [^\\n]*\\nusing ${entry}\\n#[tf]\\n" ${B} -v3 -d ${text})
endforeach()

# Split sides in place keep their imaginary parts past the union of both
# sides' indices: verification passes, or the library refuses the problem.
set(VERIFY_LINE "@NUM@ @NUM@ @NUM@\\n")
foreach(text /i8:1:2 /ri8:-1 /ri8x16 /rib8x16)
  case_id(id "${text}")
  vrek_case(bench verify-split-in-place-${id} LABELS hostile DRIVER --rc "0|1"
    --out "(${VERIFY_LINE})?" --err "(bench: korrin2/verify:\\d+: assertion failed: can_do\\(p\\)\\n)?"
    ${B} -v --verify ${text})
endforeach()


# User options.
vrek_case(bench user-options-unknown DRIVER --out "${R8}"
  --err "unknown user option: foo\\.  Ignoring\\.\\nunknown user option: flag=\\.  Ignoring\\.\\nunknown user option: patient \\.  Ignoring\\.\\n"
  ${B} -o foo -o flag= -o "patient " -t 0.01 8)
vrek_case(bench user-options-known DRIVER --out "${R8}"
  ${B} -o patient -o exhaustive -o estimate -o unaligned -o nosimd -o flag=4096 -o "flag= 5x" -o amnesia -t 0.01 8)
vrek_case(bench user-option-threads DRIVER --out "NTHREADS = 4\\n[\\s\\S]*"
  ${B} -o nthreads=4 -v2 -t 0.01 4096)
vrek_case(bench user-option-one-thread DRIVER --out "planner time[\\s\\S]*" ${B} -o nthreads=1 -v2 -t 0.01 4096)

# The wisdom file: read before the first plan once the option is on,
# written back at the end of the run.
set(WISDOM_FILE "\\(vrek-3\\.0\\.1 @WISDOM@\\n(  \\(\\w+ \\d+ #x[0-9a-f]+ #x[0-9a-f]{8} #x[0-9a-f]{8} #x[0-9a-f]{8} #x[0-9a-f]{8}\\)\\n)*  \\)\\n")
vrek_case(bench wisdom-written DRIVER --out "${R8}" --expect-file wis.dat "${WISDOM_FILE}" ${B} -o wisdom -t 0.01 8)
# The planner flags stored with each record follow the user options.
vrek_case(bench wisdom-flags-default DRIVER --out "${R8}" --expect-file wis.dat "[\\s\\S]* #xc3d7 [\\s\\S]*"
  ${B} -o wisdom -t 0.01 8)
vrek_case(bench wisdom-flags-patient DRIVER --out "${R8}" --expect-file wis.dat "[\\s\\S]* #xc050 [\\s\\S]*"
  ${B} -o patient -o wisdom -t 0.01 8)
vrek_case(bench wisdom-flags-exhaustive DRIVER --out "${R8}" --expect-file wis.dat "[\\s\\S]* #xc040 [\\s\\S]*"
  ${B} -o exhaustive -o wisdom -t 0.01 8)
vrek_case(bench wisdom-flags-estimate DRIVER --out-text "#t\n"
  --expect-file wis.dat "\\(vrek-3\\.0\\.1 @WISDOM@\\n(  \\(\\w+ \\d+ #x[df][0-9a-f]{3} [^\\n]*\\)\\n)+  \\)\\n"
  ${B} -o estimate -o wisdom -d 8)
vrek_case(bench wisdom-verbose DRIVER --out "READ WISDOM \\(@NUM@ seconds\\): \\n[\\s\\S]*write wisdom took @NUM@ seconds\\n"
  --file "wis.dat=(vrek-3.0.1 @WISDOM@\n  )\n" ${B} -o wisdom -v2 -t 0.01 8)
vrek_case(bench wisdom-verbose-text DRIVER --out "Planning 8\\.\\.\\.\\nREAD WISDOM \\(@NUM@ seconds\\): \\(vrek-3\\.0\\.1 @WISDOM@\\n  \\)\\n\\nusing plan_dft_1d\\n[\\s\\S]*"
  --file "wis.dat=(vrek-3.0.1 @WISDOM@\n  )\n" ${B} -o wisdom -v4 -t 0.01 8)
vrek_case(bench wisdom-not-read-without-planning DRIVER --no-file wis.dat ${B} -o wisdom)
vrek_case(bench wisdom-option-after-speed DRIVER --out "${R8}" --no-file wis.dat ${B} -t 0.01 --speed 8 -o wisdom)
vrek_case(bench wisdom-option-before-leftovers DRIVER --out "${R8}" --expect-file wis.dat "${WISDOM_FILE}" ${B} -t 0.01 8 -o wisdom)
vrek_case(bench wisdom-garbage DRIVER --out "${R8}" --err "bench: ERROR reading wisdom\\n" --file wis.dat=garbage
  --expect-file wis.dat "${WISDOM_FILE}" ${B} -o wisdom -t 0.01 8)
# A file that does not import is reported and replaced at the end.
foreach(c "truncated=(vrek-3.0.1 @WISDOM@\n  (@PREFIX@_codelet_n1_8 0 #xc3d7"
          "other-precision=(vrek-3.0.1 @OTHER_WISDOM@\n  )\n"
          "unknown-solver=(vrek-3.0.1 @WISDOM@\n  (@PREFIX@_no_such_solver 0 #xc3d7 #x1 #x2 #x3 #x4)\n  )\n")
  vrek_case_split("${c}" "=" id text)
  vrek_case(bench wisdom-bad-${id} LABELS hostile DRIVER --out "${R8}" --err "bench: ERROR reading wisdom\n" --file "wis.dat=${text}"
    --expect-file wis.dat "${WISDOM_FILE}" ${B} -o wisdom -t 0.01 8)
endforeach()
vrek_case(bench wisdom-respaced DRIVER --out "${R8}"
  --file "wis.dat=(vrek-3.0.1\t@WISDOM@\n\n (@PREFIX@_codelet_n1_8\t0 #xC3D7 #xD3208CA4 #xaed93fc4\n #x51865e3e #xefec3205)\r\n  )\n"
  ${B} -o wisdom -t 0.01 8)
vrek_case(bench wisdom-no-temporary-left DRIVER --out "${R8}" --file wis.dat=garbage --err "bench: ERROR reading wisdom\\n"
  --listing "wis\\.dat\\n" ${B} -o wisdom -t 0.01 8)
vrek_case(bench wisdom-read-only-directory DRIVER --read-only --out "${R8}" ${B} -o wisdom -t 0.01 8)

