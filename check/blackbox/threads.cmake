# Black-box cases of threaded planning in every program: with a thread count
# above one the threaded solvers appear in the plans of a full search, and
# every plan costed and returned verifies on the spot (paranoid); with one
# thread no threaded solver appears.  Included from check/CMakeLists.txt.

set(VREK_THREADS_DRIVER ${CMAKE_CURRENT_LIST_DIR}/threads_run.cmake)

# vrek_threads_test(VARIANT NAME ARGS arg... [WANT text...] [NONE text...])
function(vrek_threads_test variant name)
  cmake_parse_arguments(T "" "" "ARGS;WANT;NONE" ${ARGN})
  string(REPLACE ";" "," args "${T_ARGS}")
  string(REPLACE ";" "," want "${T_WANT}")
  string(REPLACE ";" "," none "${T_NONE}")
  add_test(NAME threads-${variant}-${name}
           COMMAND ${CMAKE_COMMAND} -DBENCH=$<TARGET_FILE:bench-${variant}> "-DARGS=${args}"
                   "-DWANT=${want}" "-DNONE=${none}"
                   -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}/threads-work/${variant}-${name}
                   -P ${VREK_THREADS_DRIVER})
endfunction()

# Every plan of a search without pruning, timing or restrictions
# (flag=8328: exhaustive, estimated costs, large generic steps allowed),
# verified and printed as it is made.
set(vrek_cover --user-option=flag=8328 --user-option=paranoid --verbose=6)
set(vrek_threaded_names dft-dit-thr- rdft-dit-thr- rdft-dif-thr- -thr-vrank>=1-)

# The full searches verify every candidate, so their cost grows fast with
# the size: the larger transforms are searched in one program, the others
# search smaller transforms that still hold every threaded step, and so do
# the sanitizer builds, which slow each verification tenfold or more.
function(vrek_cover_sizes variant)
  if(VREK_SANITIZE OR VREK_SANITIZE_THREAD)
    set(ct 32 PARENT_SCOPE)
    set(row 16 PARENT_SCOPE)
    set(real 64 PARENT_SCOPE)
  elseif(NOT variant STREQUAL "double-sse2")
    set(ct 64 PARENT_SCOPE)
    set(row 16 PARENT_SCOPE)
    set(real 256 PARENT_SCOPE)
  else()
    set(ct 256 PARENT_SCOPE)
    set(row 64 PARENT_SCOPE)
    set(real 1024 PARENT_SCOPE)
  endif()
endfunction()

foreach(v ${VREK_VARIANTS})
  if(NOT TARGET bench-${v})
    continue()
  endif()
  vrek_cover_sizes(${v})
  vrek_threads_test(${v} cover-ct ARGS ${vrek_cover} -o nthreads=4 --verify ${ct} WANT "(dft-dit-thr-")
  # Ten vectors over four threads: blocks of 3, 3, 3 and 1.
  vrek_threads_test(${v} cover-loop ARGS ${vrek_cover} -o nthreads=4 --verify ${row}*10
                    WANT "(dft-thr-vrank>=1-x4/1")
  # Three vectors over eight threads: each block planned for three threads.
  vrek_threads_test(${v} cover-loop-nested ARGS ${vrek_cover} -o nthreads=8 --verify ${row}*3
                    WANT "(dft-thr-vrank>=1-x3/1" "(dft-dit-thr-")
  # The loops of real data and of real input.
  vrek_threads_test(${v} cover-loop-real ARGS ${vrek_cover} -o nthreads=4 --verify k${row}*10
                    WANT "(rdft-thr-vrank>=1-x4/1")
  vrek_threads_test(${v} cover-loop-real-input ARGS ${vrek_cover} -o nthreads=4 --verify r${row}*10
                    WANT "(rdft2-thr-vrank>=1-x4/1")
  vrek_threads_test(${v} cover-one-thread ARGS ${vrek_cover} -o nthreads=1 --verify ${ct} --verify ${row}*10
                    --verify k${row}*10 --verify r${row}*10 --verify k${real} --verify dk${real}b
                    NONE ${vrek_threaded_names})
  # The halfcomplex steps, forward and backward (destroying the input).
  vrek_threads_test(${v} cover-ct-real ARGS ${vrek_cover} -o nthreads=4 --verify k${real}
                    WANT "(rdft-dit-thr-")
  vrek_threads_test(${v} cover-ct-real-backward ARGS ${vrek_cover} -o nthreads=4 --verify dk${real}b
                    WANT "(rdft-dif-thr-")
  # The default search: which plan wins depends on timing.
  vrek_threads_test(${v} default ARGS -o nthreads=4 -v2 --verify 4096)
  vrek_threads_test(${v} paranoid-loop ARGS -o nthreads=4 -o paranoid -v1 --verify 64*100)
  # Far more threads than blocks, up to the largest count the option takes.
  vrek_threads_test(${v} largest-count ARGS -o nthreads=2147483647 --verify 64*100 --verify 4096)
endforeach()
