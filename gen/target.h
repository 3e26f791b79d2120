// The third stage of the generator: targets.  An interface is one of the
// codelet calling conventions of kernel/codelet.h, as data: the signature,
// which parameter and stride table reach each logical array, the loop over
// steps and the descriptor's layout.  A target (scalar, SSE2 double, SSE
// single) spells a scheduled definition through an interface: the loop, the
// memory references and every operation.  The vector targets write only the
// project's vector primitives (simd_load, simd_add, ...), one vocabulary
// under the same names for every instruction set; the table of vector
// instruction sets (vector_isas) is the one list of them that the build
// reads.
#ifndef VREK_GEN_TARGET_H
#define VREK_GEN_TARGET_H

#include <string>
#include <vector>

#include "definition.h"
#include "passes.h"

namespace gen {

struct Param {
  const char *type;  // "const real *", "int"
  const char *name;
};

// How a logical array is reached: element k at pointer[table[k]]; a square
// kernel's element j*n + k at pointer[rows[j] + table[k]]; negated:
// pointer[-table[k]]; no table: pointer[step * k] (the twiddles; the
// consecutive outputs of the n2 vector kernels, step 2).  lanes names the
// distance between the transforms (columns) one vector step handles side by
// side; "" when they are adjacent complex values.
struct ArrayUse {
  int arr;
  const char *pointer;
  const char *table;
  const char *rows = "";
  bool negated = false;
  const char *lanes = "";
  int step = 1;
};

// A pointer advanced after each step, forwards or backwards by a distance.
struct Advance {
  const char *pointer;
  const char *by;
  bool back = false;
};

struct Loop {
  const char *init;   // "" or a declaration of the counter
  const char *count;  // the counter: runs while positive
  int step;           // the counter's decrement per step and lane
  std::vector<Advance> advance;
  bool twiddles;  // W advances by the step's twiddle length and is returned
};

struct Interface {
  const char *kernel_type;  // "dft_direct_codelet"
  const char *desc_type;    // "dft_direct_desc"
  const char *returns;      // "void" or "const real *"
  std::vector<Param> params;
  std::vector<ArrayUse> arrays;
  Loop loop;
  int fixed_strides;  // fixed stride fields at the end of the descriptor
  bool program;       // the descriptor points to a twiddle program
  bool kind;          // the descriptor holds an rdft kind (r2r)
};

// The seven calling conventions, and the no-twiddle convention as the n2
// vector kernels use it: inputs as whole vectors, output k at out + 2k (the
// output stride table is never read).
extern const Interface dft_direct_interface;
extern const Interface dft_direct_n2_interface;
extern const Interface dft_twiddle_interface;
extern const Interface dft_ditf_interface;
extern const Interface rdft_twiddle_interface;
extern const Interface r2hc_direct_interface;
extern const Interface hc2r_direct_interface;
extern const Interface r2r_direct_interface;
const std::vector<const Interface *> &interfaces();

// "void n1_2(const real *ri, ...)" and "void (*)(const real *ri, ...)".
std::string signature(const Interface &f, const std::string &name);
std::string pointer_type(const Interface &f);

// A memory reference, before spelling: pointer plus the sum of table
// entries (zero indices dropped), or plus a literal offset.
struct Address {
  std::string pointer;
  std::vector<std::pair<std::string, int>> terms;
  bool negated = false;
  bool literal = false;
  int offset = 0;
  std::string lanes;
};
Address address(const Interface &f, int arr, int idx, int n);

// What a family adds to its interface: how its kernels are registered and
// described.
struct Binding {
  const Interface *iface;
  const char *registrar;        // common registration function
  const char *traits;           // traits record of the family group
  std::vector<int> fixed = {};  // fixed strides (empty: all 0)
  int kind = 0;                 // rdft kind of an r2r descriptor
  // Vector families: members of this size and larger multiply by their
  // first twiddles of a step (in the order the step computes them) through
  // the out-of-line routines and by the others inline; 0: all inline.
  int twiddle_calls_from = 0;
  // The step is a function of its own that the loop calls (m1fv, m2fv, ...).
  bool body_function = false;
};

// Twiddle products per step that go through the out-of-line routines in
// the members that call them.
constexpr int kOutOfLineTwiddles = 2;

class Target {
 public:
  virtual ~Target() = default;
  // "scalar" or the name of a vector instruction set: the --target
  // argument, and where CMake compiles the files (scalar files into every
  // build, a vector target's only into its own).
  virtual const char *name() const = 0;
  virtual bool vector() const = 0;

  // The text of a kernel file: prologue, one member after the other, end.
  std::string prologue(const std::string &header) const;
  std::string member(const Binding &b, const Definition &d, const std::vector<Step> &steps) const;
  std::string epilogue() const;

 protected:
  virtual std::string includes(const std::string &header) const = 0;
  virtual std::string declarations() const = 0;  // after the namespace opens
  virtual int lanes() const = 0;                 // transforms (columns) per step
  virtual std::string temp_type() const = 0;
  virtual std::string load(const Address &a) const = 0;
  virtual std::string store(const Address &a, const std::string &value) const = 0;
  // n's right-hand side; a constant product names the kernel's constant
  // number `constant`; calls: twiddle products go through the out-of-line
  // routines.
  virtual std::string operation(const Node &n, int constant, bool calls) const = 0;
  // Constants of a kernel, declared before its loop (vector targets).
  virtual std::string constant_table(const std::vector<long double> &ks) const;
  // Reals of W one step reads, and the program that fills them.
  virtual int twiddle_length(const Definition &d) const = 0;
  virtual std::string program(const Definition &d) const = 0;
  virtual std::string twiddle_address(int idx) const;

  std::string loop_head(const Interface &f, const Definition &d) const;
  std::string loop_tail(const Interface &f) const;
  // The step's lines, each indented by indent.
  std::string body(const Binding &b, const Definition &d, const std::vector<Step> &steps,
                   const std::vector<long double> &ks, const std::string &indent) const;
  // A step of its own, NAME_body, and the loop that calls it.
  std::string body_function(const Binding &b, const Definition &d, const std::vector<Step> &steps,
                            const std::vector<long double> &ks) const;
  // The distinct constants of the products, in the order of the schedule.
  static std::vector<long double> constants(const Definition &d, const std::vector<Step> &steps);
  std::string descriptor(const Binding &b, const Definition &d) const;
};

// A vector instruction set: one row of the target table, and one vector
// build.  The build reads the table (vrek-gen --targets) and makes from
// each row the variant PRECISION-NAME (double-sse2), whose sources see
// VREK_ISA = the row's macro and compile the vector files with its flag;
// simd/NAME.h and simd/NAME.cpp are its vocabulary.
struct VectorIsa {
  const char *name;       // "sse2": the --target argument and the variant's suffix
  const char *precision;  // "double" or "single": the real type of its build
  int lanes;              // complex values per vector
  int alignment;          // bytes of one complex value: what ALIGNED asks of a pointer
  const char *flag;       // the compiler flag of its build's vector files
};
const std::vector<VectorIsa> &vector_isas();
// Throws std::runtime_error when a row cannot name a build: a name that is
// not lower-case letters and digits, is named twice or is one of the sets
// "scalar", "vector", "header"; a precision other than double and single;
// no lanes; an alignment that is not a power of two; a flag that is no
// option.
void validate(const std::vector<VectorIsa> &isas);
// VREK_ISA_SSE2 for sse2: the value of VREK_ISA in its build.
std::string isa_macro(const VectorIsa &isa);

const Target &scalar_target();
// The target of every row of the table, in table order.
const std::vector<const Target *> &vector_targets();
const Target &sse2_target();
const Target &sse_target();
const std::vector<const Target *> &targets();
const Target &target(const std::string &name);

// The decimal literal of a constant, at least 21 significant digits, and
// the scalar kernels' K(x) of it.
std::string decimal_text(long double k);
std::string constant_text(long double k);
std::string temp(int id);

}  // namespace gen

#endif
