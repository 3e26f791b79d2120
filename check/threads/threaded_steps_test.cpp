// The threaded Cooley-Tukey steps, complex and halfcomplex: the hooks give
// every twiddle codelet a threaded twin, which plans only for more than one
// thread and leaves loops to the loop solvers; a threaded step and its
// serial twin give the same results bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "check/dft/dft_check.h"
#include "codelet_tables.h"
#include "dft/solvers.h"
#include "dft_codelets.h"
#include "rdft/rdft.h"
#include "threads/threads.h"

using namespace VREK_NS;
using namespace dft_check;

namespace {}  // namespace

TEST(ThreadedCooleyTukey, HooksRegisterAThreadedTwin) {
  auto count_ids = [](const planner *p, const char *name) {
    int n = 0;
    for (unsigned i = 0; i < p->nsolvers; ++i) n += std::string(p->registry[i].reg_nam) == name;
    return n;
  };
  const std::string t1_4 = VREK_XSTR(codelet_t1_4), q1_4 = VREK_XSTR(codelet_q1_4);

  EXPECT_EQ(threads_hooks_set(), 0);
  planner *plnr = planner_create();
  solver_table_exec(dft_structural_table, plnr);
  solver_table_exec(dft_codelet_table, plnr);
  solver_table_exec(dft_q1_codelet_table, plnr);
  threads_hooks_clear();
  EXPECT_EQ(count_ids(plnr, t1_4.c_str()), 3);
  EXPECT_EQ(count_ids(plnr, q1_4.c_str()), 1);

  const solver *thr = find_solver(plnr, t1_4.c_str(), 2);
  for (int nthr : {1, 2, 4}) {
    instance inst(interleaved({{256, 1, 1}}, {}, false));
    plnr->planner_flags = ESTIMATE;
    plnr->nthr = nthr;
    problem *p = inst.make_problem();
    plan *pln = thr->make_plan(p, plnr).release();
    problem_destroy(p);
    if (nthr == 1) {
      EXPECT_EQ(pln, nullptr) << "one thread: the plain step serves";
      continue;
    }
    ASSERT_NE(pln, nullptr);
    EXPECT_EQ(print_plan(pln).rfind("(dft-dit-thr-4/6 \"t1_4\"\n", 0), 0u) << print_plan(pln);
    run(pln, inst);
    EXPECT_LE(inst.error(), tolerance()) << print_plan(pln);
    plan_destroy(pln);
  }
  // A loop is left to the loop solvers.
  instance loop(interleaved({{64, 1, 1}}, {{2, 64, 64}}, false));
  plnr->nthr = 2;
  problem *p = loop.make_problem();
  EXPECT_EQ(thr->make_plan(p, plnr), nullptr);
  problem_destroy(p);
  planner_destroy(plnr);

  planner *plain = planner_create();
  solver_table_exec(dft_codelet_table, plain);
  EXPECT_EQ(count_ids(plain, t1_4.c_str()), 2);
  planner_destroy(plain);
}

namespace {

// The output of a plan made by solver (name, id) with the planner's thread
// count set to nthr, applied to a fresh instance of the layout.
std::vector<real> output_of(planner *plnr, const char *name, int id, int nthr, const layout &l,
                            std::string *printed) {
  instance inst(l);
  problem *p = inst.make_problem();
  plnr->planner_flags = ESTIMATE;
  plnr->problem_flags = 0;
  plnr->nthr = nthr;
  const solver *s = find_solver(plnr, name, id);
  plan *pln = s ? s->make_plan(p, plnr).release() : nullptr;
  problem_destroy(p);
  if (!pln) return {};
  *printed = print_plan(pln);
  run(pln, inst);
  plan_destroy(pln);
  return inst.l.one_buffer ? inst.in : inst.out;
}

}  // namespace

// A threaded step and its serial twin do the same arithmetic on the same
// data: their outputs agree bit for bit.
TEST(ThreadedSteps, MatchTheirSerialTwinsBitForBit) {
  static const solver_table_entry table[] = {
      VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_vrank_geq1_register)),
      VREK_SOLVER_TABLE_ENTRY(VREK_X(codelet_m1_64)),
      VREK_SOLVER_TABLE_ENTRY(VREK_X(codelet_t1_4)),
      VREK_SOLVER_TABLE_ENTRY(VREK_X(dft_thr_vrank_geq1_register)),
      VREK_SOLVER_TABLE_END,
  };
  threads_hooks_set();
  planner *plnr = planner_create();
  solver_table_exec(table, plnr);
  threads_hooks_clear();
  const std::string loop = VREK_XSTR(dft_vrank_geq1_register),
                    thr_loop = VREK_XSTR(dft_thr_vrank_geq1_register),
                    t1_4 = VREK_XSTR(codelet_t1_4);
  struct {
    const char *serial_name, *threaded_name;
    int serial_id, threaded_id;
    layout l;
    const char *threaded_head;
  } cases[] = {
      {t1_4.c_str(), t1_4.c_str(), 0, 2, interleaved({{256, 1, 1}}, {}, false), "(dft-dit-thr-4/6"},
      {t1_4.c_str(), t1_4.c_str(), 0, 2, interleaved({{256, 3, 1}}, {}, false), "(dft-dit-thr-4/6"},
      {loop.c_str(), thr_loop.c_str(), 0, 0, interleaved({{64, 1, 1}}, {{10, 64, 64}}, false),
       "(dft-thr-vrank>=1-x4/1"},
      {loop.c_str(), thr_loop.c_str(), 1, 1,
       interleaved({{64, 1, 1}}, {{3, 64, 64}, {5, 200, 200}}, false), "(dft-thr-vrank>=1-x3/-1"},
  };
  for (auto &c : cases) {
    std::string serial_print, threaded_print;
    const std::vector<real> serial =
        output_of(plnr, c.serial_name, c.serial_id, 1, c.l, &serial_print);
    const std::vector<real> threaded =
        output_of(plnr, c.threaded_name, c.threaded_id, 4, c.l, &threaded_print);
    ASSERT_FALSE(serial.empty()) << c.threaded_head;
    ASSERT_FALSE(threaded.empty()) << c.threaded_head;
    EXPECT_EQ(threaded_print.rfind(c.threaded_head, 0), 0u) << threaded_print;
    EXPECT_EQ(std::memcmp(serial.data(), threaded.data(), serial.size() * sizeof(real)), 0)
        << serial_print << "\n"
        << threaded_print;
  }
  planner_destroy(plnr);
}

// ---- the threaded halfcomplex steps

namespace {

// A planner with the real-data solvers and the threads hooks.
struct halfcomplex_planner {
  planner *plnr;
  halfcomplex_planner() {
    threads_hooks_set();
    plnr = planner_create();
    rdft_solvers_register(plnr);
    threads_hooks_clear();
  }
  ~halfcomplex_planner() { planner_destroy(plnr); }

  // The plan of solver (codelet, id) for a real transform of kind k and
  // size n with unit strides (in place or not, with a loop of vl), or null.
  plan *make(const char *codelet, int id, int nthr, unsigned pflags, unsigned problem_flags,
             rdft_kind k, int n, int vl, bool in_place, std::vector<real> *in,
             std::vector<real> *out) {
    in->assign(static_cast<std::size_t>(n * vl), 0);
    out->assign(in->size(), std::numeric_limits<real>::quiet_NaN());
    for (std::size_t i = 0; i < in->size(); ++i)
      (*in)[i] = static_cast<real>(std::sin(0.37 * i + 0.1));
    real *O = in_place ? in->data() : out->data();
    const tensor_ptr sz(tensor_create_1d(n, 1, 1)), vecsz(tensor_create_1d(vl, n, n));
    problem_ptr p(rdft_problem_create_1(sz.get(), vecsz.get(), in->data(), O, k));
    plnr->planner_flags = static_cast<uint16_t>(ESTIMATE | pflags);
    plnr->problem_flags = problem_flags;
    plnr->nthr = nthr;
    const solver *s = find_solver(plnr, (std::string(VREK_XSTR(codelet_)) + codelet).c_str(), id);
    plan *pln = s ? s->make_plan(p.get(), plnr).release() : nullptr;
    if (pln) {
      plan_awake(pln, 1);
      pln->solve(p.get());
      plan_awake(pln, 0);
    }
    return pln;
  }
};

}  // namespace

// The threaded steps run the same codelet calls on the same columns as
// their serial twins, only cut into blocks: the outputs agree bit for bit.
TEST(ThreadedSteps, HalfcomplexStepsMatchTheirSerialTwinsBitForBit) {
  halfcomplex_planner hp;
  // (Without the real-data structural solvers the children can be planned
  // out of place only, and with a size of a codelet in the columns.)
  struct {
    const char *codelet;
    rdft_kind kind;
    int n;
    const char *head;
  } cases[] = {
      {"hf_4", R2HC, 256, "(rdft-dit-thr-4/"},    {"hf_8", R2HC, 8 * 16, "(rdft-dit-thr-8/"},
      {"hf2_8", R2HC, 512, "(rdft-dit-thr-8/"},   {"hb_4", HC2R, 256, "(rdft-dif-thr-4/"},
      {"hb_8", HC2R, 8 * 32, "(rdft-dif-thr-8/"},
  };
  for (auto &c : cases) {
    std::vector<real> in1, out1, in2, out2;
    plan *serial = hp.make(c.codelet, 0, 1, 0, DESTROY_INPUT, c.kind, c.n, 1, false, &in1, &out1);
    plan *threaded = hp.make(c.codelet, 2, 4, 0, DESTROY_INPUT, c.kind, c.n, 1, false, &in2, &out2);
    ASSERT_NE(serial, nullptr) << c.codelet << " " << c.n;
    ASSERT_NE(threaded, nullptr) << c.codelet << " " << c.n;
    EXPECT_EQ(print_plan(threaded).rfind(c.head, 0), 0u) << print_plan(threaded);
    EXPECT_EQ(std::memcmp(out1.data(), out2.data(), out1.size() * sizeof(real)), 0)
        << print_plan(serial) << "\n"
        << print_plan(threaded);
    plan_destroy(serial);
    plan_destroy(threaded);
  }
}

TEST(ThreadedSteps, HalfcomplexRefusals) {
  halfcomplex_planner hp;
  struct {
    const char *why;
    const char *codelet;
    int nthr;
    unsigned pflags, problem_flags;
    rdft_kind kind;
    int n, vl;
    bool in_place, applies;
  } cases[] = {
      {"forward", "hf_4", 2, 0, 0, R2HC, 64, 1, false, true},
      {"one thread", "hf_4", 1, 0, 0, R2HC, 64, 1, false, false},
      {"a loop", "hf_4", 4, 0, 0, R2HC, 64, 3, false, false},
      {"backward kind only", "hf_4", 4, 0, 0, HC2R, 64, 1, false, false},
      {"poor split", "hf_4", 4, PRUNE_POOR, 0, R2HC, 16, 1, false, false},
      {"no unthreaded rule", "hf_4", 4, PRUNE_POOR | PRUNE_UNTHREADED | CT_NO_VECTOR_LOOP, 0, R2HC,
       64, 1, false, true},
      {"backward out of place keeps its input", "hb_4", 4, 0, 0, HC2R, 64, 1, false, false},
      {"backward out of place may destroy it", "hb_4", 4, 0, DESTROY_INPUT, HC2R, 64, 1, false,
       true},
  };
  for (auto &c : cases) {
    std::vector<real> in, out;
    plan *pln = hp.make(c.codelet, 2, c.nthr, c.pflags, c.problem_flags, c.kind, c.n, c.vl,
                        c.in_place, &in, &out);
    EXPECT_EQ(pln != nullptr, c.applies) << c.why;
    plan_destroy(pln);
  }
}
