// Assembly of the generated files from the manifest's rows.
#include "files.h"

#include <cctype>
#include <stdexcept>

#include "manifest.h"
#include "passes.h"
#include "target.h"

namespace gen {

namespace {

std::string header_of(const std::string &folder) { return folder + "_codelets.h"; }
std::string group_of(const TableSpec &t) {
  return std::string(t.folder) + (t.vector ? "_simd" : "");
}

std::vector<std::string> folders(const Manifest &mf) {
  std::vector<std::string> f;
  for (const TableSpec &t : mf.tables) {
    bool known = false;
    for (const std::string &x : f) known = known || x == t.folder;
    if (!known) f.push_back(t.folder);
  }
  return f;
}

const Row &row_named(const Manifest &mf, const std::string &family) {
  for (const Row &r : mf.rows)
    if (family == r.family) return r;
  throw std::runtime_error("no family " + family);
}

std::string kernel_source(const Manifest &mf, const Row &r, const Target &t) {
  std::string s = t.prologue(header_of(table_of(mf, r).folder));
  Binding b = r.kind.binding;
  if (!r.registered) b.registrar = nullptr;
  for (const Definition &d : checked_definitions(r)) {
    std::vector<Step> steps;
    try {
      steps = schedule(d.graph, eagerness(d.vector, !d.twiddles.empty()));
    } catch (const std::exception &e) {
      throw std::runtime_error(d.name + ": " + e.what());
    }
    s += t.member(b, d, steps);
  }
  return s + t.epilogue();
}

std::string member_declarations(const Row &r) {
  const Binding &b = r.kind.binding;
  std::string s;
  for (const Member &m : r.members) {
    const std::string nm = member_name(r, m);
    s += signature(*b.iface, nm) + ";\n";
    s += std::string("extern const ") + b.iface->desc_type + " " + nm + "_desc;\n";
    if (r.registered) s += "void VREK_X(codelet_" + nm + ")(planner *plnr);\n";
  }
  return s + "\n";
}

std::string declarations(const Manifest &mf, const std::string &folder) {
  std::string guard = "VREK_GENERATED_" + folder + "_CODELETS_H";
  for (char &c : guard) c = char(std::toupper((unsigned char)c));
  std::string s =
      "// The generated codelets: kernels, descriptors and registration functions.\n#ifndef " +
      guard + "\n#define " + guard + "\n\n#include \"" + folder +
      "/codelet.h\"\n\nnamespace VREK_NS {\n\n";
  std::string vector;
  for (const Row &r : mf.rows) {
    if (table_of(mf, r).folder != folder) continue;
    if (r.targets == Targets::scalar)
      s += member_declarations(r);
    else
      vector += member_declarations(r);
  }
  if (!vector.empty()) s += "#if VREK_SIMD\n" + vector + "#endif\n\n";
  return s + "}  // namespace VREK_NS\n\n#endif\n";
}

std::string table_source(const Manifest &mf, const std::string &group) {
  std::string s, folder;
  for (const TableSpec &t : mf.tables) {
    if (group_of(t) != group) continue;
    folder = t.folder;
    s += std::string("extern const solver_table_entry ") + t.name + "[] = {\n";
    for (const Row &r : mf.rows)
      if (r.table == std::string(t.name) && r.registered)
        for (const Member &m : r.members)
          s += "    VREK_SOLVER_TABLE_ENTRY(VREK_X(codelet_" + member_name(r, m) + ")),\n";
    s += "    VREK_SOLVER_TABLE_END,\n};\n\n";
  }
  return "#include \"" + header_of(folder) + "\"\n\nnamespace VREK_NS {\n\n" + s +
         "}  // namespace VREK_NS\n";
}

std::string table_declarations(const Manifest &mf) {
  std::string s =
      "// The codelet tables the configuration runs, each in search order.\n"
      "#ifndef VREK_GENERATED_CODELET_TABLES_H\n#define VREK_GENERATED_CODELET_TABLES_H\n\n"
      "#include \"kernel/kernel.h\"\n\nnamespace VREK_NS {\n\n";
  for (const TableSpec &t : mf.tables) {
    std::string line = std::string("extern const solver_table_entry ") + t.name + "[];\n";
    s += t.vector ? "#if VREK_SIMD\n" + line + "#endif\n" : line;
  }
  return s + "\n}  // namespace VREK_NS\n\n#endif\n";
}

// The instruction sets' macros, and what simd/simd.h reads of the one a
// vector build names: its vocabulary header, its lanes and its alignment.
std::string isa_declarations() {
  std::string s =
      "// The vector instruction sets of the target table.  A vector build sets\n"
      "// VREK_ISA to one of the VREK_ISA_* macros; simd/simd.h includes this.\n"
      "#ifndef VREK_GENERATED_SIMD_ISA_H\n#define VREK_GENERATED_SIMD_ISA_H\n\n";
  const std::vector<VectorIsa> &all = vector_isas();
  for (std::size_t i = 0; i < all.size(); ++i)
    s += "#define " + isa_macro(all[i]) + " " + std::to_string(i + 1) + "\n";
  s += "\n";
  for (std::size_t i = 0; i < all.size(); ++i) {
    const VectorIsa &isa = all[i];
    const std::string name = isa.name;
    s += std::string(i == 0 ? "#if" : "#elif") + " VREK_ISA == " + isa_macro(isa) + "\n";
    s += "#define VREK_ISA_NAME \"" + name + "\"\n";
    s += "#define VREK_ISA_HEADER \"simd/" + name + ".h\"\n";
    s += "#define VREK_ISA_LANES " + std::to_string(isa.lanes) + "\n";
    s += "#define VREK_ISA_ALIGNMENT " + std::to_string(isa.alignment) + "\n";
  }
  s += "#else\n#error \"VREK_ISA names no vector instruction set of the target table\"\n#endif\n";
  return s + "\n#endif\n";
}

std::string joined(const std::vector<std::string> &args) {
  std::string s;
  for (const std::string &a : args) s += (s.empty() ? "" : " ") + a;
  return s;
}

}  // namespace

std::vector<Output> outputs(const Manifest &mf) {
  validate(mf);
  validate(vector_isas());
  std::vector<Output> all;
  for (const Row &r : mf.rows)
    for (const Target *t : targets_of(r)) {
      std::string suffix = t == &scalar_target() ? "" : std::string("_") + t->name();
      all.push_back({std::string(table_of(mf, r).folder) + "_" + r.family + suffix + ".cpp",
                     t->name(),
                     {std::string("--target=") + t->name(), std::string("--family=") + r.family}});
    }
  for (const std::string &folder : folders(mf)) {
    all.push_back({header_of(folder), "header", {"--declarations=" + folder}});
    std::vector<std::string> groups;
    for (const TableSpec &t : mf.tables) {
      if (t.folder != folder) continue;
      bool known = false;
      for (const std::string &g : groups) known = known || g == group_of(t);
      if (known) continue;
      groups.push_back(group_of(t));
      all.push_back({group_of(t) + "_codelet_tables.cpp",
                     t.vector ? "vector" : "scalar",
                     {"--tables=" + group_of(t)}});
    }
  }
  all.push_back({"codelet_tables.h", "header", {"--table-declarations"}});
  all.push_back({"simd_isa.h", "header", {"--isa-declarations"}});
  return all;
}

const Output &find_output(const std::vector<Output> &all, const std::vector<std::string> &args) {
  for (const Output &o : all)
    if (o.args == args) return o;
  throw std::runtime_error("no file is made by the arguments \"" + joined(args) +
                           "\" (--list names them)");
}

std::string render(const Manifest &mf, const Output &o, const std::string &file) {
  std::string text;
  const std::string &a = o.args.front();
  auto value = [&](const std::string &arg) { return arg.substr(arg.find('=') + 1); };
  if (a.rfind("--target=", 0) == 0)
    text = kernel_source(mf, row_named(mf, value(o.args[1])), target(value(a)));
  else if (a.rfind("--declarations=", 0) == 0)
    text = declarations(mf, value(a));
  else if (a.rfind("--tables=", 0) == 0)
    text = table_source(mf, value(a));
  else if (a == "--table-declarations")
    text = table_declarations(mf);
  else if (a == "--isa-declarations")
    text = isa_declarations();
  else
    throw std::logic_error("render: unknown output " + o.file);
  return "// Generated by vrek-gen " + joined(o.args) + " -o " + file + ". Do not edit.\n" + text;
}

std::string listing(const std::vector<Output> &all) {
  std::string s;
  for (const Output &o : all) s += o.set + " " + o.file + " " + joined(o.args) + "\n";
  return s;
}

std::string isa_listing() {
  validate(vector_isas());
  std::string s;
  for (const VectorIsa &isa : vector_isas())
    s += std::string(isa.name) + " " + isa.precision + " " + std::to_string(isa.lanes) + " " +
         std::to_string(isa.alignment) + " " + isa.flag + " " + isa_macro(isa) + "\n";
  return s;
}

}  // namespace gen
