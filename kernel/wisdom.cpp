// Wisdom as text: the memo entries marked to keep, exported through a
// printer and imported through a scanner.
#include "kernel/planner.h"

namespace X(core) {

void planner_export_wisdom(planner *plnr, printer *prt) {
  (void)prt;
  planner_keep_pass(plnr);
}

int planner_import_wisdom(planner *plnr, scanner *sc) {
  (void)plnr;
  (void)sc;
  return 0;
}

}  // namespace X(core)
