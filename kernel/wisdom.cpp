// Wisdom as text: the memo entries marked to keep, one record per entry with
// its solver named by registration name and id.  Import is all or nothing:
// a copy of the memo is restored when any record fails.
#include <cstring>

#include "kernel/planner.h"
#include "kernel/print.h"

namespace VREK_NS {
namespace {

// The same first word in every build; the second names the precision.
#define VREK_WISDOM_HEADER "(" VREK_VERSION " " VREK_XSTR(wisdom)

int find_registration(const planner *plnr, const char *name, int id) {
  const uint32_t h = string_hash(name);
  for (unsigned i = 0; i < plnr->nsolvers; ++i) {
    const solver_registration &r = plnr->registry[i];
    if (r.reg_id == id && r.nam_hash == h && std::strcmp(r.reg_nam, name) == 0)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

void planner_export_wisdom(planner *plnr, printer *prt) {
  planner_keep_pass(plnr);
  prt->print(VREK_WISDOM_HEADER "%(");
  for (unsigned i = 0; i < plnr->memo_size; ++i) {
    const memo_entry &e = plnr->memo[i];
    if (!(e.flags & VALID) || !(e.flags & KEEP) || e.slvndx < 0) continue;
    const solver_registration &r = plnr->registry[e.slvndx];
    prt->print("(%s %d #x%x #x%M #x%M #x%M #x%M)\n", r.reg_nam, r.reg_id,
               static_cast<unsigned>(e.flags), e.s[0], e.s[1], e.s[2], e.s[3]);
  }
  prt->print("%))\n");
}

int planner_import_wisdom(planner *plnr, scanner *sc) {
  if (!sc->scan(VREK_WISDOM_HEADER)) return 0;

  const unsigned saved_size = plnr->memo_size;
  const unsigned saved_count = plnr->memo_count;
  kernel_array<memo_entry> saved(kernel_new_array<memo_entry>(saved_size));
  std::memcpy(saved.get(), plnr->memo, saved_size * sizeof(memo_entry));

  for (;;) {
    if (sc->scan(")")) return 1;
    char name[64];
    int id = 0, flags = 0;
    problem_signature sig;
    if (!sc->scan("(%*s %d #x%x #x%M #x%M #x%M #x%M)", static_cast<int>(sizeof name), name, &id,
                  &flags, &sig.s[0], &sig.s[1], &sig.s[2], &sig.s[3]))
      break;
    const int slvndx = find_registration(plnr, name, id);
    if (slvndx < 0) break;
    planner_insert(plnr, sig, static_cast<unsigned>(flags) & 0xffffu, slvndx);
  }

  // Leave the memo exactly as it was before the import.
  kernel_free(plnr->memo);
  plnr->memo = saved.release();
  plnr->memo_size = saved_size;
  plnr->memo_count = saved_count;
  return 0;
}

}  // namespace VREK_NS
