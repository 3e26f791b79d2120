// The constants a member's network multiplies by, where the network is
// chosen for them: the size-13 kernels (scalar, real and vector) and the
// shifted 15-point kernel hold exactly their listed sets, each value once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "gen/manifest.h"

namespace gen {
namespace {

// The distinct constants of the live graph, in increasing order.
std::vector<long double> constants(const Dag &g) {
  std::set<long double> k;
  std::vector<bool> live = g.live();
  for (std::size_t i = 0; i < g.nodes().size(); ++i)
    if (live[i] && g.node(int(i)).op == Op::mulk) k.insert(g.node(int(i)).k);
  return {k.begin(), k.end()};
}

Definition member_definition(const std::string &family, int n) {
  for (const Row &r : manifest().rows)
    if (family == r.family)
      for (const Member &m : r.members)
        if (m.n == n) return checked_definition(r, m);
  throw std::logic_error("no member " + family + "_" + std::to_string(n));
}

// The Rader form of 13: the parts of B_m = (1/12) sum_q exp(-2 pi i 2^q /
// 13) exp(-2 pi i q m / 12) it multiplies by, with the 3-point constants,
// sqrt 3 and 2.
const std::vector<double> kThirteen = {0.01159910560576829,
                                       0.07590298603719386,
                                       0.08333333333333333,
                                       0.1138544790557908,
                                       0.13298312460741865,
                                       0.15689139105158462,
                                       0.1741386011521359,
                                       0.2517685164318833,
                                       0.25826039031174486,
                                       0.2659662492148373,
                                       0.2562476715829366,
                                       0.30023863596633266,
                                       0.3004626062886658,
                                       0.3873905854676173,
                                       0.5,
                                       0.5035370328637666,
                                       0.5751407294740031,
                                       0.8660254037844386,
                                       1.7320508075688772,
                                       2.0};
// The shifted 15-point split on the constants of sizes 3 and 5, none a
// product of them.
const std::vector<double> kShiftedFifteen = {0.25,
                                             0.30901699437494745,
                                             0.5,
                                             0.5590169943749475,
                                             0.5877852522924731,
                                             0.8090169943749475,
                                             0.8660254037844386,
                                             0.9510565162951535};

TEST(Constants, MembersHoldTheirListedSets) {
  struct Case {
    const char *family;
    int n;
    const std::vector<double> &want;
  } cases[] = {{"n1", 13, kThirteen},          {"r2hc", 13, kThirteen}, {"n1fv", 13, kThirteen},
               {"n1bv", 13, kThirteen},        {"n2fv", 13, kThirteen}, {"n2bv", 13, kThirteen},
               {"r2hcII", 15, kShiftedFifteen}};
  for (const Case &c : cases) {
    std::vector<long double> got = constants(member_definition(c.family, c.n).graph);
    std::vector<double> want = c.want;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got.size(), want.size()) << c.family << "_" << c.n;
    if (got.size() != want.size()) continue;
    for (std::size_t i = 0; i < want.size(); ++i)
      EXPECT_DOUBLE_EQ(double(got[i]), want[i]) << c.family << "_" << c.n << " constant " << i;
  }
}

}  // namespace
}  // namespace gen
