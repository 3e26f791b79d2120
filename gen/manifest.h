// The manifest: the only list of kernels.  A family on its targets is one
// row: a kind (what the members compute and how they meet the solvers), the
// members with their descriptor counts, the codelet table they join, and
// the targets they are written for.  From the rows the generator writes the
// kernel sources, their declarations, the codelet tables and the list of
// files the build compiles (files.h).
#ifndef VREK_GEN_MANIFEST_H
#define VREK_GEN_MANIFEST_H

#include <map>
#include <string>
#include <vector>

#include "definition.h"
#include "target.h"

namespace gen {

// A family kind: the definition of a member (first stage), the passes it
// needs beyond the construction rules (second stage; null for none), and
// the binding to its calling convention (third stage).
struct Kind {
  Definition (*define)(const std::string &name, const Member &m);
  void (*passes)(Definition &d);
  Binding binding;
};

// The targets a row is written for: the scalar one, or every vector
// instruction set of the target table (each file compiled only into the
// build of its instruction set).
enum class Targets { scalar, simd };

struct Row {
  const char *family;  // "n1"; members are named family_size
  const Kind &kind;
  std::vector<Member> members;  // in table order
  const char *table;            // the codelet table the members join
  Targets targets;
  // Whether the members join their table.  A family whose registration
  // function has no solvers yet is written (kernels and descriptors) and
  // tested, but has no registration functions and stays out of its table.
  bool registered = true;
};

// A codelet table: its name, the folder of the kind that runs it (which
// names its files), and whether it exists in the vector builds only.
struct TableSpec {
  const char *name;
  const char *folder;
  bool vector;
};

// The rows and the codelet tables they join (in configuration order).
struct Manifest {
  const std::vector<Row> &rows;
  const std::vector<TableSpec> &tables;
};
// The manifest of the build.
Manifest manifest();

// Members whose counted operations may differ from their descriptor, each
// with the reason.
const std::map<std::string, std::string> &count_waivers();

// Throws std::runtime_error when rows and tables do not fit together: an
// unknown table, a vector row in a scalar table or the other way round, a
// family or member named twice, a family without members.
void validate(const Manifest &m);

std::string member_name(const Row &r, const Member &m);
const TableSpec &table_of(const Manifest &m, const Row &r);
std::vector<const Target *> targets_of(const Row &r);

// The definition of a member after its passes, checked: the self-check
// against the naive transform and the counts against the descriptor.
// Errors name the member.
Definition checked_definition(const Row &r, const Member &m);
// The definitions of every member of a row, checked.
std::vector<Definition> checked_definitions(const Row &r);

}  // namespace gen

#endif
