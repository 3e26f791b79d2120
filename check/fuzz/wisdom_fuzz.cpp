// Fuzz target of the wisdom import, in its two forms: the planner reading a
// text through a scanner over the bytes, and the public import reading the
// same bytes from a stream.  Properties checked on every input:
//   - both forms accept or refuse it alike, and leave the same records;
//   - an accepted text exports to one that imports again to the same records;
//   - the plans made from accepted wisdom still compute the transform (the
//     seed texts are the wisdom bench writes for these very problems, so
//     mutated records are found and tried).
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "api/api.h"
#include "api/vrek.h"
#include "check/fuzz/fuzz_support.h"
#include "kernel/planner.h"
#include "kernel/print.h"

using namespace VREK_NS;

namespace {

std::string exported() {
  std::string out;
  printer *prt = printer_create_string(&out);
  planner_export_wisdom(global_planner(), prt);
  printer_destroy(prt);
  return out;
}

// The records of an export, whatever order its slots gave them.
std::vector<std::string> records(const std::string &text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  std::sort(v.begin(), v.end());
  return v;
}

int import_text(const std::string &bytes) {
  scanner *sc = scanner_create_string(bytes);
  const int ok = planner_import_wisdom(global_planner(), sc);
  scanner_destroy(sc);
  return ok;
}

int import_file(const std::string &bytes) {
  // A stream of no bytes cannot be opened on memory; a temporary file is.
  std::FILE *f = bytes.empty() ? std::tmpfile()
                               : fmemopen(const_cast<char *>(bytes.data()), bytes.size(), "r");
  if (!f) fuzz_fail("cannot open a stream on %zu bytes", bytes.size());
  const int ok = VREK_X(import_wisdom_from_file)(f);
  std::fclose(f);
  return ok;
}

// One transform planned as bench plans it (estimated, through the same
// public entry), run on random data and compared with the sum that
// defines it.
struct probe {
  const char *problem;  // in bench's problem syntax
  int n0, n1;           // n1 = 0: one dimension
  int howmany;
  bool in_place;
  int sign;
};

const probe probes[] = {
    {"64", 64, 0, 1, false, -1},     {"60", 60, 0, 1, false, -1},   {"97", 97, 0, 1, false, -1},
    {"ib16x16", 16, 16, 1, true, 1}, {"b24*3", 24, 0, 3, false, 1},
};

void check_probe(const probe &t) {
  const int n = t.n1 ? t.n0 * t.n1 : t.n0;
  const int total = n * t.howmany;
  std::vector<real> in(2 * static_cast<std::size_t>(total)), out(t.in_place ? 0 : in.size());
  real *pi = in.data(), *po = t.in_place ? pi : out.data();
  const unsigned flags = VREK_ESTIMATE;
  VREK_X(plan) pln;
  if (t.howmany > 1) {
    pln = VREK_X(plan_many_dft)(1, &t.n0, t.howmany, pi, nullptr, 1, t.n0, po, nullptr, 1, t.n0,
                                t.sign, flags);
  } else if (t.n1) {
    pln = VREK_X(plan_dft_2d)(t.n0, t.n1, pi, po, t.sign, flags);
  } else {
    pln = VREK_X(plan_dft_1d)(t.n0, pi, po, t.sign, flags);
  }
  if (!pln) fuzz_fail("no plan for %s under the imported wisdom", t.problem);

  std::vector<std::complex<long double>> x(total);
  unsigned seed = 12345;
  for (int k = 0; k < total; ++k) {
    seed = seed * 1103515245u + 12345u;
    const real re = static_cast<real>((seed >> 8) % 2001) / 1000 - 1;
    seed = seed * 1103515245u + 12345u;
    const real im = static_cast<real>((seed >> 8) % 2001) / 1000 - 1;
    in[2 * k] = re;
    in[2 * k + 1] = im;
    x[k] = {re, im};
  }
  VREK_X(execute)(pln);
  VREK_X(destroy_plan)(pln);

  // Each transform of the batch, over both dimensions row-major.
  const long double pi2 = 6.283185307179586476925286766559L * t.sign;
  const int n0 = t.n0, n1 = t.n1 ? t.n1 : 1;
  long double err = 0, mag = 0;
  for (int v = 0; v < t.howmany; ++v)
    for (int k0 = 0; k0 < n0; ++k0)
      for (int k1 = 0; k1 < n1; ++k1) {
        std::complex<long double> y = 0;
        for (int j0 = 0; j0 < n0; ++j0)
          for (int j1 = 0; j1 < n1; ++j1) {
            const long double a = pi2 * (static_cast<long double>(j0 * k0 % n0) / n0 +
                                         static_cast<long double>(j1 * k1 % n1) / n1);
            y += x[v * n + j0 * n1 + j1] * std::complex<long double>(std::cos(a), std::sin(a));
          }
        const int at = v * n + k0 * n1 + k1;
        const std::complex<long double> got(po[2 * at], po[2 * at + 1]);
        err = std::max(err, std::abs(got - y));
        mag = std::max(mag, std::abs(y));
      }
  const long double tolerance = sizeof(real) == 4 ? 1e-4L : 1e-12L;
  if (!(err <= tolerance * mag))
    fuzz_fail("%s planned from imported wisdom: error %Lg of %Lg", t.problem, err, mag);
}

void init_once() {
  static bool done = false;
  if (done) return;
  done = true;
  // bench registers the threaded solvers before it reads wisdom, and the
  // wisdom it writes may name them.
  if (!VREK_X(init_threads)()) fuzz_fail("cannot start threads");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  init_once();
  const std::string bytes(reinterpret_cast<const char *>(data), size);

  VREK_X(forget_wisdom)();
  const int text_ok = import_text(bytes);
  const std::string text_export = exported();

  VREK_X(forget_wisdom)();
  const int file_ok = import_file(bytes);
  const std::string file_export = exported();
  if (text_ok != file_ok)
    fuzz_fail("the text import answers %d, the file import %d", text_ok, file_ok);
  if (records(text_export) != records(file_export))
    fuzz_fail("the text and file imports leave different records:\n%s---\n%s", text_export.c_str(),
              file_export.c_str());

  if (text_ok) {
    VREK_X(forget_wisdom)();
    if (!import_text(text_export))
      fuzz_fail("exported wisdom does not import:\n%s", text_export.c_str());
    const std::string again = exported();
    if (records(again) != records(text_export))
      fuzz_fail("exported wisdom imports to other records:\n%s---\n%s", text_export.c_str(),
                again.c_str());
    VREK_X(forget_wisdom)();
    import_text(bytes);
    for (const probe &t : probes) check_probe(t);
  }
  VREK_X(forget_wisdom)();
  return 0;
}
