// The standard configuration: complex, real-data, then even/odd solvers.
#include "kernel/configure.h"

namespace VREK_NS {

void planner_configure(planner *plnr) {
  dft_solvers_register(plnr);
  rdft_solvers_register(plnr);
  reodft_solvers_register(plnr);
}

}  // namespace VREK_NS
