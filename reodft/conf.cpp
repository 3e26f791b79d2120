// The even and odd real-to-real solvers of a standard planner, in search
// order.
#include "reodft/reodft.h"

namespace VREK_NS {
namespace {

const solver_table_entry reodft_solver_table[] = {
    VREK_SOLVER_TABLE_ENTRY(VREK_X(redft00e_r2hc_pad_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(rodft00e_r2hc_pad_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(reodft010e_r2hc_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(reodft11e_radix2_r2hc_register)),
    VREK_SOLVER_TABLE_ENTRY(VREK_X(reodft11e_r2hc_odd_register)),
    VREK_SOLVER_TABLE_END};

}  // namespace

void reodft_solvers_register(planner *plnr) { solver_table_exec(reodft_solver_table, plnr); }

}  // namespace VREK_NS
