// The threaded vector loops of the three kinds: how they cut a loop and
// plan its blocks, and, for the real data, which dimension they pick and
// that they give the serial loops' results bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "check/dft/complex_planner.h"
#include "codelet_tables.h"
#include "dft/solvers.h"
#include "dft/kind_desc.h"
#include "rdft/rdft.h"
#include "rdft/solvers.h"
#include "rdft/kind_desc.h"
#include "threads/threads.h"

using namespace VREK_NS;
using namespace complex_planner;

namespace {

const solver_table_entry thr_loop_table[] = {
    VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_thr_vrank_geq1_register)),
    VREK_SOLVER_TABLE_END,
};

void register_as(planner *plnr, const char *name, solver *s) {
  plnr->cur_reg_nam = name;
  plnr->cur_reg_id = 0;
  solver_register(plnr, s);
  plnr->cur_reg_nam = nullptr;
}

// What a child of the loop was planned for: the loop length, the offset of
// its first array in reals, the planner's thread count.
struct planned_child {
  int vl;
  std::ptrdiff_t offset;
  int nthr;
  bool operator==(const planned_child &o) const {
    return std::tie(vl, offset, nthr) == std::tie(o.vl, o.offset, o.nthr);
  }
};

// The array of a kind's bundle on which the recording plans measure
// offsets.
real *first_array(const dft_kind_desc::arrays &a) { return a.ri; }
real *first_array(const rdft_kind_desc::arrays &a) { return a.I; }
real *first_array(const rdft2_kind_desc::arrays &a) { return a.r; }

// What the recording solver and its plans share with the test.
struct recording {
  int whole = 0, vs = 0;
  const real *base = nullptr;
  std::vector<planned_child> planned;
  std::mutex mu;
  std::vector<int> ran;
};

// Counts the vectors it runs, by their offsets.
template <class K>
struct recording_plan final : K::template plan_base<recording_plan<K>> {
  void run(const typename K::arrays &a) {
    std::lock_guard<std::mutex> lock(rec->mu);
    for (int v = 0; v < vl; ++v)
      rec->ran[ptr_diff_reals(first_array(a), rec->base) / rec->vs + v]++;
  }
  void print(printer *p) const override { p->print("(stub)"); }
  recording *rec = nullptr;
  int vl = 0;
};

// Plans the loops of kind K shorter than the whole (the blocks of the loop
// under test, and of the loops the search nests in them), recording what
// they were planned for.
template <class K>
struct recording_solver final : solver {
  plan_ptr make_plan(const problem *p_, planner *plnr) const override {
    const typename K::problem *p = problem_of_kind<K>(p_);
    if (!p) return nullptr;
    const int vl = p->vecsz->rnk == 0 ? 1 : p->vecsz->dims[0].n;
    if (p->vecsz->rnk > 1 || vl >= rec->whole) return nullptr;
    rec->planned.push_back(
        {vl, ptr_diff_reals(first_array(K::arrays_of(p)), rec->base), plnr->nthr});
    recording_plan<K> *pln = new recording_plan<K>;
    pln->rec = rec;
    pln->vl = vl;
    return plan_ptr(pln);
  }
  recording *rec = nullptr;
};

// The threaded loop of each kind, and a problem of the kind of 16 points
// over a loop of n vectors is reals apart, from the arrays in and out.
template <class K>
struct loop_kind;
template <>
struct loop_kind<dft_kind_desc> {
  static void register_loop(planner *plnr) { solver_table_exec(thr_loop_table, plnr); }
  static problem *create(int n, int is, real *in, real *out) {
    return dft_problem_create_consuming(tensor_create_1d(16, 2, 2), tensor_create_1d(n, is, is), in,
                                        in + 1, out, out + 1)
        .release();
  }
};
template <>
struct loop_kind<rdft_kind_desc> {
  static void register_loop(planner *plnr) {
    static const solver_table_entry table[] = {
        VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft_thr_vrank_geq1_register)),
        VREK_SOLVER_TABLE_END,
    };
    solver_table_exec(table, plnr);
  }
  static problem *create(int n, int is, real *in, real *out) {
    return rdft_problem_create_1_consuming(tensor_create_1d(16, 1, 1), tensor_create_1d(n, is, is),
                                           in, out, R2HC)
        .release();
  }
};
template <>
struct loop_kind<rdft2_kind_desc> {
  static void register_loop(planner *plnr) {
    static const solver_table_entry table[] = {
        VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft2_thr_vrank_geq1_register)),
        VREK_SOLVER_TABLE_END,
    };
    solver_table_exec(table, plnr);
  }
  static problem *create(int n, int is, real *in, real *out) {
    return rdft2_problem_create_consuming(tensor_create_1d(16, 1, 2), tensor_create_1d(n, is, is),
                                          in, out, out + 1, R2HC)
        .release();
  }
};

template <class K>
class ThreadedLoop : public ::testing::Test {};
using loop_kinds = ::testing::Types<dft_kind_desc, rdft_kind_desc, rdft2_kind_desc>;
struct loop_kind_names {
  template <class K>
  static std::string GetName(int) {
    return K::name;
  }
};
TYPED_TEST_SUITE(ThreadedLoop, loop_kinds, loop_kind_names);

}  // namespace

// The loop cuts its dimension into ceil(n / T) vectors a block and plans
// each block with the threads left over for it; the planner's count is
// the caller's again afterwards, and every vector runs once.
TYPED_TEST(ThreadedLoop, HandsBlocksAndThreadsToItsChildren) {
  using K = TypeParam;
  struct {
    int n, nthr;
    std::vector<int> blocks;
    int child_nthr;
    int parts;
  } cases[] = {
      {10, 4, {3, 3, 3, 1}, 1, 4},
      {3, 8, {1, 1, 1}, 3, 3},
      {8, 3, {3, 3, 2}, 1, 3},
      {5, 4, {2, 2, 1}, 2, 3},
      {2, INT_MAX, {1, 1}, INT_MAX / 2 + 1, 2},
  };
  for (auto &c : cases) {
    const int is = 40;  // reals from one vector to the next
    std::vector<real> in(static_cast<std::size_t>(c.n * is), 0), out(in.size(), 0);
    recording rec;
    rec.whole = c.n;
    rec.vs = is;
    rec.base = in.data();
    rec.ran.assign(static_cast<std::size_t>(c.n), 0);
    recording_solver<K> *stub = new recording_solver<K>;
    stub->rec = &rec;

    // The stub comes first, so that it wins the ties with a loop nested in
    // a block and every block is its plan.
    planner *plnr = planner_create();
    register_as(plnr, "test_stub", stub);
    loop_kind<K>::register_loop(plnr);
    planner_map_flags(plnr, VREK_ESTIMATE);
    plnr->nthr = c.nthr;
    problem *p = loop_kind<K>::create(c.n, is, in.data(), out.data());
    plan *pln = planner_make_plan(plnr, p).release();
    ASSERT_NE(pln, nullptr) << c.n << " over " << c.nthr;
    EXPECT_EQ(plnr->nthr, c.nthr);
    const std::string head =
        "(" + std::string(K::name) + "-thr-vrank>=1-x" + std::to_string(c.parts) + "/1";
    EXPECT_EQ(print_plan(pln).rfind(head, 0), 0u) << print_plan(pln);

    // The children of the loop under test, in the order planned, without
    // the blocks of the loops tried inside them.
    std::vector<planned_child> want, children;
    int start = 0;
    for (int b : c.blocks) {
      want.push_back({b, static_cast<std::ptrdiff_t>(start) * is, c.child_nthr});
      start += b;
    }
    for (const planned_child &pc : rec.planned)
      if (pc.nthr == c.child_nthr) children.push_back(pc);
    EXPECT_EQ(children, want) << c.n << " over " << c.nthr;

    plan_awake(pln, 1);
    pln->solve(p);
    plan_awake(pln, 0);
    EXPECT_EQ(rec.ran, std::vector<int>(static_cast<std::size_t>(c.n), 1))
        << c.n << " over " << c.nthr;

    plan_destroy(pln);
    problem_destroy(p);
    planner_destroy(plnr);
  }
}

TEST(ThreadedDftLoop, RefusesOneThreadAndLoopsItCannotCut) {
  planner *plnr = planner_create();
  solver_table_exec(thr_loop_table, plnr);
  register_as(plnr, "test_naive", new naive_solver);
  const solver *first = find_solver(plnr, VREK_XSTR(dft_thr_vrank_geq1_register), 0);
  const solver *second = find_solver(plnr, VREK_XSTR(dft_thr_vrank_geq1_register), 1);
  struct {
    const char *why;
    layout l;
    int nthr;
    unsigned flags;
    bool first, second;
  } cases[] = {
      {"one thread", interleaved({{8, 1, 1}}, {{4, 8, 8}}, false), 1, 0, false, false},
      {"no loop", interleaved({{8, 1, 1}}, {}, false), 4, 0, false, false},
      {"one loop: the second sibling picks it too", interleaved({{8, 1, 1}}, {{4, 8, 8}}, false), 4,
       0, true, false},
      {"two loops", interleaved({{8, 1, 1}}, {{4, 8, 8}, {3, 40, 40}}, false), 4, 0, true, true},
      {"in place needs equal strides", interleaved({{8, 1, 1}}, {{4, 8, 16}}, true), 4, 0, false,
       false},
      {"first dimension only", interleaved({{8, 1, 1}}, {{4, 8, 8}, {3, 40, 40}}, false), 4,
       FIRST_VECTOR_DIM_ONLY, true, false},
      {"no pruning rule", interleaved({{8, 1, 1}}, {{4, 8, 8}}, false), 4,
       PRUNE_POOR | PRUNE_UNTHREADED, true, false},
  };
  for (auto &c : cases) {
    instance inst(c.l);
    problem *p = inst.make_problem();
    plnr->planner_flags = static_cast<uint16_t>(ESTIMATE | c.flags);
    bool got[2];
    int k = 0;
    for (const solver *s : {first, second}) {
      plnr->nthr = c.nthr;
      plan *pln = s->make_plan(p, plnr).release();
      got[k++] = pln != nullptr;
      if (pln) {
        run(pln, inst);
        EXPECT_LE(inst.error(), tolerance()) << c.why;
        inst.refill();
      }
      plan_destroy(pln);
    }
    EXPECT_EQ(got[0], c.first) << c.why;
    EXPECT_EQ(got[1], c.second) << c.why;
    problem_destroy(p);
  }
  planner_destroy(plnr);
}

// ---- the threaded loops of real data

namespace {

// A planner with the serial and the threaded loops of both real kinds and
// one codelet of 16 points: every vector of either loop runs that codelet.
struct real_loop_planner {
  planner *plnr;
  real_loop_planner() {
    solver_table_entry codelet = {nullptr, nullptr};
    for (const solver_table_entry *e = rdft_r2hc_codelet_table; e->reg_nam; ++e)
      if (std::string(e->reg_nam) == VREK_XSTR(codelet_r2hc_16)) codelet = *e;
    const solver_table_entry table[] = {
        VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft_vrank_geq1_register)),
        VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft2_vrank_geq1_register)),
        codelet,
        VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft_thr_vrank_geq1_register)),
        VREK_SOLVER_TABLE_ENTRY(VREK_X(rdft2_thr_vrank_geq1_register)),
        VREK_SOLVER_TABLE_END,
    };
    plnr = planner_create();
    solver_table_exec(table, plnr);
  }
  ~real_loop_planner() { planner_destroy(plnr); }
};

// Where the real array of a real-input problem lies: apart from the
// complex one, or on its real or its imaginary parts.
enum class real_place { apart, on_real_parts, on_imaginary_parts };

struct real_loop_case {
  const char *why;
  bool rdft2;
  int vl, vis, vos;  // the loop, strides in reals
  real_place place;
  int nthr;
  bool applies;
};

// The output of the loop solver `name` (preference 1) for a 16-point r2hc
// over the case's loop, or an empty vector when it refuses.
std::vector<real> real_loop_output(planner *plnr, const char *name, int nthr,
                                   const real_loop_case &c, std::string *printed) {
  const int span = c.vl * std::max(std::abs(c.vis), std::abs(c.vos)) + 64;
  std::vector<real> in(static_cast<std::size_t>(span)), out(in.size(), 0);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = static_cast<real>(std::sin(0.37 * i + 0.1));
  real *O = c.place == real_place::apart ? out.data() : in.data();
  problem_ptr p;
  if (c.rdft2) {
    // The real array at in + 1 leaves room for the complex array's real
    // parts one real before it.
    real *r = in.data() + 1;
    real *rio = c.place == real_place::apart ? O : c.place == real_place::on_real_parts ? r : r - 1;
    p = rdft2_problem_create_consuming(tensor_create_1d(16, 1, 2),
                                       tensor_create_1d(c.vl, c.vis, c.vos), r, rio, rio + 1, R2HC);
  } else {
    p = rdft_problem_create_1_consuming(tensor_create_1d(16, 1, 1),
                                        tensor_create_1d(c.vl, c.vis, c.vos), in.data(), O, R2HC);
  }
  plnr->planner_flags = ESTIMATE;
  plnr->problem_flags = 0;
  plnr->nthr = nthr;
  const solver *s = find_solver(plnr, name, 0);
  plan *pln = s ? s->make_plan(p.get(), plnr).release() : nullptr;
  if (!pln) return {};
  *printed = print_plan(pln);
  plan_awake(pln, 1);
  pln->solve(p.get());
  plan_awake(pln, 0);
  plan_destroy(pln);
  return c.place == real_place::apart ? out : in;
}

}  // namespace

// The real-data loops pick their dimension as the serial ones do (a
// real-input problem is in place when its real array is either part of the
// complex one, and then needs room for every vector's complex output), and
// where they apply give the serial loop's results bit for bit.
TEST(ThreadedRealLoops, PickTheirDimensionAndMatchTheSerialLoops) {
  real_loop_planner lp;
  const real_loop_case cases[] = {
      {"rdft out of place", false, 10, 16, 20, real_place::apart, 4, true},
      {"rdft in place", false, 10, 16, 16, real_place::on_real_parts, 4, true},
      {"rdft in place, unequal strides", false, 10, 16, 20, real_place::on_real_parts, 4, false},
      {"rdft one thread", false, 10, 16, 16, real_place::apart, 1, false},
      {"rdft2 out of place", true, 10, 16, 18, real_place::apart, 4, true},
      {"rdft2 in place on the real parts", true, 10, 18, 18, real_place::on_real_parts, 4, true},
      {"rdft2 in place on the imaginary parts", true, 7, 18, 18, real_place::on_imaginary_parts, 3,
       true},
      {"rdft2 in place, no room for the complex output", true, 10, 16, 16,
       real_place::on_real_parts, 4, false},
      {"rdft2 in place, unequal strides", true, 10, 18, 20, real_place::on_real_parts, 4, false},
      {"rdft2 one thread", true, 10, 16, 18, real_place::apart, 1, false},
  };
  for (const real_loop_case &c : cases) {
    const std::string loop =
        c.rdft2 ? VREK_XSTR(rdft2_vrank_geq1_register) : VREK_XSTR(rdft_vrank_geq1_register);
    const std::string thr = c.rdft2 ? VREK_XSTR(rdft2_thr_vrank_geq1_register)
                                    : VREK_XSTR(rdft_thr_vrank_geq1_register);
    std::string serial_print, threaded_print;
    const std::vector<real> threaded =
        real_loop_output(lp.plnr, thr.c_str(), c.nthr, c, &threaded_print);
    EXPECT_EQ(!threaded.empty(), c.applies) << c.why;
    if (threaded.empty()) continue;
    const std::vector<real> serial = real_loop_output(lp.plnr, loop.c_str(), 1, c, &serial_print);
    ASSERT_FALSE(serial.empty()) << c.why;
    const std::string head =
        std::string(c.rdft2 ? "(rdft2" : "(rdft") + "-thr-vrank>=1-x" + std::to_string(c.nthr);
    EXPECT_EQ(threaded_print.rfind(head, 0), 0u) << c.why << ": " << threaded_print;
    EXPECT_EQ(std::memcmp(serial.data(), threaded.data(), serial.size() * sizeof(real)), 0)
        << c.why << "\n"
        << serial_print << "\n"
        << threaded_print;
  }
}
