// Runs one bench command line in a fresh temporary working directory (bench
// reads and writes wis.dat there) and checks its exit status, its standard
// output and error against regular expressions, and the files it leaves.
//
//   bench-driver [OPTION...] -- PROGRAM ARG...
//
//   --rc REGEX           expected exit status (default 0); "abort" for SIGABRT
//   --out REGEX          standard output must match REGEX whole (default: anything)
//   --err REGEX          standard error must match REGEX whole (default: empty)
//   --out-text TEXT      standard output must be TEXT, where \n and \t stand
//                        for a newline and a tab
//   --file NAME=TEXT     create NAME holding TEXT before the run
//   --expect-file NAME REGEX   after the run NAME exists and matches REGEX whole
//   --no-file NAME       after the run NAME does not exist
//   --listing REGEX      after the run the names in the directory, sorted,
//                        one per line, match REGEX whole
//   --read-only          make the directory read-only (skipped when that
//                        does not stop the user from writing)
//   --var NAME=VALUE     replace @NAME@ in every REGEX, TEXT and ARG
//
// Regular expressions are ECMAScript; "\n" is a newline.  An ARG of @EMPTY@
// is the empty string and @BYTE_FF@ the byte 0xff.  The program runs with
// argv[0] = "bench".
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSkip = 77;

// @BYTE_FF@ stands for the byte 0xff, which a command line in CMake cannot hold.
// @TIME@ is a formatted time, @NUM@ a number printed with %g.
std::map<std::string, std::string> vars = {
    {"BYTE_FF", "\xff"},
    {"TIME", "\\d+\\.\\d\\d (?:ns|us|ms|s)"},
    {"NUM", "-?(?:\\d+(?:\\.\\d*)?(?:e[+-]\\d+)?|inf|-?nan)"},
};

std::string unescape(const std::string &s) {
  std::string r;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == 'n' || s[i + 1] == 't')) {
      r += s[++i] == 'n' ? '\n' : '\t';
    } else {
      r += s[i];
    }
  }
  return r;
}

std::string expand(std::string s) {
  for (const auto &[name, value] : vars) {
    std::string key = "@" + name + "@";
    for (std::size_t at = s.find(key); at != std::string::npos;
         at = s.find(key, at + value.size())) {
      s.replace(at, key.size(), value);
    }
  }
  return s;
}

std::string slurp(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool matches(const std::string &text, const std::string &re) {
  return std::regex_match(text, std::regex(re, std::regex::ECMAScript));
}

int fail(const std::string &what, const std::string &got, const std::string &want) {
  std::cerr << "FAILED: " << what << "\n--- got:\n"
            << got << "\n--- wanted (regex):\n"
            << want << "\n";
  return 1;
}

void remove_tree(const std::string &dir) {
  chmod(dir.c_str(), 0700);
  std::string cmd = "rm -rf '" + dir + "'";
  if (std::system(cmd.c_str()) != 0) std::cerr << "could not remove " << dir << "\n";
}

}  // namespace

int main(int argc, char **argv) {
  std::string want_rc = "0", out_re = "[\\s\\S]*", err_re, out_text;
  bool exact_out = false;
  std::vector<std::pair<std::string, std::string>> files, expect_files;
  std::vector<std::string> no_files;
  bool read_only = false;
  bool check_listing = false;
  std::string listing_re;
  int i = 1;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "missing value after " << a << "\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--") {
      ++i;
      break;
    } else if (a == "--rc") {
      want_rc = next();
    } else if (a == "--out") {
      out_re = next();
    } else if (a == "--out-text") {
      out_text = unescape(next());
      exact_out = true;
    } else if (a == "--err") {
      err_re = next();
    } else if (a == "--file" || a == "--var") {
      std::string v = next();
      std::size_t eq = v.find('=');
      if (eq == std::string::npos) return 2;
      if (a == "--var")
        vars[v.substr(0, eq)] = v.substr(eq + 1);
      else
        files.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--expect-file") {
      std::string name = next();
      expect_files.emplace_back(name, next());
    } else if (a == "--no-file") {
      no_files.push_back(next());
    } else if (a == "--listing") {
      listing_re = next();
      check_listing = true;
    } else if (a == "--read-only") {
      read_only = true;
    } else {
      std::cerr << "unknown driver option " << a << "\n";
      return 2;
    }
  }
  if (i >= argc) {
    std::cerr << "no program\n";
    return 2;
  }
  std::string program = argv[i++];
  std::vector<std::string> args = {"bench"};
  for (; i < argc; ++i) {
    std::string a = argv[i];
    args.push_back(a == "@EMPTY@" ? std::string() : expand(a));  // @EMPTY@: the empty word
  }

  const char *tmp = std::getenv("TMPDIR");
  std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench-case-XXXXXX";
  std::vector<char> dirbuf(base.begin(), base.end());
  dirbuf.push_back(0);
  if (!mkdtemp(dirbuf.data())) {
    std::perror("mkdtemp");
    return 2;
  }
  std::string dir = dirbuf.data();
  std::string out_path = dir + ".out", err_path = dir + ".err";
  for (const auto &[name, text] : files) {
    std::ofstream(dir + "/" + name, std::ios::binary) << expand(text);
  }
  if (read_only) {
    chmod(dir.c_str(), 0555);
    std::string probe = dir + "/probe";
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {  // the user writes anyway (root): nothing to test
      close(fd);
      unlink(probe.c_str());
      remove_tree(dir);
      std::cerr << "skipped: the directory stays writable for this user\n";
      return kSkip;
    }
  }

  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    // A run that may end in an assertion exits with its records still
    // allocated: that is no leak for a sanitizer build to report.
    if (want_rc != "0") setenv("ASAN_OPTIONS", "detect_leaks=0", 0);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0) _exit(126);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char *> av;
    for (auto &a : args) av.push_back(a.data());
    av.push_back(nullptr);
    execv(program.c_str(), av.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::string got_rc = WIFEXITED(status) ? std::to_string(WEXITSTATUS(status))
                       : WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT
                           ? "abort"
                           : "signal " + std::to_string(WTERMSIG(status));
  std::string out = slurp(out_path), err = slurp(err_path);
  unlink(out_path.c_str());
  unlink(err_path.c_str());

  int result = 0;
  if (!matches(got_rc, want_rc)) {
    result = fail("exit status " + got_rc + " (stderr: " + err + ")", got_rc, want_rc);
  } else if (exact_out && out != expand(out_text)) {
    result = fail("standard output", out, out_text);
  } else if (!exact_out && !matches(out, expand(out_re))) {
    result = fail("standard output", out, expand(out_re));
  } else if (!matches(err, expand(err_re))) {
    result = fail("standard error", err, expand(err_re));
  }
  for (const auto &[name, re] : expect_files) {
    std::string path = dir + "/" + name;
    if (result == 0 && access(path.c_str(), F_OK) != 0) result = fail(name + " missing", "", re);
    if (result == 0 && !matches(slurp(path), expand(re)))
      result = fail(name, slurp(path), expand(re));
  }
  for (const auto &name : no_files) {
    if (result == 0 && access((dir + "/" + name).c_str(), F_OK) == 0)
      result = fail(name + " exists", name, "");
  }
  if (result == 0 && check_listing) {
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
      while (dirent *e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
      }
      closedir(d);
    }
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const auto &n : names) listing += n + "\n";
    if (!matches(listing, expand(listing_re)))
      result = fail("directory listing", listing, expand(listing_re));
  }
  remove_tree(dir);
  return result;
}
