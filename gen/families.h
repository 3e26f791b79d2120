// Codelet families: for each, the members with their descriptor counts, how
// a member's graph is built from the recipes, where its loads and stores
// live in memory, the definition its graph is checked against, and the C++
// around the body (signature, loop, descriptor, program, registration).
#ifndef VREK_GEN_FAMILIES_H
#define VREK_GEN_FAMILIES_H

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dag.h"

namespace gen {

struct Member {
  int n;                // size or radix
  int add, mul, fma;    // descriptor counts (other is 0)
};

// An expected value for every slot a member stores.
using Slots = std::map<std::pair<int, int>, long double>;

class Family {
 public:
  virtual ~Family() = default;
  std::string name;                 // "n1", "t1", ...
  std::string registrar;            // common registration function
  std::vector<Member> members;
  std::string member_name(const Member &m) const { return name + "_" + std::to_string(m.n); }

  // Build the body of one step (transform, column or block) into d.
  virtual void build(Dag &d, const Member &m) const = 0;
  // Input value of a loaded slot for the self-check (random but reproducible,
  // constrained where the family's definition needs it).
  virtual long double input(int arr, int idx, const Member &m) const;
  virtual bool readable(int arr, int idx, const Member &m) const = 0;
  // What the step must store for the given inputs.
  virtual Slots reference(const Member &m) const = 0;
  // C++ text of a memory reference.
  virtual std::string address(int arr, int idx, const Member &m) const = 0;

  // The kernel text of one step; scalar by default (loads just before their
  // first use, stores once final but after the last load).
  virtual std::string body(const Dag &d, const Member &m) const;
  // Kernel text around the body.
  virtual std::string signature(const std::string &fn) const = 0;
  virtual std::string loop_head(const Member &m) const = 0;
  virtual std::string loop_tail(const Member &m) const = 0;
  // Descriptor, program and registration text.
  virtual std::string descriptor(const Member &m) const = 0;
  virtual std::string desc_type() const = 0;
  virtual std::string kernel_type() const = 0;
};

// The families in table order; the name of the table each belongs to.
struct TableSpec {
  std::string table;
  std::vector<const Family *> families;  // members run in family order
};

const std::vector<std::unique_ptr<Family>> &families();
const std::vector<TableSpec> &tables();

// Members whose counted operations may differ from their descriptor, each
// with the reason.
const std::map<std::string, std::string> &count_waivers();

}  // namespace gen

#endif
