// The calling conventions of the codelets and the targets that spell them.
#include "target.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace gen {

// ------------------------------------------------------------- interfaces

// The conventions are tables, laid out by hand.
// clang-format off
const Interface dft_direct_interface = {
    "dft_direct_codelet", "dft_direct_desc", "void",
    {{"const real *", "ri"}, {"const real *", "ii"}, {"real *", "ro"}, {"real *", "io"}, {"const int *", "is"},
     {"const int *", "os"}, {"int", "v"}, {"int", "ivs"}, {"int", "ovs"}},
    {{RI, "ri", "is", "", false, "ivs"}, {II, "ii", "is", "", false, "ivs"}, {RO, "ro", "os", "", false, "ovs"},
     {IO, "io", "os", "", false, "ovs"}},
    {"", "v", 1, {{"ri", "ivs"}, {"ii", "ivs"}, {"ro", "ovs"}, {"io", "ovs"}}, false},
    4, false, false};

// Shares the signature and descriptor type of dft_direct_interface, so os stays a parameter
// although no array goes through it. The empty table makes address take the literal path with step
// 2: output 3 is ro + 6. The inputs name no lanes distance, so a vector load takes adjacent
// complex values.
const Interface dft_direct_n2_interface = {
    "dft_direct_codelet", "dft_direct_desc", "void",
    {{"const real *", "ri"}, {"const real *", "ii"}, {"real *", "ro"}, {"real *", "io"}, {"const int *", "is"},
     {"const int *", "os"}, {"int", "v"}, {"int", "ivs"}, {"int", "ovs"}},
    {{RI, "ri", "is"}, {II, "ii", "is"}, {RO, "ro", "", "", false, "ovs", 2}, {IO, "io", "", "", false, "ovs", 2}},
    {"", "v", 1, {{"ri", "ivs"}, {"ii", "ivs"}, {"ro", "ovs"}, {"io", "ovs"}}, false},
    4, false, false};

// Works in place: there are no output arrays, and results go back through ri and ii. W has no
// table, so its element k is the literal offset k from the moving pointer.
const Interface dft_twiddle_interface = {
    "dft_twiddle_codelet", "dft_twiddle_desc", "const real *",
    {{"real *", "ri"}, {"real *", "ii"}, {"const real *", "W"}, {"const int *", "ios"}, {"int", "m"}, {"int", "dist"}},
    {{RI, "ri", "ios"}, {II, "ii", "ios"}, {W, "W", ""}},
    {"", "m", 1, {{"ri", "dist"}, {"ii", "dist"}}, true},
    3, true, false};

// Element j*n + k of the square block lies at vs[j] + is[k]; with n = 4, element 6 is ri[vs[1] +
// is[2]]. The descriptor type is that of dft_twiddle_interface.
const Interface dft_ditf_interface = {
    "dft_ditf_codelet", "dft_twiddle_desc", "const real *",
    {{"real *", "ri"}, {"real *", "ii"}, {"const real *", "W"}, {"const int *", "is"}, {"const int *", "vs"},
     {"int", "m"}, {"int", "dist"}},
    {{RI, "ri", "is", "vs", false, "dist"}, {II, "ii", "is", "vs", false, "dist"}, {W, "W", ""}},
    {"", "m", 1, {{"ri", "dist"}, {"ii", "dist"}}, true},
    3, true, false};

// A walks forwards and B backwards, and B's table entries are subtracted as well. The counter is
// declared in the loop and starts at m - 2: m = 6 gives left = 4, 2 and so two steps, while m = 2
// gives none and returns W as it came.
const Interface rdft_twiddle_interface = {
    "rdft_twiddle_codelet", "rdft_twiddle_desc", "const real *",
    {{"real *", "A"}, {"real *", "B"}, {"const real *", "W"}, {"const int *", "ios"}, {"int", "m"}, {"int", "dist"}},
    {{A, "A", "ios"}, {B, "B", "ios", "", true}, {W, "W", ""}},
    {"int left = m - 2", "left", 2, {{"A", "dist"}, {"B", "dist", true}}, true},
    3, true, false};

// Real and imaginary outputs have stride tables of their own, ros and ios, which makes five fixed
// stride fields instead of four.
const Interface r2hc_direct_interface = {
    "r2hc_direct_codelet", "r2hc_direct_desc", "void",
    {{"const real *", "I"}, {"real *", "ro"}, {"real *", "io"}, {"const int *", "is"}, {"const int *", "ros"},
     {"const int *", "ios"}, {"int", "v"}, {"int", "ivs"}, {"int", "ovs"}},
    {{I, "I", "is", "", false, "ivs"}, {RO, "ro", "ros", "", false, "ovs"}, {IO, "io", "ios", "", false, "ovs"}},
    {"", "v", 1, {{"I", "ivs"}, {"ro", "ovs"}, {"io", "ovs"}}, false},
    5, false, false};

// Mirrors r2hc_direct_interface: here the two inputs have separate tables and the single real
// output uses os.
const Interface hc2r_direct_interface = {
    "hc2r_direct_codelet", "hc2r_direct_desc", "void",
    {{"const real *", "ri"}, {"const real *", "ii"}, {"real *", "O"}, {"const int *", "ris"}, {"const int *", "iis"},
     {"const int *", "os"}, {"int", "v"}, {"int", "ivs"}, {"int", "ovs"}},
    {{RI, "ri", "ris", "", false, "ivs"}, {II, "ii", "iis", "", false, "ivs"}, {O, "O", "os", "", false, "ovs"}},
    {"", "v", 1, {{"ri", "ivs"}, {"ii", "ivs"}, {"O", "ovs"}}, false},
    5, false, false};

// The only convention with the last flag set, so descriptor writes Binding::kind ahead of the
// stride fields.
const Interface r2r_direct_interface = {
    "r2r_direct_codelet", "r2r_direct_desc", "void",
    {{"const real *", "I"}, {"real *", "O"}, {"const int *", "is"}, {"const int *", "os"}, {"int", "v"},
     {"int", "ivs"}, {"int", "ovs"}},
    {{I, "I", "is", "", false, "ivs"}, {O, "O", "os", "", false, "ovs"}},
    {"", "v", 1, {{"I", "ivs"}, {"O", "ovs"}}, false},
    4, false, true};
// clang-format on

const std::vector<const Interface *> &interfaces() {
  // Two entries, dft_direct_interface and dft_direct_n2_interface, have the same kernel_type, so
  // that name alone does not identify an entry.
  static const std::vector<const Interface *> all = {
      &dft_direct_interface,  &dft_direct_n2_interface, &dft_twiddle_interface,
      &dft_ditf_interface,    &rdft_twiddle_interface,  &r2hc_direct_interface,
      &hc2r_direct_interface, &r2r_direct_interface};
  return all;
}

namespace {

// Whether text names the identifier (as a whole word).
bool mentions(const std::string &text, const std::string &name) {
  // The cast matters: std::isalnum is undefined for a negative char.
  auto word = [](char c) { return std::isalnum((unsigned char)c) || c == '_'; };
  for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    // A neighbouring word character disqualifies a hit: "ri" inside "ris[2]" is followed by s and
    // "is" inside "iis[1]" is preceded by i. The search then goes on one character further.
    bool before = at > 0 && word(text[at - 1]),
         after = at + name.size() < text.size() && word(text[at + name.size()]);
    if (!before && !after) return true;
  }
  return false;
}

// A pointer type already ends in its star and takes no space: "const real *" and "ri" give "const
// real *ri", "int" and "v" give "int v".
std::string declarator(const std::string &type, const std::string &name) {
  return type + (!type.empty() && type.back() == '*' ? "" : " ") + name;
}

std::string parameters(const Interface &f) {
  std::string s;
  for (const Param &p : f.params) s += (s.empty() ? "" : ", ") + declarator(p.type, p.name);
  return "(" + s + ")";
}

// The smallest real-data kernels leave a table (r2hc_2 writes no imaginary
// part) or a pointer unused, the n2 vector kernels their output table.
std::string unused_parameters(const Interface &f, const std::string &code) {
  // The test runs on the spelled text, loop head included, so a pointer that is merely advanced
  // counts as used. Callers must therefore spell the code before they can write the lines that
  // precede it.
  std::string unused;
  for (const Param &p : f.params)
    if (!mentions(code, p.name)) unused += std::string("  (void)") + p.name + ";\n";
  return unused;
}

}  // namespace

std::string signature(const Interface &f, const std::string &name) {
  return declarator(f.returns, name) + parameters(f);
}

// Puts "(*)" where signature puts the name, so both come from the same parameter list and cannot
// drift apart.
std::string pointer_type(const Interface &f) {
  return declarator(f.returns, "(*)") + parameters(f);
}

// Turns element idx of logical array arr into a reference, by the first ArrayUse that names arr.
// The size n matters only for arrays with a rows table, where it splits idx into row and column.
Address address(const Interface &f, int arr, int idx, int n) {
  for (const ArrayUse &u : f.arrays) {
    if (u.arr != arr) continue;
    Address a;
    a.pointer = u.pointer;
    a.lanes = u.lanes;
    std::string table = u.table, rows = u.rows;
    // Without a table the offset is known now, so it becomes a number in the text and no table is
    // read.
    if (table.empty()) {
      a.literal = true;
      a.offset = idx * u.step;
    } else if (!rows.empty()) {
      // With n = 4, idx 6 gives rows[1] + table[2], idx 4 gives rows[1] alone and idx 0 no term.
      // Leaving out index 0 is right only because entry 0 of a stride table counts as zero.
      if (idx / n != 0) a.terms.emplace_back(rows, idx / n);
      if (idx % n != 0) a.terms.emplace_back(table, idx % n);
    } else {
      if (idx != 0) a.terms.emplace_back(table, idx);
      // Only this form carries the negation, and it has at most one term; index_text relies on
      // that when it puts a single minus sign in front.
      a.negated = u.negated;
    }
    return a;
  }
  // Reached when a definition uses an array the convention lacks, such as RO through
  // dft_twiddle_interface.
  throw std::logic_error(std::string(f.kernel_type) + " has no array " + std::to_string(arr));
}

// The result must stay a floating literal once a suffix L is attached. %Lg prints 2 as "2", and 2L
// would be an integer, so ".0" is added; "0.5" and "1e-30" already have a point or an exponent and
// stay as they are.
std::string decimal_text(long double k) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.21Lg", k);
  std::string s = buf;
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

std::string constant_text(long double k) { return "K(" + decimal_text(k) + ")"; }

// The name depends on the node id alone, so an operand can be spelled without looking up where it
// was computed.
std::string temp(int id) { return "T" + std::to_string(id); }

// ----------------------------------------------------------------- target

namespace {

std::string terms_text(const Address &a, const char *plus) {
  std::string s;
  for (const auto &t : a.terms)
    s += (s.empty() ? "" : plus) + t.first + "[" + std::to_string(t.second) + "]";
  return s;
}

// Spells what goes between brackets in scalar code: "is[3]", "-ios[3]", or "0" when no term is
// left.
std::string index_text(const Address &a) {
  if (a.literal) return std::to_string(a.offset);
  std::string s = terms_text(a, " + ");
  if (s.empty()) return "0";
  return a.negated ? "-" + s : s;
}

// Spells the same address as pointer arithmetic for the vector primitives: "ri + vs[1] + is[2]",
// "ro + 6", or the bare pointer for offset zero. For a negated address the sign belongs to the
// separator, not to the term.
std::string pointer_text(const Address &a) {
  if (a.literal) return a.offset == 0 ? a.pointer : a.pointer + " + " + std::to_string(a.offset);
  std::string s = terms_text(a, a.negated ? " - " : " + ");
  return s.empty() ? a.pointer : a.pointer + (a.negated ? " - " : " + ") + s;
}

}  // namespace

// Opens the namespace that epilogue closes, so the members have to be written between the two. The
// macro pastes L onto the digits before the cast; without the suffix the literal would first be
// rounded to double.
std::string Target::prologue(const std::string &header) const {
  return includes(header) +
         "// Constants are written with more digits than long double holds and\n"
         "// rounded once to the build's real type.\n"
         "#define K(x) static_cast<real>(x##L)\n\n"
         "namespace VREK_NS {\n\n" +
         declarations();
}

std::string Target::epilogue() const { return "}  // namespace VREK_NS\n"; }

// Empty by default: a target that writes its constants into the products, as Scalar does, has
// nothing to declare.
std::string Target::constant_table(const std::vector<long double> &) const { return std::string(); }

std::string Target::twiddle_address(int) const {
  throw std::logic_error(std::string(name()) + " spells no twiddle product");
}

// One pass handles l.step * lanes() units of the counter. For dft_direct_interface one lane gives
// "--v, ri += ivs" and two lanes give "v -= 2, ri += 2 * ivs".
std::string Target::loop_head(const Interface &f, const Definition &d) const {
  const Loop &l = f.loop;
  const int step = l.step * lanes();
  std::string s = std::string("  for (") + l.init + "; " + l.count + " > 0; ";
  // The loop tests for > 0, so with two lanes a count of 3 runs as 3, 1 and its second pass
  // handles two transforms. The count must be a multiple of the lanes.
  s += step == 1 ? std::string("--") + l.count
                 : std::string(l.count) + " -= " + std::to_string(step);
  for (const Advance &a : l.advance)
    s += std::string(", ") + a.pointer + (a.back ? " -= " : " += ") +
         (lanes() == 1 ? "" : std::to_string(lanes()) + " * ") + a.by;
  // W is written here by name, as in loop_tail, so an interface with a twiddle loop must call that
  // parameter W. The advance has to equal the number of reals that program lays out for one step.
  if (l.twiddles) s += ", W += " + std::to_string(twiddle_length(d));
  return s + ") {\n";
}

// The returned W points just past the twiddles consumed, since the loop head advanced it once per
// step.
std::string Target::loop_tail(const Interface &f) const {
  return f.loop.twiddles ? "  }\n  return W;\n" : "  }\n";
}

// Collects constants in order of first use; the position in the result is the number used in KC0,
// KC1 and so on.
std::vector<long double> Target::constants(const Definition &d, const std::vector<Step> &steps) {
  std::vector<long double> ks;
  for (const Step &s : steps) {
    const Node &n = d.graph.node(s.id);
    if (s.kind != Step::compute || n.op != Op::mulk) continue;
    bool known = false;
    // Equality is exact, so values that differ in the last bit get separate entries. body searches
    // with the same comparison.
    for (long double k : ks) known = known || k == n.k;
    if (!known) ks.push_back(n.k);
  }
  return ks;
}

// Writes one line per scheduled step. A temporary is declared where it is computed, so the
// schedule must place each node before the nodes and stores that use it.
std::string Target::body(const Binding &b, const Definition &d, const std::vector<Step> &steps,
                         const std::vector<long double> &ks, const std::string &indent) const {
  const Interface &f = *b.iface;
  const Dag &g = d.graph;
  // A budget for one step, not a property of a node: with twiddle_calls_from = 16, a kernel of
  // size 16 starts with 2 and one of size 8 with 0.
  int calls = b.twiddle_calls_from > 0 && d.n >= b.twiddle_calls_from ? kOutOfLineTwiddles : 0;
  std::string o;
  for (const Step &s : steps) {
    if (s.kind == Step::store) {
      const Store &st = g.stores()[s.id];
      // Node 0 stands for the constant zero and has no temporary. Scalar code stores the literal,
      // while Vector::store rejects it.
      o += indent + store(address(f, st.arr, st.idx, d.n), st.node == 0 ? "0" : temp(st.node)) +
           ";\n";
      continue;
    }
    const Node &n = g.node(s.id);
    std::string rhs;
    if (s.kind == Step::load) {
      rhs = load(address(f, n.arr, n.idx, d.n));
    } else {
      // The search has no end test, so ks must come from constants() on these same steps. For
      // other operations k stays 0 and is not used.
      std::size_t k = 0;
      while (n.op == Op::mulk && ks[k] != n.k) ++k;
      // The first twiddle products in schedule order use up the budget, so reordering the schedule
      // changes which ones are calls.
      const bool call = (n.op == Op::twmul || n.op == Op::twmul_conj) && calls > 0;
      calls -= call ? 1 : 0;
      rhs = operation(n, int(k), call);
    }
    o += indent + "const " + temp_type() + " " + temp(s.id) + " = " + rhs + ";\n";
  }
  return o;
}

std::string Target::body_function(const Binding &b, const Definition &d,
                                  const std::vector<Step> &steps,
                                  const std::vector<long double> &ks) const {
  const Interface &f = *b.iface;
  const Loop &l = f.loop;
  // The loop written below counts i up from 0 and returns nothing, so it can neither hand back W
  // nor honour a counter declared by the interface.
  if (l.twiddles || *l.init)
    throw std::logic_error(d.name + ": a step function serves a direct loop only");
  // The lines come first because the step's parameter list is read off them.
  const std::string lines = body(b, d, steps, ks, "  ");
  // the kernel's parameters that the step uses, in their order
  std::string params, args;
  for (const Param &p : f.params) {
    // The counter belongs to the loop and is not passed on. Parameters and arguments are built in
    // the same pass, which keeps their order equal.
    if (p.name == std::string(l.count) || !mentions(lines, p.name)) continue;
    params += (params.empty() ? "" : ", ") + declarator(p.type, p.name);
    args += (args.empty() ? "" : ", ") + std::string(p.name);
  }
  const std::string step = std::to_string(l.step * lanes());
  // Here i runs up and the count parameter stays unchanged; with two lanes the head reads "i < v;
  // i += 2".
  std::string loop = "  for (int i = 0; i < " + std::string(l.count) + "; " +
                     (step == "1" ? std::string("++i") : "i += " + step);
  for (const Advance &a : l.advance)
    loop += std::string(", ") + a.pointer + (a.back ? " -= " : " += ") +
            (lanes() == 1 ? "" : std::to_string(lanes()) + " * ") + a.by;
  loop += ")\n    " + d.name + "_body(" + args + ");\n";
  // Unused parameters are judged against the loop alone: one that the step needs appears there as
  // an argument. The constants are declared inside the step function, where the products name
  // them.
  return "static void " + d.name + "_body(" + params + ") {\n" + constant_table(ks) + lines +
         "}\n\n" + signature(f, d.name) + " {\n" + unused_parameters(f, loop) + loop + "}\n\n";
}

// The initialiser is positional, so the order of the appended pieces is the field order of the
// descriptor type: size, name, program if there is one, counts, traits, kind if there is one,
// fixed strides.
std::string Target::descriptor(const Binding &b, const Definition &d) const {
  const Interface &f = *b.iface;
  const std::string &nm = d.name;
  std::string s, fields = std::to_string(d.n) + ", \"" + nm + "\", ";
  if (f.program) {
    s += "const twiddle_step " + nm + "_program[] = {" + program(d) + "};\n";
    fields += nm + "_program, ";
  }
  const Counts &c = d.counts;
  fields += "{" + std::to_string(c.add) + ", " + std::to_string(c.mul) + ", " +
            std::to_string(c.fma) + ", 0}, &" + b.traits;
  if (f.kind) fields += ", " + std::to_string(b.kind);
  // Fixed strides are given either completely or not at all; an empty list becomes zeros, and a
  // partial one would shift or drop fields unnoticed.
  if (!b.fixed.empty() && int(b.fixed.size()) != f.fixed_strides)
    throw std::logic_error(nm + ": " + std::to_string(b.fixed.size()) + " fixed strides for " +
                           f.desc_type);
  for (int i = 0; i < f.fixed_strides; ++i)
    fields += ", " + std::to_string(b.fixed.empty() ? 0 : b.fixed[i]);
  return s + "const " + f.desc_type + " " + nm + "_desc = {" + fields + "};\n";
}

// Produces everything one kernel needs: function, descriptor and, if the binding has a registrar,
// the function that registers both.
std::string Target::member(const Binding &b, const Definition &d,
                           const std::vector<Step> &steps) const {
  const Interface &f = *b.iface;
  // A graph over real values and one over complex vectors use different operations, so a mismatch
  // stops here instead of part way through the body.
  if (d.vector != vector())
    throw std::logic_error(std::string("the ") + name() + " target spells " +
                           (vector() ? "vector" : "scalar") + " graphs only");
  // Computed once and handed to both the table and the body, so that the KC numbers declared and
  // used agree.
  const std::vector<long double> ks = constants(d, steps);
  std::string o;
  if (b.body_function) {
    o = body_function(b, d, steps, ks);
  } else {
    // The whole loop is spelled before the signature is written, because unused_parameters has to
    // search it.
    const std::string code =
        constant_table(ks) + loop_head(f, d) + body(b, d, steps, ks, "    ") + loop_tail(f);
    o = signature(f, d.name) + " {\n" + unused_parameters(f, code) + code + "}\n\n";
  }
  o += descriptor(b, d);
  if (b.registrar)
    o += "void VREK_X(codelet_" + d.name + ")(planner *plnr) { " + b.registrar + "(plnr, " +
         d.name + ", &" + d.name + "_desc); }\n\n";
  else
    o += "\n";
  return o;
}

namespace {

// Spells each node as a plain expression on reals. Constants stand in the product as K(...), so
// the constant number and the call flag passed to operation are ignored.
class Scalar final : public Target {
 public:
  const char *name() const override { return "scalar"; }
  bool vector() const override { return false; }

 protected:
  std::string includes(const std::string &header) const override {
    return "#include \"" + header + "\"\n\n";
  }
  std::string declarations() const override { return "using E = real;\n\n"; }
  int lanes() const override { return 1; }
  std::string temp_type() const override { return "E"; }
  std::string load(const Address &a) const override {
    return a.pointer + "[" + index_text(a) + "]";
  }
  std::string store(const Address &a, const std::string &value) const override {
    return a.pointer + "[" + index_text(a) + "] = " + value;
  }
  std::string operation(const Node &n, int, bool) const override {
    switch (n.op) {
      case Op::add:
        return temp(n.a) + " + " + temp(n.b);
      case Op::sub:
        return temp(n.a) + " - " + temp(n.b);
      case Op::neg:
        return "-" + temp(n.a);
      case Op::mulk:
        return constant_text(n.k) + " * " + temp(n.a);
      case Op::mul:
        return temp(n.a) + " * " + temp(n.b);
      default:
        break;
    }
    throw std::logic_error("the scalar target spells no vector operation");
  }
  // Two reals, cosine and sine, for each twiddle exponent.
  int twiddle_length(const Definition &d) const override { return 2 * int(d.twiddles.size()); }
  std::string program(const Definition &d) const override {
    // The short form needs the exponents to be exactly 1, 2, ..., n - 1 in that order. For n = 4,
    // {1, 2, 3} qualifies; {1, 3} and {2, 1, 3} are written out as cosine and sine pairs.
    bool all = int(d.twiddles.size()) == d.n - 1;
    for (std::size_t i = 0; all && i < d.twiddles.size(); ++i) all = d.twiddles[i] == int(i) + 1;
    if (all) return "{twop_all_powers, 0, " + std::to_string(d.n) + "}, {twop_next, 1, 0}";
    std::string s;
    for (int p : d.twiddles)
      s += "{twop_cos, 0, " + std::to_string(p) + "}, {twop_sin, 0, " + std::to_string(p) + "}, ";
    return s + "{twop_next, 1, 0}";
  }
};

// One complex value per vector lane pair; lanes() transforms or columns per
// step, side by side.  A twiddle vector holds the cosine and sine of each
// lane's column (cos a, cos b, sin a, sin b when two columns share it).
class Vector final : public Target {
 public:
  // The name is kept as a pointer and must outlive the target, as the string literals of
  // vector_isas do; the header text is copied.
  Vector(const char *name, int lanes, const char *header)
      : name_(name), lanes_(lanes), header_(header) {}
  const char *name() const override { return name_; }
  bool vector() const override { return true; }

 protected:
  std::string includes(const std::string &header) const override {
    return "#include \"" + header + "\"\n#include \"" + header_ + "\"\n\n";
  }
  std::string declarations() const override { return std::string(); }
  int lanes() const override { return lanes_; }
  std::string temp_type() const override { return "simd_vector"; }
  // A pair access is needed only when a vector holds several complex values and they lie a named
  // distance apart. With two lanes, n2 output 3 is stored by simd_store_pair(ro + 6, ovs, ...);
  // with one lane the distance is ignored.
  bool pair(const Address &a) const { return lanes_ > 1 && !a.lanes.empty(); }
  std::string load(const Address &a) const override {
    return pair(a) ? "simd_load_pair(" + pointer_text(a) + ", " + a.lanes + ")"
                   : "simd_load(" + pointer_text(a) + ")";
  }
  std::string store(const Address &a, const std::string &value) const override {
    if (value == "0") throw std::logic_error("the vector targets store no constant zero");
    return pair(a) ? "simd_store_pair(" + pointer_text(a) + ", " + a.lanes + ", " + value + ")"
                   : "simd_store(" + pointer_text(a) + ", " + value + ")";
  }
  std::string operation(const Node &n, int constant, bool calls) const override {
    // The suffix is the whole difference between the two forms: both take the same address and
    // operand.
    const std::string twiddle = calls ? "" : "_inline";
    switch (n.op) {
      case Op::add:
        return "simd_add(" + temp(n.a) + ", " + temp(n.b) + ")";
      case Op::sub:
        return "simd_sub(" + temp(n.a) + ", " + temp(n.b) + ")";
      case Op::mulk:
        return "simd_mul_const(KC" + std::to_string(constant) + ", " + temp(n.a) + ")";
      case Op::times_i:
        return "simd_times_i(" + temp(n.a) + ")";
      case Op::twmul:
        return "simd_twiddle_mul" + twiddle + "(" + twiddle_address(n.idx) + ", " + temp(n.a) + ")";
      case Op::twmul_conj:
        return "simd_twiddle_mul_conj" + twiddle + "(" + twiddle_address(n.idx) + ", " + temp(n.a) +
               ")";
      case Op::neg:
        throw std::logic_error(
            "the vector primitives have no negation: it must fold into an addition");
      case Op::mul:
        throw std::logic_error("the vector primitives have no product of two vectors");
      case Op::zero:
      case Op::load:
        break;
    }
    throw std::logic_error("operation: not an operation");
  }
  // All-lane vectors on 16-byte boundaries (simd/simd.h).
  std::string constant_table(const std::vector<long double> &ks) const override {
    std::string s;
    for (std::size_t i = 0; i < ks.size(); ++i)
      s += "  VREK_SIMD_CONSTANT(KC" + std::to_string(i) + ", " + decimal_text(ks[i]) + ");\n";
    return s;
  }
  // Every lane has its own cosine and sine: three twiddles on two lanes take 2 * 2 * 3 = 12 reals
  // per step.
  int twiddle_length(const Definition &d) const override {
    return 2 * lanes_ * int(d.twiddles.size());
  }
  // idx is a position in the step's twiddle list, not an exponent. One twiddle vector spans 2 *
  // lanes reals, so index 2 on two lanes is W + 8.
  std::string twiddle_address(int idx) const override {
    return idx == 0 ? "W" : "W + " + std::to_string(2 * lanes_ * idx);
  }
  std::string program(const Definition &d) const override {
    std::string s;
    for (int p : d.twiddles) {
      const std::string k = std::to_string(p);
      if (lanes_ == 1) {
        s += "{twop_cos, 0, " + k + "}, {twop_sin, 0, " + k + "}, ";
      } else {
        // All cosines come before all sines, in lane order: exponent 1 on two lanes gives cos 0,
        // cos 1, sin 0, sin 1. This order must match the vector layout that the twiddle products
        // read.
        for (const char *f : {"twop_cos", "twop_sin"})
          for (int l = 0; l < lanes_; ++l)
            s += std::string("{") + f + ", " + std::to_string(l) + ", " + k + "}, ";
      }
    }
    // The step covers as many columns as there are lanes, so the program moves on by that number,
    // in keeping with the loop's counter.
    return s + "{twop_next, " + std::to_string(lanes_) + ", 0}";
  }

 private:
  const char *name_;
  int lanes_;
  std::string header_;
};

}  // namespace

const std::vector<VectorIsa> &vector_isas() {
  // In both rows lanes times alignment is 16 bytes, the width of an SSE register.
  static const std::vector<VectorIsa> all = {
      {"sse2", "double", 1, 16, "-msse2"},
      {"sse", "single", 2, 8, "-msse"},
  };
  return all;
}

void validate(const std::vector<VectorIsa> &isas) {
  // Starting with the reserved names lets the duplicate test below reject them too.
  std::vector<std::string> names = {"scalar", "vector", "header"};
  for (const VectorIsa &isa : isas) {
    // A null name becomes an empty one, which fails the test for a plain name instead of being
    // dereferenced.
    const std::string name = isa.name ? isa.name : "";
    bool plain = !name.empty();
    // Barring upper case also keeps the results of isa_macro distinct, since two accepted names
    // cannot differ in case alone.
    for (char c : name)
      plain = plain && (std::islower((unsigned char)c) || std::isdigit((unsigned char)c));
    if (!plain)
      throw std::runtime_error("instruction set \"" + name +
                               "\": not a name of lower-case letters and digits");
    for (const std::string &n : names)
      if (n == name)
        throw std::runtime_error("instruction set " + name +
                                 " named twice or named as a set of files");
    names.push_back(name);
    const std::string precision = isa.precision ? isa.precision : "";
    if (precision != "double" && precision != "single")
      throw std::runtime_error("instruction set " + name + ": precision \"" + precision +
                               "\", not double or single");
    if (isa.lanes < 1) throw std::runtime_error("instruction set " + name + ": no lanes");
    // A power of two shares no bit with its predecessor: 8 & 7 is 0, but 12 & 11 is 8. The first
    // test is needed because 0 would pass the second.
    if (isa.alignment < 1 || (isa.alignment & (isa.alignment - 1)) != 0)
      throw std::runtime_error("instruction set " + name + ": alignment " +
                               std::to_string(isa.alignment) + " is not a power of two");
    if (!isa.flag || isa.flag[0] != '-')
      throw std::runtime_error("instruction set " + name + ": no compiler flag");
  }
}

std::string isa_macro(const VectorIsa &isa) {
  std::string s = std::string("VREK_ISA_") + isa.name;
  for (char &c : s) c = char(std::toupper((unsigned char)c));
  return s;
}

const Target &scalar_target() {
  static const Scalar t;
  return t;
}

const std::vector<const Target *> &vector_targets() {
  // Built completely before the list below takes addresses of its elements, and const afterwards,
  // so those pointers stay valid for the rest of the program.
  static const std::vector<Vector> spelled = [] {
    std::vector<Vector> v;
    for (const VectorIsa &isa : vector_isas())
      v.emplace_back(isa.name, isa.lanes, "dft/simd/codelet.h");
    return v;
  }();
  static const std::vector<const Target *> all = [] {
    std::vector<const Target *> v;
    for (const Vector &t : spelled) v.push_back(&t);
    return v;
  }();
  return all;
}

// Found by name in the table, so removing or renaming the row makes this call throw.
const Target &sse2_target() { return target("sse2"); }
const Target &sse_target() { return target("sse"); }

const std::vector<const Target *> &targets() {
  static const std::vector<const Target *> all = [] {
    std::vector<const Target *> v = {&scalar_target()};
    v.insert(v.end(), vector_targets().begin(), vector_targets().end());
    return v;
  }();
  return all;
}

// Compares by content and returns the first match; names are unique as long as the table satisfies
// validate.
const Target &target(const std::string &name) {
  for (const Target *t : targets())
    if (name == t->name()) return *t;
  throw std::runtime_error("unknown target " + name);
}

}  // namespace gen
