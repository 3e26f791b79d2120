// The files the generator writes from the manifest: a kernel source per row
// and target, a declarations header and table sources per folder, one
// header declaring every codelet table and one naming the vector
// instruction sets.  Each file is made by one call of
// the tool whose arguments its banner names; --list tells the build which
// files exist and where each is compiled.
#ifndef VREK_GEN_FILES_H
#define VREK_GEN_FILES_H

#include <string>
#include <vector>

#include "manifest.h"

namespace gen {

struct Output {
  std::string file;  // "dft_n1.cpp"
  // Where the build compiles it: "scalar" (every build), "vector" (every
  // vector build), the name of a vector instruction set (that build only),
  // "header".
  std::string set;
  std::vector<std::string> args;  // the tool's arguments that write it, before -o
};

// Every file, in a fixed order: kernels in manifest order, then per folder
// the declarations and the tables, then the table declarations.
std::vector<Output> outputs(const Manifest &m);

// The output the arguments name; throws std::runtime_error if none.
const Output &find_output(const std::vector<Output> &all, const std::vector<std::string> &args);

// The text of a file, banner first; written as -o `file`.  Builds and
// checks every definition the file holds.
std::string render(const Manifest &m, const Output &o, const std::string &file);

// One line per output: set, file, arguments, separated by spaces.
std::string listing(const std::vector<Output> &all);

// One line per vector instruction set of the target table, in table order:
// name, precision, lanes, alignment, compiler flag, VREK_ISA macro.
std::string isa_listing();

}  // namespace gen

#endif
