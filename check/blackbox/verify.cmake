# Black-box tests of bench --verify and --accuracy in every program: sizes
# with every kernel radix, primes, several dimensions, strides, vector loops
# inside and outside the transform, in place, split, both signs, and the
# failure and refusal paths.  One process runs many problems, so the suite
# stays short.  Rows of vrek_case (cases.cmake).

# Sizes of the no-twiddle kernels and products of the twiddle radices.
set(vrek_verify_sizes 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 32 64
    18 20 24 25 30 36 40 45 48 49 60 72 80 100 120 128 144 192 225 243 256 360 512 1000 1024 2048 4096)
# Primes and sizes with prime factors above the twiddle radices.
set(vrek_verify_primes 17 97 101 257 1009 121 169)
# Every problem-string form of a complex transform.
set(vrek_verify_layouts ib8x8 b16 3x5x7 i64 ib64 8:2 8:2:3 8:-1 b8:-3:5 t4x8 16x16 8x8x8 4x4x4x4
    8*4 8v4 b8v4 8*4x2 8x8v3 8*3x2 i8*4 i8v4 d8 -8 F8 +8 8e10 1 1*5 /8 /b8 /i8 /8x8*2 /b16v3 /ib4x8)
# In-place transposed output.
set(vrek_verify_transposed it8x4 it4x4 ibt8x8)
set(vrek_verify_real r8 rb8 ri8 rib8 r15 rb15 ri8x16 rb8x16 r8*4 ri8*4 rb8v3 r8:2 r6x5x4 r1 rb1 /r8 /rb8 /ri8)
# Real-input transforms of every size above, both directions, in and out of
# place; long ones, several dimensions and loops; strides and split arrays.
set(vrek_verify_real_sizes)
foreach(prefix r rb ri rib)
  foreach(n IN LISTS vrek_verify_sizes)
    list(APPEND vrek_verify_real_sizes ${prefix}${n})
  endforeach()
endforeach()
set(vrek_verify_real_large r65536 rb65536 rib65536 r1000x1000 rb64x64x64 r1024*64 rb1024v16 ri30x24x10
    rib36x60)
set(vrek_verify_real_layouts r64:3 rb64:3:-2 r64:-1:-1 rb16*3:-40 r8x8:2 ri16v5 rib16*5 r1*8 rb1*8 rib1
    ri1*8 r8x8*3 rb6x5*4 /r64 /rb64 /ri64 /rib64 /r8x8 /rb16*3 r2 rb2 ri2 rib4 r34 rb34)

# Real-to-real problems.  Every kind (r2hc has no suffix) at length 1 where
# it is defined, even, odd, prime and kernel sizes; the kinds by their
# suffixes; layouts and several dimensions of mixed kinds; each kind in
# place, strided both ways, under loops inside and outside, destroying its
# input.
set(vrek_verify_r2r_kinds "" b h e00 e01 e10 e11 o00 o01 o10 o11)
set(vrek_verify_r2r_sizes 2 3 4 5 6 7 8 9 10 12 15 16 17 32 64 97 100 128 257 1000 1024)
set(vrek_verify_r2r_kind_layouts ik17@ ik16@ k16:2:3@ k15:-1@ k9@*3 k7@v4 dk12@ ik6@*5 k101:3:2@ k2@
    k8:-2:-1@*3:-16:-16 ik10@x3)
set(vrek_verify_r2r k8 k8f k8b k8h k8e00 k8e0 k8e01 k8e1 k8e10 k8e11 k8o00 k8o01 k8o10 k8o11 k1o01 k2o01
    k8e10x4o11 k8e10*3 k8:2o10 k5hx6e11 rk16e10 k64e10 k17o11 k16h k8e00x4o01)
# The Rader, generic and Hartley steps of real data and dft-r2hc: a problem
# and a plan that the exhaustive estimate search must cost for it.
set(vrek_verify_steps k6=rdft-rader-r2hc-dit-2 k9=rdft-rader-r2hc-dit-3 k15=rdft-rader-r2hc-dit-3
    k34=rdft-rader-r2hc-dit-2 k51=rdft-rader-r2hc-dit-3 k17=rdft-generic-r2hc-dit-17
    k219=rdft-generic-r2hc-dit-3 k219=rdft-rader-r2hc-dit-3 ik34b=rdft-rader-hc2r-dif-2
    dk51b=rdft-rader-hc2r-dif-3 dk17b=rdft-generic-hc2r-dif-17 /64=dft-r2hc-64 /17=dft-r2hc-17 17=dft-r2hc-17
    k17=r2hc-dht-17 k19b=hc2r-dht-19 dk19b=hc2r-dht-19 k16h=dht-r2hc-16 k64h=dht-r2hc-64 k3h=dht-rader-3
    k17h=dht-rader-17 k101h=dht-rader-101)
set(vrek_verify_r2r_layouts ik64 ik8b dk9b dk64b ik16e10 ik15o11 k64:4:1 dk64:1:4 k64:1:3 k8:2:3e11 k8:-1h
    k1*8 ik1*8 k1e10*8 k64*20 ik100*20 k16e10v3 k8*4x2e01 k8x8 ik16x16 k8x8v3 k8x8x8h k4bx3o00x5
    k1o01x4e10 k4e10x1o01 k6e11x5o10x4e00 ik16x16e10 k3e00x3o00*2)
# Real transforms through the halfcomplex Cooley-Tukey steps: radices with
# even and odd column counts, strides, backward destroying its input; then
# problems whose children need the real-data structural solvers (loops,
# recursion under a loop, in place, backward keeping its input).
set(vrek_verify_hc2hc k12 k24 k48 k60 k64 k96 k256 k1024 k4096 k1024:2:3 dk12b dk24b dk60b dk64b dk96b
    dk256b dk1024b dk4096b dk1024:3:2b)
set(vrek_verify_hc2hc_nested k1000 k65536 k64*3 k60*5 ik256 ik1024 ik256b k1024b k96b ik96b dk65536b
    k64b*3 k1000b)
# Problems that reach each real-data and real-input structural solver and
# each radix-2 solver, and what their plans must show (separated by commas).
set(vrek_cover_rdft k64:4:1 dk64:1:4 k1*8 k1 ik1*8 k64*20 k8x8 k4x4x4 ik100*20 k64:1:3)
set(vrek_cover_rdft_shows "(rdft-indirect-before,(rdft-indirect-after,(rdft-rank0-cpy1),(rdft-rank0-vec-x8),\
(rdft-rank0-io1-memcpy-x8),(rdft-nop),(rdft-vrank>=1-x20/1,(rdft-rank>=2/0,(rdft-rank>=2/-2,\
(rdft-buffered-100-x10/20-1,(rdft-buffered-64/1-0")
set(vrek_cover_rdft_kinds k8e10x4o11)
set(vrek_cover_rdft_kinds_shows "(rdft-rank>=2/0")
set(vrek_cover_rdft2 r8*3 r8x8 rb8x8 ri16x16 rib16x16 r8x8*3 r1*8 rb1*8 rib1 ri64*8 rib64*8 r64:2:3)
set(vrek_cover_rdft2_shows "(rdft2-vrank>=1-x3/1,(rdft2-rank>=2/0,(rdft2-r2hc-rank0-x8),(rdft2-hc2r-rank0,\
(rdft2-nop),(rdft2-buffered-r2hc-64-x8/8-5,(rdft2-buffered-hc2r-64-x8/8-5,(rdft2-buffered-r2hc-64/1-0")
set(vrek_cover_radix2 r2 r4 r6 r34 rb34 ri64 rib64 r34*3)
set(vrek_cover_radix2_shows "(r2hc2-dft-2,(r2hc2-rdft-2,(r2hc2-dft-34-x3,(hc2r2-dft-34,(r2hc2-rdft-64,\
(hc2r2-dft-64,(hc2r2-rdft-64")

# One process per group.  The vector builds print their plans: the complex
# groups run on vector kernels, and again with them forbidden (nosimd: none
# at all; unaligned: only where a step runs its children on buffers of their
# own).  Measured plans may pick scalar kernels where they time faster (a
# prime through real children, any size on a loaded machine): the measured
# run names any kernels; estimated plans, costed by their operation counts,
# must name vector kernels for complex problems (real problems reach them
# only through complex children).
set(vector_builds double-sse2 single-sse)
set(scalar_builds single double)
foreach(group sizes primes layouts transposed real real_sizes real_large real_layouts)
  string(REPLACE "_" "-" name "${group}")
  set(problems EACH --verify ${vrek_verify_${group}})
  set(check LINES @COUNT@ FORMAT verify BOUND @TOL@ ERR_EMPTY)
  vrek_case(verify ${name} VARIANTS ${vector_builds} ARGS -v2 --verify-rounds 3 ${problems} ${check} PLANS any)
  if(NOT group MATCHES "^real")
    vrek_case(verify ${name}-estimate VARIANTS ${vector_builds} ARGS -o estimate -v2 --verify-rounds 3 ${problems}
              ${check} PLANS vector)
  endif()
  vrek_case(verify ${name}-nosimd VARIANTS ${vector_builds} ARGS -o nosimd -v2 --verify-rounds 3 ${problems} ${check}
            PLANS scalar)
  vrek_case(verify ${name}-unaligned VARIANTS ${vector_builds} ARGS -o unaligned -v2 --verify-rounds 3 ${problems}
            ${check} PLANS own-buffers)
  vrek_case(verify ${name} VARIANTS ${scalar_builds} ARGS -v --verify-rounds 3 ${problems} ${check})
endforeach()

# Quiet at verbosity 0; 20 rounds for 0; the size-1 transform is exact.
vrek_case(verify quiet ARGS --verify 8 --verify b5x3 OUT_EMPTY ERR_EMPTY)
vrek_case(verify rounds-0 ARGS -v --verify-rounds 0 --verify 8 LINES 1 FORMAT verify BOUND @TOL@)
# (in single precision the test's own sums of random parts round)
vrek_case(verify exact-1 VARIANTS double-sse2 double ARGS --verify-tolerance 0 --verify 1 OUT_EMPTY ERR_EMPTY)
vrek_case(verify threads ARGS -o nthreads=4 -v --verify 4096 --verify 64x64*8 --verify 1024*3
          LINES 3 FORMAT verify BOUND @TOL@ ERR_EMPTY)
# Real-input transforms both ways, in and out of place, with loops for
# the threaded loops to cut.
vrek_case(verify threads-real ARGS -o nthreads=4 -v --verify r4096 --verify rb4096 --verify rib4096
          --verify r64x64*8 --verify ri64*10 --verify rib64*10 --verify rb1024*3 LINES 7 FORMAT verify
          BOUND @TOL@ ERR_EMPTY)

# A negative tolerance fails the first comparison and lists the elements.
set(num "[ -][ 0-9.-]*[0-9]\\.[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]")
set(elem "       [0-3] ${num} ${num}     1\\.000000000000   0\\.000000000000\n")
set(listing "^Found relative error [-+.e0-9]+ \\(impulse 1\\)\n${elem}${elem}${elem}${elem}$")
vrek_case(verify fails ARGS --verify-tolerance -1 --verify 4 RC 1 OUT_EMPTY ERR_REGEX "${listing}")
vrek_case(verify fails-real ARGS --verify-tolerance -1 --verify r4 RC 1 OUT_EMPTY ERR_REGEX "${listing}")
vrek_case(verify fails-in-order ARGS --verify 8 --verify-tolerance -1 --verify 8 RC 1 OUT_EMPTY
          ERR_REGEX "^Found relative error [^\n]*\\(impulse 1\\)\n([^F][^\n]*\n)*$")

# Problems the library cannot plan, and layouts it may refuse.
set(cando "^bench: korrin2/verify:[0-9]+: assertion failed: can_do\\(p\\)\n$")
vrek_case(verify cannot ARGS --verify 0 RC 1 OUT_EMPTY ERR_REGEX "${cando}")
vrek_case(verify cannot-accuracy ARGS --accuracy 0 RC 1 OUT_EMPTY ERR_REGEX "${cando}")
foreach(x i8:1:2 ri8:-1 /8:-1 /8:2 i8:2:1 /i8:-1)
  string(REGEX REPLACE "[^a-z0-9]" "_" tag "${x}")
  vrek_case(verify odd-${tag} ARGS --verify ${x} CAN_DO_OR_PASS)
endforeach()

# Every plan the planner makes is verified with the paranoid option.
vrek_case(verify paranoid ARGS -o paranoid -v --verify 64 MIN_LINES 3 FORMAT verify BOUND @TOL@ ERR_EMPTY)
vrek_case(verify paranoid-quiet ARGS -o paranoid --verify 64 OUT_EMPTY ERR_EMPTY)
vrek_case(verify paranoid-threads ARGS -o paranoid -o nthreads=2 -v --verify 256 MIN_LINES 3
          FORMAT verify BOUND @TOL@ ERR_EMPTY)

# Accuracy against the multi-precision reference.
vrek_case(verify accuracy ARGS --accuracy 8 --impulse-accuracy-rounds 10 --accuracy 8 --accuracy b12
          --accuracy 15 --accuracy 64 LINES 5 FORMAT accuracy BOUND @ACC_SMALL@ ERR_EMPTY)
vrek_case(verify accuracy-prime ARGS --impulse-accuracy-rounds 10 --accuracy 97 --accuracy b17 LINES 2
          FORMAT accuracy BOUND @ACC_SMALL@ ERR_EMPTY)
vrek_case(verify accuracy-large ARGS --accuracy 1024 --accuracy 65536 --accuracy 360
          LINES 3 FORMAT accuracy BOUND @ACC_LARGE@ ERR_EMPTY)
# the same on scalar kernels, and on vector kernels of both directions
vrek_case(verify accuracy-nosimd VARIANTS ${vector_builds} ARGS -o nosimd -v2 --impulse-accuracy-rounds 10
          --accuracy 8 --accuracy b12 --accuracy 15 --accuracy 64 --accuracy 1024 --accuracy b360 LINES 6
          FORMAT accuracy BOUND @ACC_LARGE@ ERR_EMPTY PLANS scalar)
# (estimated plans, so that the vector kernels are the ones chosen)
vrek_case(verify accuracy-simd VARIANTS ${vector_builds} ARGS -o estimate -v2 --impulse-accuracy-rounds 10
          --accuracy 48 --accuracy b48 --accuracy 64 --accuracy b64 --accuracy 1024 --accuracy b4096 LINES 6
          FORMAT accuracy BOUND @ACC_LARGE@ ERR_EMPTY PLANS vector)
vrek_case(verify accuracy-large-prime ARGS --accuracy 10007 LINES 1 FORMAT accuracy BOUND @ACC_LARGE@
          ERR_EMPTY)
vrek_case(verify accuracy-real-large ARGS --accuracy r1024 --accuracy rb1024 --accuracy r65536
          --accuracy rb65536 --accuracy r360 --accuracy rb45 LINES 6 FORMAT accuracy BOUND @ACC_LARGE@
          ERR_EMPTY)
vrek_case(verify accuracy-real ARGS --impulse-accuracy-rounds 10 --accuracy r8 --accuracy rb8
          --accuracy r15 LINES 3 FORMAT accuracy BOUND @ACC_SMALL@ ERR_EMPTY)
vrek_case(verify accuracy-1 ARGS --accuracy 1
          OUT_REGEX "^0\\.00e\\+00 0\\.00e\\+00 0\\.00e\\+00 0\\.00e\\+00 0\\.00e\\+00 0\\.00e\\+00\n$")
vrek_case(verify accuracy-no-rounds ARGS --accuracy-rounds 0 --accuracy 8
          OUT_REGEX "^ *-?nan +-?nan 0\\.00e\\+00 +-?nan +-?nan 0\\.00e\\+00\n$")
# (estimated plans: two processes must measure the same plan)
vrek_case(verify accuracy-seed ARGS -o estimate --accuracy 15 LINES 1 FORMAT accuracy BOUND @ACC_SMALL@
          REPEAT REPEAT_DIFFERENT -o,estimate,--random-seed,2,--accuracy,15)
vrek_case(verify accuracy-twice ARGS --accuracy 15 --accuracy 15 LINES 2 FORMAT accuracy
          BOUND @ACC_SMALL@)
set(rank "^bench: korrin2/verify-dft:[0-9]+: assertion failed: ")
vrek_case(verify accuracy-rank ARGS --accuracy 8x8 RC 1 OUT_EMPTY ERR_REGEX "${rank}p->sz->rnk == 1\n$")
vrek_case(verify accuracy-vector ARGS --accuracy 8*2 RC 1 OUT_EMPTY
          ERR_REGEX "${rank}p->vecsz->rnk == 0\n$")

# Real-to-real: one group per kind over the sizes, the kind suffixes and
# mixed kinds, the layouts.
foreach(kind IN LISTS vrek_verify_r2r_kinds)
  set(sizes ${vrek_verify_r2r_sizes})
  if(NOT kind STREQUAL "e00")
    list(PREPEND sizes 1)  # a redft00 of one point is not defined
  endif()
  list(TRANSFORM sizes REPLACE "^(.+)$" "k\\1${kind}")
  set(layouts ${vrek_verify_r2r_kind_layouts})
  list(TRANSFORM layouts REPLACE "@" "${kind}")
  if(kind STREQUAL "")
    set(tag r2hc)
  else()
    set(tag ${kind})
  endif()
  vrek_case(verify r2r-${tag} ARGS -v --verify-rounds 3 EACH --verify ${sizes}
            LINES @COUNT@ FORMAT verify BOUND @TOL@ ERR_EMPTY)
  vrek_case(verify r2r-${tag}-layouts ARGS -v --verify-rounds 3 EACH --verify ${layouts}
            LINES @COUNT@ FORMAT verify BOUND @TOL@ ERR_EMPTY)
endforeach()
foreach(group hc2hc hc2hc_nested r2r r2r_layouts)
  string(REPLACE "_" "-" name "${group}")
  vrek_case(verify ${name} ARGS -v EACH --verify ${vrek_verify_${group}} LINES @COUNT@ FORMAT verify BOUND @TOL@
            ERR_EMPTY)
endforeach()
# Every candidate of an exhaustive estimate search is verified: both steps
# of a twiddle codelet are tried (with the middle column of an even
# column count), the backward ones only where the input may go; an
# out-of-place backward problem that keeps its input gets none at the top.
vrek_case(verify accuracy-hc2hc ARGS --accuracy k96 --accuracy k1024 --accuracy k4096 --accuracy dk60b
          --accuracy dk1024b LINES 5 FORMAT accuracy BOUND @ACC_LARGE@ ERR_EMPTY)
set(cover -o flag=8328 -o paranoid --verbose=6)
vrek_case(verify hc2hc-cover-dit ARGS ${cover} --verify k64 --verify k1024 --verify k60
          OUT_REGEX "\\(rdft-dit-.*\\(rdft-ditbuf-.*\\(rdft-r2hc01-direct-4 " ERR_EMPTY)
vrek_case(verify hc2hc-cover-dif ARGS ${cover} --verify dk64b OUT_REGEX "\\(rdft-dif-.*\\(rdft-difbuf-"
          ERR_EMPTY)
vrek_case(verify hc2hc-cover-dif-in-place ARGS ${cover} --verify ik256b
          OUT_REGEX "\\(rdft-dif-.*\\(rdft-difbuf-" ERR_EMPTY)
vrek_case(verify hc2hc-cover-keep-input ARGS ${cover} --verify k64b
          OUT_NOT_REGEX "\\(rdft [0-9]+ -?[1-9][0-9]* \\(\\(64 1 1\\)\\) \\(\\) 4\\):\n +\\(rdft-dif"
          ERR_EMPTY)
# The real-data kernels an estimate plans at their sizes, with their
# operation counts: the m-variant where the plain one has no size, no
# hc2r kernel of 2 (that problem is an r2hc of 2), the real-input
# solvers on them.
set(kernels "k8=rdft-r2hc-direct-8 .r2hc_8.\\)\nflops: 20 add, 2 mul, 0 fma"
    "k128=rdft-r2hc-direct-128 .mr2hc_128.\\)\nflops: 812 add, 186 mul, 144 fma"
    "k16b=rdft-hc2r-direct-16 .hc2r_16.\\)\nflops: 54 add, 14 mul, 4 fma"
    "k8e01=rdft-redft01-direct-8 .e01_8.\\)\nflops: 20 add, 9 mul, 6 fma"
    "k8e10=rdft-redft10-direct-8 .e10_8.\\)\nflops: 20 add, 10 mul, 6 fma"
    "k2b=rdft-r2hc-direct-2 .r2hc_2.\\)\nflops: 2 add, 0 mul, 0 fma"
    "rb5=rdft2-hc2r-direct-5 .hc2r_5.\\)\nflops: 8 add, 3 mul, 4 fma")
set(args -v2 -o estimate)
set(want)
foreach(pair IN LISTS kernels)
  vrek_case_split("${pair}" "=" x shows)
  list(APPEND args --verify ${x})
  string(APPEND want "\\(${shows}\n[^@]*")
endforeach()
vrek_case(verify real-kernels ARGS ${args} OUT_REGEX "^[^@]*${want}$" ERR_EMPTY)

# The real-data and real-input structural solvers and the radix-2
# solvers: exhaustive estimate searches, every candidate verified, name
# each of them (with the loop length, batch and skew where it has them).
foreach(family rdft rdft_kinds rdft2 radix2)
  string(REPLACE "_" "-" name "${family}")
  vrek_case(verify cover-${name} ARGS ${cover} EACH --verify ${vrek_cover_${family}}
            OUT_CONTAINS "${vrek_cover_${family}_shows}" ERR_EMPTY)
endforeach()
vrek_case(verify r2r-quiet ARGS --verify k8e10 --verify k5hx6e11 OUT_EMPTY ERR_EMPTY)
vrek_case(verify r2r-threads ARGS -o nthreads=4 -v --verify k4096 --verify k512e10*8 --verify dk1024b
          --verify k64x64e11 LINES 4 FORMAT verify BOUND @TOL@ ERR_EMPTY)

# The failure listing of a real array: the computed and the expected
# impulse response of an r2hc of 4, one value per line.
set(rlisting "^Found relative error [-+.e0-9]+ \\(impulse 1\\)\n")
foreach(k 0 1 2)
  string(APPEND rlisting "       ${k} ${num}     1\\.000000000000\n")
endforeach()
string(APPEND rlisting "       3 ${num}     0\\.000000000000\n$")
vrek_case(verify fails-r2r ARGS --verify-tolerance -1 --verify k4 RC 1 OUT_EMPTY ERR_REGEX "${rlisting}")

# Every candidate plan of an exhaustive estimate search is verified.
vrek_case(verify r2r-paranoid ARGS -o paranoid -v --verify k64 --verify k64e10 --verify k16h MIN_LINES 9
          FORMAT verify BOUND @TOL@ ERR_EMPTY)
vrek_case(verify r2r-paranoid-quiet ARGS -o paranoid --verify k64e10 OUT_EMPTY ERR_EMPTY)
vrek_case(verify r2r-paranoid-cover ARGS -o flag=8328 -o paranoid --verify k17 --verify k19b --verify k17h
          --verify k16e10 --verify k15e11 --verify k9e00 --verify k7o00 --verify k15o01 --verify k16o11
          OUT_EMPTY ERR_EMPTY)

# The even/odd solvers under an exhaustive estimate search, every
# candidate verified: each problem's plans name the solver (problem=plan
# text; a problem without one only has to pass: k2e00 is an r2hc of 2,
# k1e01 a copy).
foreach(pair k2e00= k9e00=redft00e-r2hc-pad-9 k1o00=rodft00e-r2hc-pad-1 k7o00=rodft00e-r2hc-pad-7 k1e01=
        k2e01=redft01e-r2hc-2 k16e01=redft01e-r2hc-16 k16e10=redft10e-r2hc-16 k15o01=rodft01e-r2hc-15
        k16o10=rodft10e-r2hc-16 k1e10=redft10e-r2hc-1 k16e10*3=redft10e-r2hc-16-x3
        k2e11=redft11e-radix2-r2hc-2 k4e11=redft11e-radix2-r2hc-4 k16e11=redft11e-radix2-r2hc-16
        k16o11=rodft11e-radix2-r2hc-16 k1e11=redft11e-r2hc-odd-1 k3o11=rodft11e-r2hc-odd-3
        k15e11=redft11e-r2hc-odd-15 k15o11=rodft11e-r2hc-odd-15 k16e11*3=redft11e-radix2-r2hc-16-x3)
  vrek_case_split("${pair}" "=" x name)
  string(REGEX REPLACE "[^a-z0-9]" "_" tag "${x}")
  vrek_case(verify reodft-cover-${tag} ARGS -o flag=8328 -o paranoid -v6 --verify ${x}
            OUT_REGEX "\\(${name}[^0-9]" ERR_EMPTY)
endforeach()

# In place under a loop whose strides differ from the transform's, a
# later transform must not read what an earlier one wrote: planned right
# or refused.
foreach(x ik4:1:3e10*3:4:1 ik16:1:3e11*3:16:1 ik15:1:1o11*3:15:16 ik9:1:2o00*2:18:9 ik8:2:1e01*2:1:16)
  string(REGEX REPLACE "[^a-z0-9]" "_" tag "${x}")
  vrek_case(verify odd-${tag} ARGS --verify ${x} CAN_DO_OR_PASS)
endforeach()

# Each of those steps among the candidates of an exhaustive estimate
# search that verifies every candidate it costs, once the structural
# solvers their children need (a copy loop, a loop of transforms) plan.
foreach(pair IN LISTS vrek_verify_steps)
  vrek_case_split("${pair}" "=" x step)
  string(REGEX REPLACE "[^a-z0-9]" "_" tag "${x}-${step}")
  vrek_case(verify step-${tag} ARGS -o flag=8328 -o paranoid -v6 --verify ${x} OUT_REGEX "\\(${step}[^0-9]"
            ERR_EMPTY)
endforeach()
# Under the default flags no generic step of a radix above 70 (5767 =
# 73 79); a complex transform goes through an r2hc in the pruned first
# pass only on split arrays.
vrek_case(verify step-no-large-generic ARGS -v6 --verify k5767 OUT_NOT_REGEX "rdft-generic-r2hc-dit-73"
          ERR_EMPTY)
vrek_case(verify step-dft-r2hc-split ARGS -o patient -v6 --verify /64 OUT_REGEX "\\(dft-r2hc-64[^0-9]"
          ERR_EMPTY)
vrek_case(verify step-dft-r2hc-interleaved ARGS -o patient -v6 --verify 64 OUT_NOT_REGEX "\\(dft-r2hc-64[^0-9]"
          ERR_EMPTY)

# Accuracy of every kind but the Hartley transform, which has none.
vrek_case(verify accuracy-r2r ARGS --impulse-accuracy-rounds 10 --accuracy k8 --accuracy k8b
          --accuracy k8e00 --accuracy k8e01 --accuracy k8e10 --accuracy k8e11 --accuracy k3e11
          --accuracy k8o00 --accuracy k8o01 --accuracy k8o10 --accuracy k8o11 --accuracy k15 --accuracy k15b
          --accuracy k1o01 --accuracy k17o11 LINES 15 FORMAT accuracy BOUND @ACC_SMALL@ ERR_EMPTY)
vrek_case(verify accuracy-r2r-large ARGS --accuracy k1024e10 --accuracy k1009e10 --accuracy k1000e00
          --accuracy k1009 --accuracy k1024o11 LINES 5 FORMAT accuracy BOUND @ACC_LARGE@ ERR_EMPTY)
# Prime sizes keep the accuracy of the others, a few units of roundoff
# per level, for every kind (the large prime without impulses: each costs
# a multi-precision transform).
set(problems)
foreach(n 101 1009)
  foreach(kind IN LISTS vrek_verify_r2r_kinds)
    if(NOT kind STREQUAL "h")
      list(APPEND problems k${n}${kind})
    endif()
  endforeach()
endforeach()
vrek_case(verify accuracy-r2r-prime ARGS --impulse-accuracy-rounds 10 EACH --accuracy ${problems} LINES @COUNT@
          FORMAT accuracy BOUND @ACC_SMALL@ ERR_EMPTY)
vrek_case(verify accuracy-r2r-large-prime ARGS --accuracy k10007 --accuracy k10007e10 LINES 2
          FORMAT accuracy BOUND @ACC_SMALL@ ERR_EMPTY)
set(rank2 "^bench: korrin2/verify-r2r:[0-9]+: assertion failed: ")
vrek_case(verify accuracy-r2r-dht ARGS --accuracy k8h RC 1 OUT_EMPTY ERR_REGEX "${rank2}0\n$")
vrek_case(verify accuracy-r2r-rank ARGS --accuracy k8x8e10 RC 1 OUT_EMPTY
          ERR_REGEX "${rank2}p->sz->rnk == 1\n$")
vrek_case(verify accuracy-r2r-vector ARGS --accuracy k8e10*2 RC 1 OUT_EMPTY
          ERR_REGEX "${rank2}p->vecsz->rnk == 0\n$")
