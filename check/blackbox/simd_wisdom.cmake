# Wisdom across builds: a vector build's wisdom read by the scalar build of
# its precision (its twin, TWIN_BENCH in the script), refused exactly when it names a vector
# kernel, which the scalar build does not register; with vector kernels in
# it and without (nosimd).  Rows of vrek_case (cases.cmake).

# cross(NAMES ARGS...): the vector program writes wis.dat with these
# arguments; NAMES: whether that file must name vector kernels.
set(vrek_cross [=[
function(cross names)
  string(JOIN " " args ${ARGN})
  bench(ARGS ${ARGN})
  read_text(wisdom wis.dat)
  set(found 0)
  if(wisdom MATCHES "_codelet_[a-z0-9]+[fb]v_[0-9]+ ")
    set(found 1)
  endif()
  if(NOT found EQUAL names)
    fail("the wisdom written by ${BENCH} ${args} names vector kernels: ${found}, expected ${names}\n${wisdom}")
  endif()
  set(err "")
  if(names)
    set(err "bench: ERROR reading wisdom\n")
  endif()
  bench(BENCH_PROGRAM "${TWIN_BENCH}" ARGS -o wisdom -t 0.01 16 ERR "${err}")
endfunction()
]=])

foreach(row "vector-names-refused|1 -o wisdom -t 0.01 64 b64 16"
            "scalar-names-read|0 -o nosimd -o wisdom -t 0.01 64 b64 16")
  vrek_case_split("${row}" "|" name call)
  vrek_case(wisdom to-@TWIN@-${name} VARIANTS double-sse2 single-sse TWIN SCRIPT "${vrek_cross}cross(${call})\n")
endforeach()
