// A direct-sum DFT in long double over packed row-major arrays, the oracle
// of the verifier's unit tests.
#ifndef VREK_CHECK_DFT_ORACLE_H
#define VREK_CHECK_DFT_ORACLE_H

#include <cmath>
#include <complex>
#include <vector>

using cld = std::complex<long double>;

// x holds vecn transforms of shape dims, row-major; transformed in place.
inline void oracle_dft(const std::vector<int> &dims, int vecn, int sign, std::vector<cld> &x) {
  int n = 1;
  for (int m : dims) n *= m;
  int nb = 1, na = n;
  for (int m : dims) {
    na /= m;
    std::vector<cld> col(m);
    for (int v = 0; v < vecn; ++v)
      for (int ib = 0; ib < nb; ++ib)
        for (int ia = 0; ia < na; ++ia) {
          auto at = [&](int i) -> cld & {
            return x[static_cast<std::size_t>(v) * n + (ib * m + i) * na + ia];
          };
          for (int k = 0; k < m; ++k) {
            cld s = 0;
            for (int i = 0; i < m; ++i) {
              const long double a = 2 * 3.14159265358979323846264338327950288L * ((i * k) % m) / m;
              s += at(i) * cld(std::cos(a), sign * std::sin(a));
            }
            col[k] = s;
          }
          for (int k = 0; k < m; ++k) at(k) = col[k];
        }
    nb *= m;
  }
}

#endif
