# Black-box cases of the planner kernel seen through bench: signature words
# and planner flags in wis.dat, canonical problems, the memo, determinism of
# estimate planning, the wisdom text and its all-or-nothing import, the
# allocator's failure message.  Rows of vrek_case (cases.cmake): each case
# is a script of calls to the functions of run_case.cmake, run in a fresh
# directory, with the program's signature words for i8 and 8 in W_I8 and
# W_8 (W_UI8 and W_U8 with misaligned planning) and the misalignment of its
# arrays in UNALIGNED_AL.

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
  vrek_case(kernel signature-${id} SCRIPT "${KBB_WITH}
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
  vrek_case(kernel flags-${id} SCRIPT "${KBB_WITH}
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
  vrek_case(kernel problem-print-${id} SCRIPT "
bench(ARGS ${opts} -v6 -o estimate -t 0.01 -r 1 --speed ${problem} OUT \"([^\\n]*\\n)*${re}:\\n(.|\\n)*\")
")
endforeach()

# ---- canonical forms: layouts that describe one transform plan and store
# the same records.
foreach(c "4*8;4*2x4" "8;8x1" "i8;i8x1")
  list(GET c 0 a)
  list(GET c 1 b)
  string(MAKE_C_IDENTIFIER "${a}-${b}" id)
  vrek_case(kernel canonical-${id} SCRIPT "
bench(DIR a ARGS -o estimate -o wisdom -d ${a} OUT \"#t\\n\")
bench(DIR b ARGS -o estimate -o wisdom -d ${b} OUT \"#t\\n\")
same_bytes(a/wis.dat b/wis.dat)
")
endforeach()

# ---- estimate planning is deterministic: two fresh runs store the same
# bytes and print the same plan, a well-formed tree.
vrek_case(kernel estimate-deterministic SCRIPT [=[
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
vrek_case(kernel memo-reuse SCRIPT [=[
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
vrek_case(kernel thread-count SCRIPT [=[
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
vrek_case(kernel allocation-failure SCRIPT [=[
bench(LIMIT_VM 400000 ARGS --can-do 67108864 RC 1 OUT ""
      ERR "vrek: kernel/alloc:384: assertion failed: p\n")
]=])
endif()

# ---- the wisdom text: the header with this build's word, one record a
# line, the closing line; flags always have VALID and KEEP.  Importing it
# again keeps the same record set.
vrek_case(kernel wisdom-text SCRIPT [=[
bench(ARGS -o estimate -o wisdom -d 64 OUT "#t\n")
expect_file(wis.dat "\\(vrek-3\\.0\\.1 ${WISDOM}\n(  \\(${PREFIX}_[A-Za-z0-9_]+ [0-9]+ #x[c-f][0-9a-f][0-9a-f][0-9a-f] #x[0-9a-f]+ #x[0-9a-f]+ #x[0-9a-f]+ #x[0-9a-f]+\\)\n)+  \\)\n")
copy_file(wis.dat first)
bench(ARGS -o estimate -o wisdom -d 64 OUT "#t\n")
same_records(wis.dat first)
]=])

# ---- only what the plan uses is kept: one record for each node of the
# plan tree, none for candidates that lost; a refused problem stores none.
vrek_case(kernel wisdom-keeps-the-plan SCRIPT [=[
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
vrek_case(kernel wisdom-nothing-planned SCRIPT [=[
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
  vrek_case_split("${c}" "|" id body)
  vrek_case(kernel wisdom-import-${id} SCRIPT "${KBB_EDIT}${body}\n")
endforeach()

# ---- a vector build's file planned without vector kernels names only
# kernels the scalar build has, so it imports there.
vrek_case(kernel wisdom-from-@TWIN@ VARIANTS double single TWIN SCRIPT [=[
bench(BENCH_PROGRAM ${TWIN_BENCH} ARGS -o nosimd -o estimate -o wisdom -d 32 OUT "#t\n")
copy_file(wis.dat vector)
bench(ARGS -o estimate -o wisdom -d 32 OUT "#t\n")
has_records(wis.dat vector)
]=])
