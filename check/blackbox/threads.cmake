# Black-box cases of threaded planning in every program: with a thread count
# above one the threaded solvers appear in the plans of a full search, and
# every plan costed and returned verifies on the spot (paranoid); with one
# thread no threaded solver appears.  Rows of vrek_case (cases.cmake); the
# sizes @CT@, @ROW@ and @REAL@ of the full searches follow the program and
# the sanitizers.

# Every plan of a search without pruning, timing or restrictions
# (flag=8328: exhaustive, estimated costs, large generic steps allowed),
# verified and printed as it is made.
set(vrek_cover --user-option=flag=8328 --user-option=paranoid --verbose=6)
set(vrek_threaded_names dft-dit-thr- rdft-dit-thr- rdft-dif-thr- -thr-vrank>=1-)

vrek_case(threads cover-ct ARGS ${vrek_cover} -o nthreads=4 --verify @CT@ OUT_CONTAINS "(dft-dit-thr-")
# Ten vectors over four threads: blocks of 3, 3, 3 and 1.
vrek_case(threads cover-loop ARGS ${vrek_cover} -o nthreads=4 --verify @ROW@*10
          OUT_CONTAINS "(dft-thr-vrank>=1-x4/1")
# Three vectors over eight threads: each block planned for three threads.
vrek_case(threads cover-loop-nested ARGS ${vrek_cover} -o nthreads=8 --verify @ROW@*3
          OUT_CONTAINS "(dft-thr-vrank>=1-x3/1" "(dft-dit-thr-")
# The loops of real data and of real input.
vrek_case(threads cover-loop-real ARGS ${vrek_cover} -o nthreads=4 --verify k@ROW@*10
          OUT_CONTAINS "(rdft-thr-vrank>=1-x4/1")
vrek_case(threads cover-loop-real-input ARGS ${vrek_cover} -o nthreads=4 --verify r@ROW@*10
          OUT_CONTAINS "(rdft2-thr-vrank>=1-x4/1")
vrek_case(threads cover-one-thread ARGS ${vrek_cover} -o nthreads=1 --verify @CT@ --verify @ROW@*10
          --verify k@ROW@*10 --verify r@ROW@*10 --verify k@REAL@ --verify dk@REAL@b
          OUT_LACKS ${vrek_threaded_names})
# The halfcomplex steps, forward and backward (destroying the input).
vrek_case(threads cover-ct-real ARGS ${vrek_cover} -o nthreads=4 --verify k@REAL@ OUT_CONTAINS "(rdft-dit-thr-")
vrek_case(threads cover-ct-real-backward ARGS ${vrek_cover} -o nthreads=4 --verify dk@REAL@b
          OUT_CONTAINS "(rdft-dif-thr-")
# The default search: which plan wins depends on timing.
vrek_case(threads default ARGS -o nthreads=4 -v2 --verify 4096)
vrek_case(threads paranoid-loop ARGS -o nthreads=4 -o paranoid -v1 --verify 64*100)
# Far more threads than blocks, up to the largest count the option takes.
vrek_case(threads largest-count ARGS -o nthreads=2147483647 --verify 64*100 --verify 4096)
