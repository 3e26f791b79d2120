# Problems found by hostile input and by the random sweep, each with the
# command line that showed the fault: every program must answer them
# cleanly (a plan that verifies, a refusal or a harness assertion), and the
# sanitizer build must stay silent.  Rows of vrek_case (cases.cmake).

set(vrek_hostile_value "^bench: korrin2/problem:[0-9]+: assertion failed: value >= INT_MIN && value <= INT_MAX\n$")
set(vrek_hostile_answer "^#[tf]\n$")
string(REPEAT "x1" 1000 vrek_hostile_ones)

# The padded row of an in-place real transform of length 2^31 - 1 is
# longer than an int.
vrek_case(verify hostile-pad-r2c ARGS -d ir7x2147483647 RC 1 OUT_EMPTY ERR_REGEX "${vrek_hostile_value}")
vrek_case(verify hostile-pad-c2r ARGS --verify-rounds 1 --verify +Ri8x2147483647 RC 1 OUT_EMPTY
          ERR_REGEX "${vrek_hostile_value}")
# An empty vector loop whose packed strides would not fit an int.
vrek_case(verify hostile-empty-pack ARGS --verify-rounds 1 --verify 51232V0x22222 OUT_EMPTY ERR_EMPTY)
# A thousand dimensions of length 1 cost the verifier next to nothing.
vrek_case(verify hostile-deep-ones ARGS --verify-rounds 1 --verify 32x1024${vrek_hostile_ones}
          OUT_EMPTY ERR_EMPTY TIMEOUT 30)

# Planning arithmetic: strides whose products leave the int range.
vrek_case(verify hostile-buffered-strides ARGS -d 8:-21:-147483648x8:-1 OUT_REGEX "${vrek_hostile_answer}"
          ERR_EMPTY)
# Planning on the placeholder arrays (a null input, an output 8 MiB past
# it) with negative strides.
vrek_case(verify hostile-placeholder-ct ARGS -d i81:-2 OUT_REGEX "${vrek_hostile_answer}" ERR_EMPTY)
vrek_case(verify hostile-placeholder-buffered ARGS --verify-rounds 1 --verify i33x1:-7 CAN_DO_OR_PASS)
# (its input overlaps itself, so only the planning is defined)
vrek_case(verify hostile-placeholder-rader ARGS -d i1009:-1V4 OUT_REGEX "${vrek_hostile_answer}" ERR_EMPTY)
vrek_case(verify hostile-placeholder-split ARGS -d B/BBcDb1x257x97:-1:1v1 OUT_REGEX "${vrek_hostile_answer}"
          ERR_EMPTY)
vrek_case(verify hostile-placeholder-vector ARGS --verify-rounds 1 --verify i8*4 --verify i8v4 CAN_DO_OR_PASS)

# In place, input and output strides that differ, each layout free of
# self-overlap: a plan computes the transform or is not made.  Measured
# and estimated plans differ, so both are tried.
set(n 0)
foreach(x bI1063:1:-1v8:-1063 I32:-13:-14V6:02 oIFD8:6x6:-1:1 BtoI256:-2:-2x2:1*7:512 TID19:-1:-4x4:19:1
          bI12:-1:1x1:14:15v3:12 i2:1:-1*2:-2 i2:2x2:-1:1
          # found by the sweep
          I+d31:-32:-4x1:-1:127x8:4:-127*4:1:1 I+/31:1:1X31:155:155X2:4805:4807*5:31:31
          i+c19:-25:168x24:1:1x1:25:168*7:475:24 Id606:-5:1*5:1:606x3:3030:3030 i+53:6:6x2:-3:3
          id16:-1:1x19:64:64v4:16:16)
  math(EXPR n "${n} + 1")
  vrek_case(verify hostile-in-place-${n} ARGS --verify-rounds 2 --verify ${x} -o estimate --verify ${x}
            CAN_DO_OR_PASS)
endforeach()
