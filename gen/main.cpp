// vrek-gen: writes the codelets of the manifest.  Every kernel's graph is
// checked numerically against its definition and its operation count
// against its descriptor before anything is written; a file is rewritten
// only when its text changed.  Any failed check ends the tool with status 1.
//
//   vrek-gen --list             the files: set, name, the arguments that write it
//   vrek-gen --targets          the vector instruction sets: name, precision,
//                               lanes, alignment, compiler flag, VREK_ISA macro
//   vrek-gen ARGUMENTS -o PATH  write one file (ARGUMENTS as --list gives them)
//   vrek-gen --outdir DIR       write every file into DIR
//   vrek-gen --counts           counted and tabled operations of every member
//                               (additions/multiplications, then add/mul/fma)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "files.h"
#include "manifest.h"

namespace gen {
namespace {

const char *kUsage =
    "usage: vrek-gen --list | --targets | --counts | --outdir DIR | ARGUMENTS -o PATH";

void write_if_changed(const std::string &path, const std::string &text) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::stringstream old;
      old << in.rdbuf();
      if (old.str() == text) return;
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string base_name(const std::string &path) {
  std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void print_counts() {
  for (const Row &r : manifest().rows)
    for (const Member &m : r.members) {
      const std::string nm = member_name(r, m);
      Definition d = r.kind.define(nm, m);
      if (r.kind.passes) r.kind.passes(d);
      Counts c = counted(d);
      std::printf("%-8s counted %4d/%4d (%d/%d/%d)  table %4d/%4d (%d/%d/%d)%s\n", nm.c_str(),
                  c.additions(), c.multiplications(), c.add, c.mul, c.fma, m.add + m.fma,
                  m.mul + m.fma, m.add, m.mul, m.fma, count_waivers().count(nm) ? "  waived" : "");
    }
}

int run(const std::vector<std::string> &argv) {
  std::vector<std::string> args;
  std::string out, outdir;
  for (std::size_t i = 0; i < argv.size(); ++i) {
    if (argv[i] == "-o" || argv[i] == "--outdir") {
      if (i + 1 == argv.size()) throw std::runtime_error(kUsage);
      std::string &dest = argv[i] == "-o" ? out : outdir;
      dest = argv[++i];
    } else {
      args.push_back(argv[i]);
    }
  }
  const Manifest mf = manifest();
  const std::vector<Output> all = outputs(mf);
  if (out.empty() && outdir.empty() && args.size() == 1 && args[0] == "--list") {
    std::fputs(listing(all).c_str(), stdout);
    return 0;
  }
  if (out.empty() && outdir.empty() && args.size() == 1 && args[0] == "--targets") {
    std::fputs(isa_listing().c_str(), stdout);
    return 0;
  }
  if (out.empty() && outdir.empty() && args.size() == 1 && args[0] == "--counts") {
    print_counts();
    return 0;
  }
  if (!outdir.empty() && out.empty() && args.empty()) {
    // render everything before writing anything
    std::vector<std::string> texts;
    for (const Output &o : all) texts.push_back(render(mf, o, o.file));
    for (std::size_t i = 0; i < all.size(); ++i)
      write_if_changed(outdir + "/" + all[i].file, texts[i]);
    return 0;
  }
  if (out.empty() || !outdir.empty()) throw std::runtime_error(kUsage);
  write_if_changed(out, render(mf, find_output(all, args), base_name(out)));
  return 0;
}

}  // namespace
}  // namespace gen

int main(int argc, char **argv) {
  try {
    return gen::run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception &e) {
    std::cerr << "vrek-gen: " << e.what() << "\n";
    return 1;
  }
}
