// Fuzz target of the multi-precision reference transform, with the inputs
// the accuracy driver hands it: a size, a sign and two arrays of reals in
// any bit pattern (a broken plan may write anything).  The first two bytes
// pick the size and the sign, the rest are the reals of in and then out,
// zeros where the bytes end.  Beside running the reference, every input
// value must convert to the multi-precision form and back unchanged.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "check/fuzz/fuzz_support.h"
#include "korrin2/bench.h"
#include "korrin2/mp.h"

using namespace VREK_BENCH_NS;

namespace {

// Sizes beyond this only make each run slower; the algorithms (radix 2,
// Bluestein for every other size) are all reached below it.
constexpr int max_n = 48;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 2) return 0;
  const int n = 1 + data[0] % max_n;
  const int sign = (data[1] & 1) ? 1 : -1;
  std::vector<bench_real> v(4 * static_cast<std::size_t>(n), bench_real(0));
  std::memcpy(v.data(), data + 2, std::min(size - 2, v.size() * sizeof(bench_real)));
  const bench_real *in = v.data(), *out = v.data() + 2 * n;

  bool finite = true;
  for (bench_real x : v) {
    if (!std::isfinite(x)) {
      finite = false;
      continue;
    }
    const bench_real back = mp_to_real(mp_from_real(x));
    // Denormals read as zero in flush-to-zero mode and may convert so.
    if (!(back == x || (back == 0 && std::fpclassify(x) == FP_SUBNORMAL)))
      fuzz_fail("%a converts back to %a", static_cast<double>(x), static_cast<double>(back));
  }
  // A value that is not finite is the harness's assertion, and not run.
  if (!finite) return 0;

  double errs[6];
  try {
    mp_fft_accuracy(n, in, out, sign, errs);
  } catch (const fuzz_rejected &r) {
    fuzz_fail("finite inputs refused: %s:%d: %s", r.file, r.line, r.text);
  }
  // The tables are released after every run, as the accuracy driver does,
  // so that each input starts alike.
  mp_cleanup();
  return 0;
}
