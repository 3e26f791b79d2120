# Problems found by hostile input and by the random sweep, each with the
# command line that showed the fault: every program must answer them
# cleanly (a plan that verifies, a refusal or a harness assertion), and the
# sanitizer build must stay silent.  Included from check/CMakeLists.txt
# after verify.cmake, whose vrek_verify_test runs each row.

set(vrek_hostile_value "^bench: korrin2/problem:[0-9]+: assertion failed: value >= INT_MIN && value <= INT_MAX\n$")
set(vrek_hostile_answer "^#[tf]\n$")
string(REPEAT "x1" 1000 vrek_hostile_ones)

foreach(v ${VREK_VARIANTS})
  if(NOT TARGET bench-${v})
    continue()
  endif()

  # The padded row of an in-place real transform of length 2^31 - 1 is
  # longer than an int.
  vrek_verify_test(${v} hostile-pad-r2c ARGS -d ir7x2147483647 RC 1 OUT_EMPTY ERR_REGEX "${vrek_hostile_value}")
  vrek_verify_test(${v} hostile-pad-c2r ARGS --verify-rounds 1 --verify +Ri8x2147483647 RC 1 OUT_EMPTY
                   ERR_REGEX "${vrek_hostile_value}")
  # An empty vector loop whose packed strides would not fit an int.
  vrek_verify_test(${v} hostile-empty-pack ARGS --verify-rounds 1 --verify 51232V0x22222 OUT_EMPTY ERR_EMPTY)
  # A thousand dimensions of length 1 cost the verifier next to nothing.
  vrek_verify_test(${v} hostile-deep-ones ARGS --verify-rounds 1 --verify 32x1024${vrek_hostile_ones}
                   OUT_EMPTY ERR_EMPTY)
  set_tests_properties(verify-${v}-hostile-deep-ones PROPERTIES TIMEOUT 30)
endforeach()
