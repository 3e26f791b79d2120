// The rows of the manifest, and what checks them.
#include "manifest.h"

#include <set>
#include <stdexcept>

namespace gen {

namespace {

// ------------------------------------------------------------------ kinds

// No-twiddle complex: n1 and m1.
const Kind direct{define_direct, nullptr, {&dft_direct_interface, "dft_direct_codelet_register", "n1_traits"}};
// Twiddle complex: t1 reads every power, t2 its stored powers.
const Kind twiddle{define_twiddle, nullptr, {&dft_twiddle_interface, "dft_twiddle_codelet_register", "twiddle_traits"}};
// Square twiddle: q1.
const Kind square{define_square, nullptr, {&dft_ditf_interface, "dft_ditf_codelet_register", "twiddle_traits"}};

}  // namespace

namespace {

const std::vector<TableSpec> &tables() {
  static const std::vector<TableSpec> t = {
      {"dft_codelet_table", "dft", false},       {"dft_q1_codelet_table", "dft", false},
      {"dft_simd_codelet_table", "dft", true},   {"rdft_r2hc_codelet_table", "rdft", false},
      {"rdft_hc2r_codelet_table", "rdft", false}, {"rdft_r2r_codelet_table", "rdft", false},
  };
  return t;
}

// Members: {size, add, mul, fma} as the descriptors state them, and for t2
// the powers read from the table.
const std::vector<Row> &rows() {
  static const std::vector<Row> rows = {
      {"n1", direct,
       {{2, 4, 0, 0}, {3, 10, 2, 2}, {4, 16, 0, 0}, {5, 26, 6, 6}, {6, 32, 4, 4}, {7, 36, 12, 24},
        {8, 52, 4, 0}, {9, 60, 20, 20}, {10, 72, 12, 12}, {11, 60, 20, 80}, {12, 88, 8, 8}, {13, 138, 30, 38},
        {14, 100, 24, 48}, {15, 128, 28, 28}, {16, 136, 16, 8}},
       "dft_codelet_table", Targets::scalar},
      {"m1", direct, {{16, 136, 16, 8}, {32, 340, 52, 32}, {64, 808, 144, 104}}, "dft_codelet_table",
       Targets::scalar},
      {"t1", twiddle,
       {{2, 4, 2, 2}, {3, 10, 6, 6}, {4, 16, 6, 6}, {5, 26, 14, 14}, {6, 32, 14, 14}, {7, 36, 24, 36},
        {8, 52, 18, 14}, {9, 60, 36, 36}, {10, 72, 30, 30}, {12, 88, 30, 30}, {15, 128, 56, 56},
        {16, 136, 46, 38}, {32, 340, 114, 94}, {64, 808, 270, 230}},
       "dft_codelet_table", Targets::scalar},
      {"t2", twiddle,
       {{4, 16, 8, 8, {1, 3}}, {8, 56, 26, 18, {1, 3, 7}}, {16, 156, 68, 40, {1, 3, 9, 15}},
        {32, 376, 168, 112, {1, 3, 9, 27}}, {64, 880, 386, 274, {1, 3, 9, 27, 63}}},
       "dft_codelet_table", Targets::scalar},
      {"q1", square,
       {{2, 8, 4, 4}, {4, 64, 24, 24}, {8, 416, 144, 112}, {3, 30, 18, 18}, {5, 130, 70, 70}, {6, 192, 84, 84}},
       "dft_q1_codelet_table", Targets::scalar},
  };
  return rows;
}

}  // namespace

Manifest manifest() { return {rows(), tables()}; }

const std::map<std::string, std::string> &count_waivers() {
  static const std::map<std::string, std::string> w = {};
  return w;
}

// ------------------------------------------------------------------ rules

std::string member_name(const Row &r, const Member &m) { return std::string(r.family) + "_" + std::to_string(m.n); }

const TableSpec &table_of(const Manifest &mf, const Row &r) {
  for (const TableSpec &t : mf.tables)
    if (std::string(t.name) == r.table) return t;
  throw std::runtime_error(std::string(r.family) + ": no codelet table " + r.table);
}

std::vector<const Target *> targets_of(const Row &r) {
  if (r.targets == Targets::scalar) return {&scalar_target()};
  return {&sse2_target(), &sse_target()};
}

void validate(const Manifest &mf) {
  std::set<std::string> families, members, names;
  for (const TableSpec &t : mf.tables)
    if (!names.insert(t.name).second) throw std::runtime_error(std::string("table ") + t.name + " named twice");
  for (const Row &r : mf.rows) {
    const std::string fam = r.family;
    if (!families.insert(fam).second) throw std::runtime_error("family " + fam + " named twice");
    if (r.members.empty()) throw std::runtime_error("family " + fam + " has no members");
    const TableSpec *table = nullptr;
    for (const TableSpec &t : mf.tables)
      if (std::string(t.name) == r.table) table = &t;
    if (!table) throw std::runtime_error(fam + ": no codelet table " + r.table);
    if (table->vector != (r.targets == Targets::simd))
      throw std::runtime_error(fam + ": " + (table->vector ? "a scalar family in the vector table " : "a vector family in the scalar table ") +
                               r.table);
    if (!r.kind.define || !r.kind.binding.iface || !r.kind.binding.registrar || !r.kind.binding.traits)
      throw std::runtime_error(fam + ": an incomplete kind");
    for (const Member &m : r.members)
      if (!members.insert(member_name(r, m)).second)
        throw std::runtime_error("member " + member_name(r, m) + " named twice");
  }
}

Definition checked_definition(const Row &r, const Member &m) {
  const std::string nm = member_name(r, m);
  try {
    Definition d = r.kind.define(nm, m);
    if (r.kind.passes) r.kind.passes(d);
    self_check(d);
    Counts c = counted(d);
    const Counts &t = d.counts;
    if ((c.additions() != t.additions() || c.multiplications() != t.multiplications()) && !count_waivers().count(nm))
      throw std::runtime_error("counted " + std::to_string(c.additions()) + " additions and " +
                               std::to_string(c.multiplications()) + " multiplications, the descriptor says " +
                               std::to_string(t.additions()) + " and " + std::to_string(t.multiplications()));
    return d;
  } catch (const std::exception &e) {
    throw std::runtime_error(nm + ": " + e.what());
  }
}

std::vector<Definition> checked_definitions(const Row &r) {
  std::vector<Definition> defs;
  for (const Member &m : r.members) defs.push_back(checked_definition(r, m));
  return defs;
}

}  // namespace gen
