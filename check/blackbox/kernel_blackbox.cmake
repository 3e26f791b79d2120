# Black-box cases of the planner kernel seen through bench: signature words
# and planner flags in wis.dat, canonical problems, the memo, determinism of
# estimate planning, the wisdom text and its all-or-nothing import, the
# allocator's failure message.  Every case runs in a fresh directory through
# kernel_blackbox_run.cmake; the case scripts below call its functions.
# Included from check/CMakeLists.txt.

set(KBB_DRIVER ${CMAKE_CURRENT_LIST_DIR}/kernel_blackbox_run.cmake)
set(KBB_DIR ${CMAKE_CURRENT_BINARY_DIR}/kernel-blackbox)

# Signature words of the forward size-8 problem in place (i8) and out of
# place (8), with 16-byte aligned arrays and with misaligned planning.  The
# scalar builds have no misalignment marks, so their words do not change.
set(KBB_D_I8   "#x7f89c2f6 #xb94616e4 #x37635b28 #xbfa301ac")
set(KBB_D_8    "#x8b65b012 #x02ccdae7 #xb425670e #x24c69282")
set(KBB_D2_I8  "#xb3f91069 #x23ac1dbe #xb5d70386 #x2c77fa88")
set(KBB_D2_8   "#xd3208ca4 #xaed93fc4 #x51865e3e #xefec3205")
set(KBB_S_I8   "#x847d5ddf #xd85cc19b #xe32ce50c #xe8839398")
set(KBB_S_8    "#x38573ae0 #x18183cf0 #x95912a72 #x18d1a949")
set(KBB_S1_I8  "#x38e65e59 #x5b876379 #x132330fe #xf8c34e80")
set(KBB_S1_8   "#x2bb7ae5a #x1c7f9f39 #x33a5caaa #x548fa5e9")
set(KBB_D2_UI8 "#xf2968f71 #xfd822acc #x078b15e8 #x4fbd75e4")
set(KBB_D2_U8  "#xc34303e0 #xb2bb73ad #xaa322628 #x3d578062")
set(KBB_S1_UI8 "#xace51c54 #x504884de #xdb041784 #x0b31260a")
set(KBB_S1_U8  "#x27cfcefe #xda2fbf23 #xa8e3a4d1 #xbd89c588")

# kbb_case(NAME SCRIPT [VARIANTS v...]): the script runs against each
# variant's program (default: every built variant).
function(kbb_case name script)
  cmake_parse_arguments(K "" "" "VARIANTS" ${ARGN})
  if(NOT K_VARIANTS)
    set(K_VARIANTS ${VREK_VARIANTS})
  endif()
  set(file ${KBB_DIR}/${name}.cmake)
  file(GENERATE OUTPUT ${file} CONTENT "${script}")
  foreach(v ${K_VARIANTS})
    if(NOT TARGET bench-${v})
      continue()
    endif()
    if(v STREQUAL "double-sse2")
      set(k D2)
      set(u U)
    elseif(v STREQUAL "single-sse")
      set(k S1)
      set(u U)
    elseif(v STREQUAL "single")
      set(k S)
      set(u "")
    else()
      set(k D)
      set(u "")
    endif()
    if(v MATCHES "^single")
      set(prefix vrekf)
    else()
      set(prefix vrek)
    endif()
    # The misaligned arrays start 3 bytes past a boundary; the imaginary
    # parts one real further.
    if(u)
      set(al 3)
    else()
      set(al 0)
    endif()
    add_test(NAME kernel-${v}-${name}
             COMMAND ${CMAKE_COMMAND} -DBENCH=$<TARGET_FILE:bench-${v}> -DCASE=${file}
                     -DWORKDIR=${KBB_DIR}/work/${v}-${name} -DVARIANT=${v}
                     -DPREFIX=${prefix} -DWISDOM=${prefix}_wisdom -DUNALIGNED_AL=${al}
                     "-DW_I8=${KBB_${k}_I8}" "-DW_8=${KBB_${k}_8}"
                     "-DW_UI8=${KBB_${k}_${u}I8}" "-DW_U8=${KBB_${k}_${u}8}"
                     -P ${KBB_DRIVER})
  endforeach()
endfunction()

# The header, any records, then the closing line, with the given record
# among them.
set(KBB_WITH [=[
function(with_record var record)
  set(${var} "\\(vrek-3\\.0\\.1 ${WISDOM}\n(  \\([^\n]*\\)\n)*  \\(${PREFIX}_[A-Za-z0-9_]+ [0-9]+ ${record}\\)\n(  \\([^\n]*\\)\n)*  \\)\n" PARENT_SCOPE)
endfunction()
]=])

# ---- signatures: the real size, problem flags, thread count and the dft
# hash stream, with alignments, give these words in every build.
foreach(c "i8;W_I8;" "8;W_8;" "i8;W_UI8;-o;unaligned" "8;W_U8;-o;unaligned")
  list(POP_FRONT c problem words)
  string(REPLACE ";" " " opts "${c}")
  if(opts)
    set(id unaligned-${problem})
  else()
    set(id ${problem})
  endif()
  kbb_case(signature-${id} "${KBB_WITH}
bench(ARGS ${opts} -o estimate -o wisdom -d ${problem} OUT \"#t\\n\")
with_record(re \"#xd3f7 \${${words}}\")
expect_file(wis.dat \"\${re}\")
")
endforeach()

# ---- the planner flags stored with the top-level record follow the mode
# (the signature does not).
foreach(c "default;#xc3d7" "patient;#xc050;-o;patient" "exhaustive;#xc040;-o;exhaustive")
  list(POP_FRONT c id flags)
  string(REPLACE ";" " " opts "${c}")
  kbb_case(flags-${id} "${KBB_WITH}
bench(ARGS ${opts} -o wisdom -t 0.01 -r 1 8 OUT \"Problem: 8, [^\\n]*\\n\")
with_record(re \"${flags} \${W_8}\")
expect_file(wis.dat \"\${re}\")
")
endforeach()

# ---- the problem as the planner hook prints it: in-place flag, the
# alignments of both sides, the imaginary offsets, sizes and loops.
foreach(c "i8;(dft 1 0 0 1 1 ((8 2 2)) ())"
          "8;(dft 0 0 0 1 1 ((8 2 2)) ())"
          "8*0;(dft 0 0 0 1 1 ((8 2 2)) rank-minfty)"
          "4*8;(dft 0 0 0 1 1 ((4 2 2)) ((8 8 8)))"
          "8*4;(dft 0 0 0 1 1 ((8 2 2)) ((4 16 16)))"
          "8x1;(dft 0 0 0 1 1 ((8 2 2)) ())"
          "8:2;(dft 0 0 0 1 1 ((8 4 4)) ())"
          "8;(dft 0 @AL@ @AL@ 1 1 ((8 2 2)) ());-o;unaligned")
  list(POP_FRONT c problem line)
  string(REPLACE ";" " " opts "${c}")
  string(REGEX REPLACE "([().*+])" "\\\\\\\\\\1" re "${line}")
  string(REPLACE "@AL@" "\${UNALIGNED_AL}" re "${re}")
  string(MAKE_C_IDENTIFIER "${opts}${problem}" id)
  kbb_case(problem-print-${id} "
bench(ARGS ${opts} -v6 -o estimate -t 0.01 -r 1 --speed ${problem} OUT \"([^\\n]*\\n)*${re}:\\n(.|\\n)*\")
")
endforeach()

# ---- canonical forms: layouts that describe one transform plan and store
# the same records.
foreach(c "4*8;4*2x4" "8;8x1" "i8;i8x1")
  list(GET c 0 a)
  list(GET c 1 b)
  string(MAKE_C_IDENTIFIER "${a}-${b}" id)
  kbb_case(canonical-${id} "
bench(DIR a ARGS -o estimate -o wisdom -d ${a} OUT \"#t\\n\")
bench(DIR b ARGS -o estimate -o wisdom -d ${b} OUT \"#t\\n\")
same_bytes(a/wis.dat b/wis.dat)
")
endforeach()

# ---- estimate planning is deterministic: two fresh runs store the same
# bytes and print the same plan, a well-formed tree.
kbb_case(estimate-deterministic [=[
foreach(d a b)
  bench(DIR ${d} ARGS -o estimate -o wisdom -v2 -t 0.01 -r 1 --speed 1024 OUT_VAR out)
  string(REGEX REPLACE "^planner time: [^\n]* s\n" "" out "${out}")
  string(REGEX REPLACE "\nflops: .*" "\n" plan_${d} "${out}")
endforeach()
same_bytes(a/wis.dat b/wis.dat)
if(NOT plan_a STREQUAL plan_b)
  fail("plans differ\n${plan_a}---\n${plan_b}")
endif()
if(NOT plan_a MATCHES "^\\(dft-[^\n]*\n(  (  )*[^ \n][^\n]*\n)*$" OR plan_a MATCHES "\\(null\\)")
  fail("not a plan tree:\n${plan_a}")
endif()
string(REGEX REPLACE "[^(]" "" open "${plan_a}")
string(REGEX REPLACE "[^)]" "" close "${plan_a}")
string(LENGTH "${open}" no)
string(LENGTH "${close}" nc)
if(NOT no EQUAL nc)
  fail("unbalanced plan:\n${plan_a}")
endif()
]=])

# ---- the memo: a second run with the first run's wisdom costs no
# candidate, so the planner hook prints far fewer costs; every cost is a
# finite number >= 0.
kbb_case(memo-reuse [=[
foreach(run 1 2)
  bench(ARGS -v6 -o wisdom -t 0.01 -r 1 --speed 256 OUT_VAR out)
  count_matches(n${run} "${out}" "^cost")
  count_matches(bad "${out}" "^cost (-|nan|inf|[^0-9])")
  if(NOT bad EQUAL 0)
    fail("bad costs in\n${out}")
  endif()
endforeach()
if(n1 EQUAL 0 OR NOT n2 LESS n1)
  fail("costs printed: ${n1} without wisdom, ${n2} with it")
endif()
]=])

# ---- the thread count is part of the signature; wisdom of one count
# imports into a run with another, and the new file keeps it.
kbb_case(thread-count [=[
bench(DIR one ARGS -o estimate -o wisdom -d 8 OUT "#t\n")
bench(DIR two ARGS -o nthreads=2 -o estimate -o wisdom -d 8 OUT "#t\n")
no_line(two/wis.dat "${W_8}")
copy_file(one/wis.dat both/wis.dat)
bench(DIR both ARGS -o nthreads=2 -o estimate -o wisdom -d 8 OUT "#t\n")
has_records(both/wis.dat one/wis.dat)
has_records(both/wis.dat two/wis.dat)
]=])

# ---- the allocator's failure ends the program with its own message.  (The
# sanitizers need more address space than the limit leaves.)
if(NOT VREK_SANITIZE AND NOT VREK_SANITIZE_THREAD)
kbb_case(allocation-failure [=[
bench(LIMIT_VM 400000 ARGS --can-do 67108864 RC 1 OUT ""
      ERR "vrek: kernel/alloc:384: assertion failed: p\n")
]=])
endif()

# ---- the wisdom text: the header with this build's word, one record a
# line, the closing line; flags always have VALID and KEEP.  Importing it
# again keeps the same record set.
kbb_case(wisdom-text [=[
bench(ARGS -o estimate -o wisdom -d 64 OUT "#t\n")
expect_file(wis.dat "\\(vrek-3\\.0\\.1 ${WISDOM}\n(  \\(${PREFIX}_[A-Za-z0-9_]+ [0-9]+ #x[c-f][0-9a-f][0-9a-f][0-9a-f] #x[0-9a-f]+ #x[0-9a-f]+ #x[0-9a-f]+ #x[0-9a-f]+\\)\n)+  \\)\n")
copy_file(wis.dat first)
bench(ARGS -o estimate -o wisdom -d 64 OUT "#t\n")
same_records(wis.dat first)
]=])

# ---- only what the plan uses is kept: one record for each node of the
# plan tree, none for candidates that lost; a refused problem stores none.
kbb_case(wisdom-keeps-the-plan [=[
bench(ARGS -o estimate -o wisdom -v2 -t 0.01 -r 1 --speed 4096 OUT_VAR out)
string(REGEX REPLACE "^planner time: [^\n]* s\n" "" plan "${out}")
string(REGEX REPLACE "\nflops: .*" "\n" plan "${plan}")
count_matches(nodes "${plan}" "^ *\\(")
read_text(text wis.dat)
count_matches(records "${text}" "^  \\(")
if(nodes LESS 2 OR NOT nodes EQUAL records)
  fail("${nodes} plan nodes, ${records} records\n${plan}---\n${text}")
endif()
]=])
kbb_case(wisdom-nothing-planned [=[
bench(ARGS -o wisdom -d 8x-4 OUT "#f\n")
expect_file(wis.dat "\\(vrek-3\\.0\\.1 ${WISDOM}\n  \\)\n")
]=])

# Texts made from the file of a run of 32, read by a run of 16: a text that
# imports leaves its records in the new file; a refused one leaves none of
# them, even records read before the fault.
set(KBB_EDIT [=[
bench(DIR fresh ARGS -o estimate -o wisdom -d 32 OUT "#t\n")
bench(DIR fresh16 ARGS -o estimate -o wisdom -d 16 OUT "#t\n")
read_text(base fresh/wis.dat)
function(edited_run text err kept)
  write_file(wis.dat "${text}")
  bench(ARGS -o estimate -o wisdom -d 16 OUT "#t\n" ERR "${err}")
  if(kept)
    has_records(wis.dat fresh/wis.dat)
    has_records(wis.dat fresh16/wis.dat)
  else()
    same_records(wis.dat fresh16/wis.dat)
  endif()
endfunction()
string(REGEX REPLACE "\n  \\)\n$" "\n" open_text "${base}")
set(ERROR "bench: ERROR reading wisdom\n")
]=])
foreach(c [=[upper-case-digits|string(REGEX MATCHALL "#x[0-9a-f]+" words "${base}")
set(t "${base}")
foreach(w ${words})
  string(TOUPPER "${w}" u)
  string(REPLACE "X" "x" u "${u}")
  string(REPLACE "${w}" "${u}" t "${t}")
endforeach()
edited_run("${t}" "" 1)]=]
          [=[fields-over-lines|string(REPLACE " #x" "\n    #x" t "${base}")
edited_run("${t}" "" 1)]=]
          [=[crlf-lines|string(REPLACE "\n" "\r\n" t "${base}")
edited_run("${t}" "" 1)]=]
          [=[header-and-closing-only|edited_run("(vrek-3.0.1 ${WISDOM}\n  )\n" "" 0)]=]
          [=[empty|edited_run("" "${ERROR}" 0)]=]
          [=[truncated|edited_run("${open_text}" "${ERROR}" 0)]=]
          [=[unknown-solver-rolls-back|edited_run("${open_text}  (${PREFIX}_no_such_solver 0 #xc3d7 #x0 #x0 #x0 #x0)\n  )\n" "${ERROR}" 0)]=]
          [=[id-beyond-range|string(REGEX REPLACE "(\n  \\([A-Za-z0-9_]+ )[0-9]+" "\\19999" t "${base}")
edited_run("${t}" "${ERROR}" 0)]=]
          [=[thirty-digit-id|string(REGEX REPLACE "(\n  \\([A-Za-z0-9_]+ )[0-9]+" "\\1123456789012345678901234567890" t "${base}")
edited_run("${t}" "${ERROR}" 0)]=]
          [=[long-name|string(REPEAT "a" 5000 name)
edited_run("${open_text}  (${name} 0 #xc3d7 #x0 #x0 #x0 #x0)\n  )\n" "${ERROR}" 0)]=]
          [=[garbage|string(RANDOM LENGTH 4096 ALPHABET "()#x 0123456789abcdefvrek_-.\n\t" RANDOM_SEED 7 junk)
edited_run("(vrek-3.0.1 ${WISDOM}\n  (${junk}" "${ERROR}" 0)]=]
          [=[flag-digits-past-32-bits|string(REGEX REPLACE "#x([0-9a-f]+) " "#x1ffffffff\\1 " t "${base}")
edited_run("${t}" "" 1)]=])
  string(FIND "${c}" "|" at)
  string(SUBSTRING "${c}" 0 ${at} id)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${c}" ${at} -1 body)
  kbb_case(wisdom-import-${id} "${KBB_EDIT}${body}\n")
endforeach()

# ---- a vector build's file planned without vector kernels names only
# kernels the scalar build has, so it imports there.
foreach(pair "double-sse2;double" "single-sse;single")
  list(GET pair 0 from)
  list(GET pair 1 to)
  if(TARGET bench-${from} AND TARGET bench-${to} AND to IN_LIST VREK_VARIANTS)
    kbb_case(wisdom-from-${from} "
bench(BENCH_PROGRAM $<TARGET_FILE:bench-${from}> ARGS -o nosimd -o estimate -o wisdom -d 32 OUT \"#t\\n\")
copy_file(wis.dat vector)
bench(ARGS -o estimate -o wisdom -d 32 OUT \"#t\\n\")
has_records(wis.dat vector)
" VARIANTS ${to})
  endif()
endforeach()
