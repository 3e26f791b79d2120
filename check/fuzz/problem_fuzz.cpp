// Fuzz target of the problem-string parser, through the road every bench
// option takes: parse, then ask the library through can_do.  Problems small
// enough are then allocated, planned on their arrays and run once, so that
// a plan reading or writing outside its arrays shows.  The harness's
// assertions are its refusals; anything else that ends the run is a fault.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "api/vrek.h"
#include "check/fuzz/fuzz_support.h"
#include "korrin2/bench.h"
#include "korrin2/hooks.h"

using namespace VREK_BENCH_NS;

namespace {

// Larger problems are parsed but not planned: planning allocates buffers
// in proportion to the size (a Rader step's child is planned on one) and
// takes longer, which would only slow the search.  Strides, which cost
// nothing, reach every range.
constexpr std::int64_t max_planned_elements = std::int64_t{1} << 16;
// Problems whose blocks stay below this many elements are run.
constexpr std::int64_t max_run_elements = std::int64_t{1} << 15;

// The element count of sizes and loops together: 0 when a length is 0 or
// less, and any value above the limit once the product passes it.
std::int64_t elements(const bench_problem *p) {
  std::int64_t n = 1;
  for (const bench_tensor *t : {p->sz, p->vecsz}) {
    for (int i = 0; i < t->rnk; ++i) {
      const std::int64_t d = t->dims[i].n;
      if (d <= 0) return 0;
      if (n <= max_planned_elements) n *= d;
    }
  }
  return n;
}

void init_once() {
  static bool done = false;
  if (done) return;
  done = true;
  // Plans made in setup are estimated, as they would be with the user
  // option; measuring would make the runs slow and the outcome noisy.
  hook_user_option("estimate");
}

// The parse, or null when the harness refuses the text.
bench_problem *parse(const std::string &text) {
  {
    // A refused text leaves what the parse had allocated; bench exits there.
    const fuzz_leaks_ignored quiet;
    try {
      bench_problem_destroy(bench_problem_parse(text.c_str()));
    } catch (const fuzz_rejected &) {
      return nullptr;
    }
  }
  // Accepted: parsed again with leak checking, so that a leak on the
  // accepted road still shows.
  return bench_problem_parse(text.c_str());
}

void set_up_and_run(bench_problem *p) {
  int ilo, ihi, olo, ohi;
  try {
    bench_problem_bounds(p, &ilo, &ihi, &olo, &ohi);
  } catch (const fuzz_rejected &) {
    return;  // spans that do not fit an int
  }
  if (static_cast<std::int64_t>(ihi) - ilo > max_run_elements ||
      static_cast<std::int64_t>(ohi) - olo > max_run_elements)
    return;
  bench_problem_alloc(p);
  bench_problem_zero(p);
  try {
    hook_setup(p);
  } catch (const fuzz_rejected &r) {
    fuzz_fail("can_do planned %s, but setup on its arrays failed: %s:%d: %s", p->text, r.file,
              r.line, r.text);
  }
  hook_run(1, p);
  hook_done(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  init_once();
  // bench reads its problems from C strings.
  std::string text(reinterpret_cast<const char *>(data), size);
  text.resize(text.find('\0') == std::string::npos ? size : text.find('\0'));

  bench_problem *p = parse(text);
  if (!p) return 0;
  if (elements(p) <= max_planned_elements) {
    int ok = 0;
    try {
      ok = can_do(p);
    } catch (const fuzz_rejected &) {
      ok = 0;  // sizes the hooks refuse to pass on
    }
    if (ok) set_up_and_run(p);
  }
  bench_problem_destroy(p);
  // Each input starts from an empty memo, so that a crash replays alone.
  VREK_X(forget_wisdom)();
  return 0;
}
