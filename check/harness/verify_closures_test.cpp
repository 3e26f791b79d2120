/*
 * Runs the verification and accuracy drivers against a direct-sum transform that is swapped in
 * through the global closure_run_plan. The fixture installs that transform, clears its faults,
 * fixes the random seed and turns printing on, and puts the saved closure back afterwards. Each
 * test parses a problem string, lets a driver call the closure as often as it likes, and then
 * judges the printed line, the number of runs or the exit status. A failed verification ends the
 * process, so expected failures run in child processes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "check/harness/dft_oracle.h"
#include "korrin2/verify-copy.h"
#include "korrin2/verify.h"

using namespace VREK_BENCH_NS;

// The closures are tested on parsed, allocated problems with a plan of our
// own in place of the library's: a direct sum that addresses the problem's
// arrays through its strides as the library would.

namespace {

// Bound on the relative errors of a correct plan, looser when the library is built for single
// precision.
const double kTol = VREK_SINGLE ? 1e-4 : 1e-10;

// Read by fake_plan on each run. SetUp clears it, so a fault set in one test does not reach the
// next; one set inside a death test changes the child's copy alone.
struct fake_faults {
  bool clobber_input = false;  // writes into an input it must keep
  bool first_vector_only = false;
} faults;

// Offsets (in elements) of every index of dims, row-major, for in or out
// strides; the last dimension's length may be cut to `last_n`.
std::vector<std::ptrdiff_t> offsets(const std::vector<bench_tensor_dim> &dims, bool out,
                                    int last_n = -1) {
  // Starting from a single 0 makes rank zero yield one offset, a lone element, while a dimension
  // of length 0 yields none. Lengths 2 and 3 with strides 4 and 1 give 0 1 2 4 5 6.
  std::vector<std::ptrdiff_t> r{0};
  for (std::size_t d = 0; d < dims.size(); ++d) {
    const int n = (d + 1 == dims.size() && last_n >= 0) ? last_n : dims[d].n;
    const int s = out ? dims[d].os : dims[d].is;
    std::vector<std::ptrdiff_t> next;
    for (std::ptrdiff_t o : r)
      for (int i = 0; i < n; ++i) next.push_back(o + static_cast<std::ptrdiff_t>(i) * s);
    r.swap(next);
  }
  return r;
}

// The rank is used as a pointer offset, so it has to be finite; rank zero gives an empty list.
std::vector<bench_tensor_dim> dims_of(const bench_tensor *t) {
  return std::vector<bench_tensor_dim>(t->dims, t->dims + t->rnk);
}

// A complex element of a side: interleaved in complex elements, split in
// reals with the imaginary array beside.
struct side {
  bench_real *re, *im;
  int scale;
  // Offsets count complex elements when interleaved, hence the scale: with scale 2, offset 3 reads
  // p[6] and, as im is p + 1, p[7].
  cld get(std::ptrdiff_t o) const { return cld(re[o * scale], im[o * scale]); }
  void set(std::ptrdiff_t o, cld v) const {
    re[o * scale] = static_cast<bench_real>(v.real());
    im[o * scale] = static_cast<bench_real>(v.imag());
  }
};

side complex_side(bench_real *p, bench_real *imag, bool split) {
  if (split) return {p, imag, 1};
  return {p, p + 1, 2};
}

// Gathers the whole input into x, transforms x, and only then writes the output, so problems in
// place need no special handling. x holds the vectors one after the other, each packed row-major
// without strides.
void fake_plan(bench_problem *p) {
  const std::vector<bench_tensor_dim> vd = dims_of(p->vecsz), sd = dims_of(p->sz);
  std::vector<int> lens;
  for (const bench_tensor_dim &d : sd) lens.push_back(d.n);
  const std::vector<std::ptrdiff_t> vin = offsets(vd, false), vout = offsets(vd, true);
  // The minimum keeps an empty vector loop empty instead of making up one element.
  const std::size_t vecn =
      faults.first_vector_only ? std::min<std::size_t>(1, vin.size()) : vin.size();
  // Length of the last dimension, the one that real transforms store halved on their complex side;
  // 1 for rank zero, so that the k % m below stays defined.
  const int m = sd.empty() ? 1 : sd.back().n;

  if (p->kind == PROBLEM_COMPLEX) {
    const side in = complex_side(p->in, p->in_imag, p->split),
               out = complex_side(p->out, p->out_imag, p->split);
    const std::vector<std::ptrdiff_t> sin = offsets(sd, false), sout = offsets(sd, true);
    std::vector<cld> x;
    for (std::size_t v = 0; v < vecn; ++v)
      for (std::ptrdiff_t o : sin) x.push_back(in.get(vin[v] + o));
    oracle_dft(lens, static_cast<int>(vecn), p->sign, x);
    for (std::size_t v = 0; v < vecn; ++v)
      for (std::size_t k = 0; k < sout.size(); ++k)
        out.set(vout[v] + sout[k], x[v * sout.size() + k]);
  } else if (p->sign < 0) {
    // Real to complex: the input is widened to complex and transformed in full, and the redundant
    // part of the result is dropped when writing.
    const side out = complex_side(p->out, p->out_imag, p->split);
    const std::vector<std::ptrdiff_t> sin = offsets(sd, false), sfull = offsets(sd, true);
    std::vector<cld> x;
    for (std::size_t v = 0; v < vecn; ++v)
      for (std::ptrdiff_t o : sin) x.push_back(cld(p->in[vin[v] + o], 0));
    oracle_dft(lens, static_cast<int>(vecn), -1, x);
    // the first m/2 + 1 values of every row
    const std::vector<std::ptrdiff_t> shalf = offsets(sd, true, m / 2 + 1);
    // k walks the full spectrum and h just the stored values, so h advances only when a value is
    // kept. With rows of 8, columns 0 to 4 are kept and k = 8, the start of the second row, lands
    // on h = 5.
    for (std::size_t v = 0; v < vecn; ++v)
      for (std::size_t k = 0, h = 0; k < sfull.size(); ++k)
        if (static_cast<int>(k % m) <= m / 2)
          out.set(vout[v] + shalf[h++], x[v * sfull.size() + k]);
  } else {
    const side in = complex_side(p->in, p->in_imag, p->split);
    const std::vector<std::ptrdiff_t> shalf = offsets(sd, false, m / 2 + 1),
                                      sout = offsets(sd, true);
    const std::size_t n = sout.size();
    std::vector<cld> x(vecn * n);
    // The stored half of a vector has to be in place before the second loop, which copies from it.
    for (std::size_t v = 0; v < vecn; ++v) {
      for (std::size_t k = 0, h = 0; k < n; ++k)
        if (static_cast<int>(k % m) <= m / 2) x[v * n + k] = in.get(vin[v] + shalf[h++]);
      // the rest of every row by conjugate symmetry over all dimensions
      for (std::size_t k = 0; k < n; ++k) {
        if (static_cast<int>(k % m) <= m / 2) continue;
        // Negates the index in every dimension modulo its length, peeling digits off k from the
        // last dimension up. For lengths 4 and 8, k = 14 is row 1, column 6; its mirror is row 3,
        // column 2, or 3 * 8 + 2 = 26. The outer modulo keeps index 0 at 0.
        std::size_t rest = k, mirror = 0, scale = 1;
        for (int d = static_cast<int>(lens.size()) - 1; d >= 0; --d) {
          const std::size_t i = rest % lens[d];
          rest /= lens[d];
          mirror += ((lens[d] - i) % lens[d]) * scale;
          scale *= lens[d];
        }
        // The mirror is always a value already read: a column i above m / 2 maps to m - i, which
        // is at most m / 2.
        x[v * n + k] = std::conj(x[v * n + mirror]);
      }
    }
    oracle_dft(lens, static_cast<int>(vecn), 1, x);
    for (std::size_t v = 0; v < vecn; ++v)
      for (std::size_t k = 0; k < n; ++k)
        p->out[vout[v] + sout[k]] = static_cast<bench_real>(x[v * n + k].real());
  }
  // Done after the output is written, so the results stay correct and only a check of the input
  // can notice. In place the input has been replaced by the output anyway, so there is nothing to
  // keep.
  if (faults.clobber_input && !p->in_place) p->in[0] += 1;
}

// The problem as the drivers see it after set-up.
bench_problem *set_up(const char *text) {
  bench_problem *p = bench_problem_parse(text);
  bench_problem_alloc(p);
  bench_problem_zero(p);
  // Backward real problems out of place may lose their input, which is why the rb8 case below
  // counts no runs for input preservation.
  if (p->kind == PROBLEM_REAL && p->sign > 0 && !p->in_place) p->destroy_input = 1;
  return p;
}

class WithFakePlan : public ::testing::Test {
 protected:
  void SetUp() override {
    // The closure is a global shared by the whole test program, so it is saved here for TearDown
    // to restore.
    saved_ = closure_run_plan;
    closure_run_plan = fake_plan;
    faults = fake_faults();
    bench_srand(1);
    // At level 0 verify_problem prints nothing, and verify_line would have no line to parse.
    verbose_level = 1;
  }
  void TearDown() override {
    closure_run_plan = saved_;
    verbose_level = 0;
  }

  // The printed line of a verification, as three numbers.
  static std::vector<double> verify_line(const char *text, int rounds) {
    bench_problem *p = set_up(text);
    ::testing::internal::CaptureStdout();
    verify_problem(p, rounds, kTol);
    const std::string line = ::testing::internal::GetCapturedStdout();
    bench_problem_destroy(p);
    std::vector<double> v(3, -1);
    char end = 0;
    // The fourth conversion takes the character after the third number, which has to be the
    // newline; a line with further figures fails the check below.
    EXPECT_EQ(std::sscanf(line.c_str(), "%lg %lg %lg%c", &v[0], &v[1], &v[2], &end), 4) << line;
    EXPECT_EQ(end, '\n');
    return v;
  }

 private:
  void (*saved_)(bench_problem *) = nullptr;
};

class VerifyLayouts : public WithFakePlan, public ::testing::WithParamInterface<const char *> {};

// Run in a child process, so that a failed comparison, which ends the
// program, is reported under the name of its case.
TEST_P(VerifyLayouts, CorrectPlanPasses) {
  // Exit codes tell the outcomes apart: 0 for a pass, 3 for an error above the bound, 1 from the
  // verifier itself. The negated comparison also sends a NaN to 3.
  EXPECT_EXIT(
      {
        for (double e : verify_line(GetParam(), 3))
          if (!(e <= kTol)) std::exit(3);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "")
      << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Problems, VerifyLayouts,
                         ::testing::Values("8", "b8", "1", "ib8x8", "3x5x7", "8:2", "8:2:3", "8:-1",
                                           "t4x8", "it8x4", "8*4", "8v4", "8*4x2", "8x8v3", "d8",
                                           "/8", "/b8", "/i8", "/8x8*2", "r8", "rb8", "ri8", "rib8",
                                           "r15", "rb15", "ri8x16", "rb8x16", "r8*4", "ri8*4",
                                           "rb8v3", "r8:2", "r6x5x4", "/r8", "/rb8", "/ri8", "r1",
                                           "rb1"),
                         [](const auto &i) {
                           // Test names may hold only letters, digits and underscores and have to
                           // be unique. Adding "8:4" would clash with "8*4", as both become 8_4.
                           std::string s;
                           for (const char *c = i.param; *c; ++c)
                             s += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return s;
                         });

TEST_F(WithFakePlan, RoundsZeroRunsTwenty) {
  // Static because the closure is a plain function pointer, so the lambda cannot capture a local
  // counter.
  static int runs;
  closure_run_plan = [](bench_problem *p) {
    ++runs;
    fake_plan(p);
  };
  // impulse: 2 direct + 2 * 20 * 2; linear: 20 * 3; each shift: 20 * 2
  // (complex problems shift in time and in frequency, real ones in one);
  // input preservation: 20, skipped when the input may be destroyed.
  const struct {
    const char *problem;
    int runs;
  } cases[] = {
      {"8", 2 + 80 + 60 + 80 + 20},
      {"r8", 2 + 80 + 60 + 40 + 20},
      {"rb8", 2 + 80 + 60 + 40},
  };
  for (const auto &c : cases) {
    runs = 0;
    verify_line(c.problem, 0);
    EXPECT_EQ(runs, c.runs) << c.problem;
  }
}

TEST_F(WithFakePlan, SilentAtVerbosityZero) {
  verbose_level = 0;
  bench_problem *p = set_up("8");
  ::testing::internal::CaptureStdout();
  verify_problem(p, 2, kTol);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  bench_problem_destroy(p);
}

// A clobbered input leaves the output right, so it gets past the earlier tests and is caught by
// preserves_input. A skipped vector element spoils the output and already fails the first impulse
// test.
TEST_F(WithFakePlan, FaultyPlansFail) {
  struct Case {
    const char *problem;
    bool clobber, first_only;
    const char *test;
  } cases[] = {
      {"8", true, false, "preserves_input"},    {"r8", true, false, "preserves_input"},
      {"/8:2", true, false, "preserves_input"}, {"8*4", false, true, "impulse 1"},
      {"r8v3", false, true, "impulse 1"},
  };
  for (const Case &c : cases) {
    EXPECT_EXIT(
        {
          faults.clobber_input = c.clobber;
          faults.first_vector_only = c.first_only;
          // not through verify_line: a capture still open when the child
          // exits would leave its file behind
          verify_problem(set_up(c.problem), 2, kTol);
        },
        ::testing::ExitedWithCode(1),
        std::string("^Found relative error [-+.e0-9a-z]+ \\(") + c.test + "\\)\n")
        << c.problem;
  }
}

// Allowed to destroy it, a plan may overwrite its input.
TEST_F(WithFakePlan, InputMayChangeWhenAllowed) {
  // The same fault that fails above has to pass here, whether the d in the problem text or set_up
  // grants the permission. It is set in the parent process and cleared by the next SetUp.
  faults.clobber_input = true;
  for (const char *text : {"d8", "rb8", "/d8"}) {
    for (double e : verify_line(text, 2)) EXPECT_LE(e, kTol) << text;
  }
}

// ------------------------------------------------------------- accuracy

TEST_F(WithFakePlan, AccuracyLine) {
  // Much tighter than kTol, as the accuracy figures should be near rounding level.
  const double bound = VREK_SINGLE ? 1e-5 : 1e-14;
  for (const char *text : {"8", "b12", "15", "r8", "rb8", "r15"}) {
    bench_problem *p = set_up(text);
    ::testing::internal::CaptureStdout();
    accuracy_problem(p, 2, 3);
    const std::string line = ::testing::internal::GetCapturedStdout();
    bench_problem_destroy(p);
    double v[6];
    char end = 0;
    // An assertion rather than an expectation: v has no initial values, so a short line must stop
    // the test before they are read.
    ASSERT_EQ(std::sscanf(line.c_str(), "%lg %lg %lg %lg %lg %lg%c", &v[0], &v[1], &v[2], &v[3],
                          &v[4], &v[5], &end),
              7)
        << line;
    EXPECT_EQ(end, '\n');
    for (double e : v) EXPECT_LT(e, bound) << text << ": " << line;
  }
  // A transform of one point is the identity, so the errors are exactly zero and the line can be
  // compared as text.
  bench_problem *p = set_up("1");
  ::testing::internal::CaptureStdout();
  accuracy_problem(p, 1, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "0.00e+00 0.00e+00 0.00e+00 0.00e+00 0.00e+00 0.00e+00\n");
  bench_problem_destroy(p);
}

// The accuracy driver takes one dimension and no vector loop; other shapes end the program with
// the failed condition in the message. The pattern accepts either of the two source names in front
// of it.
TEST_F(WithFakePlan, AccuracyOfOneTransformOnly) {
  struct Case {
    const char *problem, *assertion;
  } cases[] = {
      {"8x8", "p->sz->rnk == 1"}, {"8*2", "p->vecsz->rnk == 0"}, {"r8x8", "p->sz->rnk == 1"}};
  for (const Case &c : cases) {
    EXPECT_EXIT(
        {
          bench_problem *p = set_up(c.problem);
          accuracy_problem(p, 1, 0);
        },
        ::testing::ExitedWithCode(1),
        std::string("^bench: korrin2/verify-(dft|rdft2):[0-9]+: assertion failed: ") + c.assertion +
            "\n$")
        << c.problem;
  }
}

}  // namespace
