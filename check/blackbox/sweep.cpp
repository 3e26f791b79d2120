// The random-problem sweep: draws valid problem strings from the whole
// grammar from a fixed seed, asks each bench program which of them it can
// plan, verifies those with bench --verify and reports every failure with
// the command line that reproduces it.
//
//   vrek-sweep [--cases N] [--seed S] [--rounds R] [--batch B] [--timeout T] BENCH...
//   vrek-sweep --list [--cases N] [--seed S]     prints the problems and options
//
// Every program gets the same problems.  Problems are run in batches, one
// bench process per batch and option set; a failing problem is run again
// alone, so that its reproducer is a single --verify.  The exit status is 1
// when anything failed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <numeric>
#include <string>
#include <vector>

extern char **environ;

namespace {

// ------------------------------------------------------------- drawing

// The draws depend only on the seed: mt19937_64 is the same everywhere,
// and the ranges are cut from it by hand rather than by the library's
// distributions, whose results the standard leaves open.
struct draw {
  explicit draw(std::uint64_t seed) : state(seed) {}
  std::uint64_t next() {
    // splitmix64
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // lo .. hi inclusive
  int range(int lo, int hi) {
    return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  bool chance(int percent) { return range(1, 100) <= percent; }
  template <class T>
  const T &pick(const std::vector<T> &v) {
    return v[static_cast<std::size_t>(range(0, static_cast<int>(v.size()) - 1))];
  }
  std::uint64_t state;
};

const std::vector<int> small_primes = {
    2,  3,  5,  7,  11, 13, 17,  19,  23,  29,  31,  37,  41,  43,  47,   53,   59,   61,  67,
    71, 73, 79, 83, 89, 97, 101, 103, 127, 131, 251, 257, 509, 521, 1009, 1021, 2039, 4093};
const std::vector<int> large_primes = {101, 257, 1009, 2053, 4099, 8191, 16381};

// A length of one of the families: a power of two, a smooth number, a
// prime, or a product with a large prime; at most limit.
int draw_length(draw &d, int limit) {
  for (;;) {
    long n = 1;
    switch (d.range(0, 3)) {
      case 0:
        n = 1L << d.range(0, 12);
        break;
      case 1:
        for (int p : {2, 3, 5, 7}) {
          const int e = d.range(0, p == 2 ? 6 : p == 3 ? 4 : 2);
          for (int i = 0; i < e; ++i) n *= p;
        }
        break;
      case 2:
        n = d.pick(small_primes);
        break;
      case 3:
        n = static_cast<long>(d.pick(large_primes)) * d.range(1, 12);
        break;
    }
    if (n <= limit) return static_cast<int>(n);
  }
}

enum class kind { complex, real, r2r };

struct dim {
  int n, is, os;
};

struct problem {
  std::string text;
  std::string options;  // user options, each " -o X"
  std::int64_t elements;
};

const char *const r2r_kinds[] = {"f",   "b",   "h",   "e00", "e01", "e10",
                                 "e11", "o00", "o01", "o10", "o11"};

void shuffle(draw &d, std::vector<std::size_t> &v) {
  for (std::size_t i = v.size(); i > 1; --i)
    std::swap(v[i - 1], v[static_cast<std::size_t>(d.range(0, static_cast<int>(i) - 1))]);
}

// Strides of a layout without self-overlap: the dimensions laid out one
// inside the other in the given order, innermost first, each at a random
// sign; with gaps, an occasional space between them.  Returns the span.
long lay_out(draw &d, std::vector<dim> &dims, const std::vector<std::size_t> &order, bool output,
             bool gaps, long stride) {
  for (std::size_t k : order) {
    const int s = static_cast<int>(d.chance(30) ? -stride : stride);
    (output ? dims[k].os : dims[k].is) = s;
    stride *= dims[k].n;
    if (gaps && d.chance(15)) stride += d.range(1, 3);
  }
  return stride;
}

// The input and output strides of all dimensions: the same on both sides,
// or each side in an order of its own, or the same outer dimensions around
// inner ones that each side orders its own way (the loops that run in
// place around a transform that does not).
void draw_layouts(draw &d, std::vector<dim> &dims) {
  std::vector<std::size_t> order(dims.size());
  std::iota(order.begin(), order.end(), 0);
  shuffle(d, order);
  const int how = d.range(1, 100);
  if (how <= 35) {
    lay_out(d, dims, order, false, true, d.chance(20) ? d.range(2, 3) : 1);
    for (dim &x : dims) x.os = x.is;
  } else if (how <= 65 || dims.size() < 2) {
    lay_out(d, dims, order, false, true, d.chance(20) ? d.range(2, 3) : 1);
    shuffle(d, order);
    lay_out(d, dims, order, true, true, d.chance(20) ? d.range(2, 3) : 1);
  } else {
    // Each inner block fills a span of its size whatever the order and
    // the signs, so the outer strides may be shared.
    const std::size_t inner =
        static_cast<std::size_t>(d.range(1, static_cast<int>(dims.size()) - 1));
    std::vector<std::size_t> in(order.begin(), order.begin() + static_cast<long>(inner));
    const std::vector<std::size_t> outer(order.begin() + static_cast<long>(inner), order.end());
    const long span = lay_out(d, dims, in, false, false, 1);
    shuffle(d, in);
    lay_out(d, dims, in, true, false, 1);
    lay_out(d, dims, outer, false, true, span);
    for (std::size_t k : outer) dims[k].os = dims[k].is;
  }
}

problem draw_problem(draw &d, std::int64_t max_elements) {
  const int roll = d.range(1, 100);
  const kind k = roll <= 70 ? kind::complex : roll <= 85 ? kind::real : kind::r2r;
  const int rank = d.range(1, 3);
  const int vrank = d.chance(40) ? 0 : d.chance(70) ? 1 : 2;

  // Lengths, shrunk until the whole problem is small enough to verify quickly.
  std::vector<dim> sz, vec;
  std::int64_t total;
  for (;;) {
    sz.clear();
    vec.clear();
    total = 1;
    for (int i = 0; i < rank; ++i) {
      const int n = draw_length(d, rank == 1 ? 1 << 14 : rank == 2 ? 256 : 48);
      sz.push_back({n, 0, 0});
      total *= n;
    }
    for (int i = 0; i < vrank; ++i) {
      const int n = d.chance(20) ? draw_length(d, 64) : d.range(1, 8);
      vec.push_back({n, 0, 0});
      total *= n;
    }
    if (total <= max_elements) break;
  }

  const bool in_place = d.chance(40);
  const bool backward = d.chance(50);
  const bool split = k != kind::r2r && d.chance(20);
  const bool destroy = d.chance(20);
  // Real layouts keep their default (padded) strides; the others choose.
  const bool explicit_strides = k != kind::real && d.chance(55);
  const bool transposed = !explicit_strides && k == kind::complex && rank >= 2 && d.chance(25);
  const bool vector_inside = d.chance(40);

  if (explicit_strides) {
    std::vector<dim> all(sz);
    all.insert(all.end(), vec.begin(), vec.end());
    draw_layouts(d, all);
    std::copy(all.begin(), all.begin() + rank, sz.begin());
    std::copy(all.begin() + rank, all.end(), vec.begin());
  }

  std::string text;
  text += in_place ? (d.chance(50) ? "i" : "I") : (d.chance(20) ? "o" : "");
  text += backward ? (d.chance(50) ? "b" : "+") : (d.chance(20) ? "f" : "");
  if (split) text += "/";
  if (destroy) text += "d";
  if (transposed) text += "t";
  text += k == kind::real ? "r" : k == kind::r2r ? "k" : (d.chance(10) ? "c" : "");
  auto list = [&](const std::vector<dim> &dims, bool kinds) {
    std::string s;
    for (std::size_t i = 0; i < dims.size(); ++i) {
      if (i) s += d.chance(90) ? "x" : "X";
      s += std::to_string(dims[i].n);
      if (explicit_strides)
        s += ":" + std::to_string(dims[i].is) + ":" + std::to_string(dims[i].os);
      if (kinds) s += r2r_kinds[d.range(0, 10)];
    }
    return s;
  };
  text += list(sz, k == kind::r2r);
  if (!vec.empty())
    text += std::string(vector_inside ? (d.chance(50) ? "v" : "V") : "*") + list(vec, false);

  problem p;
  p.text = text;
  p.elements = total;
  // Measured planning only where it stays quick.
  if (total <= 4096 && d.chance(25)) {
    p.options = d.chance(20) ? " -o patient" : "";
  } else {
    p.options = " -o estimate";
  }
  // Threads start afresh at every threaded step of every execution, and an
  // estimated plan may put such a step deep inside loops: only smaller
  // problems get more than one.
  const int threads = total > 2048 || d.chance(60) ? 1 : d.range(2, 4);
  if (threads > 1) p.options += " -o nthreads=" + std::to_string(threads);
  return p;
}

// ------------------------------------------------------------ running

struct result {
  int status = 0;  // exit status, or 128 + signal
  bool timed_out = false;
  std::string out, err;
};

// Runs the program with the arguments, collecting both streams, and kills
// it (only it: its own process id) after the timeout.
result run(const std::string &program, const std::vector<std::string> &args, int timeout_s) {
  result r;
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) {
    std::perror("sweep: pipe");
    std::exit(2);
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&fa, err_pipe[1], 2);
  posix_spawn_file_actions_addclose(&fa, out_pipe[0]);
  posix_spawn_file_actions_addclose(&fa, err_pipe[0]);
  std::vector<char *> argv;
  argv.push_back(const_cast<char *>(program.c_str()));
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ) != 0) {
    std::fprintf(stderr, "sweep: cannot run %s\n", program.c_str());
    std::exit(2);
  }
  posix_spawn_file_actions_destroy(&fa);
  close(out_pipe[1]);
  close(err_pipe[1]);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string *sinks[2] = {&r.out, &r.err};
  int open_fds = 2;
  while (open_fds > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) {
      r.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    if (poll(fds, 2, static_cast<int>(std::min<long long>(left, 1000))) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      const ssize_t got = read(fds[i].fd, buf, sizeof buf);
      if (got > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(got));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
  for (pollfd &f : fds)
    if (f.fd >= 0) close(f.fd);
  int ws = 0;
  waitpid(pid, &ws, 0);
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
  return r;
}

std::vector<std::string> split_words(const std::string &s) {
  std::vector<std::string> v;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    if (j > i) v.push_back(s.substr(i, j - i));
    i = j;
  }
  return v;
}

std::vector<std::string> lines_of(const std::string &s) {
  std::vector<std::string> v;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = s.find('\n', i);
    if (j == std::string::npos) j = s.size();
    v.push_back(s.substr(i, j - i));
    i = j + 1;
  }
  return v;
}

std::string first_line(const std::string &s) {
  const std::size_t e = s.find('\n');
  return e == std::string::npos ? s : s.substr(0, e);
}

std::string command(const std::string &program, const std::string &options,
                    const std::string &rest) {
  return program + options + rest;
}

std::string quoted(const std::string &s) { return "'" + s + "'"; }

struct tally {
  int drawn = 0, planned = 0, refused = 0, failed = 0;
};

struct settings {
  int cases = 300;
  std::uint64_t seed = 16;
  int rounds = 2;
  int batch = 16;
  int timeout = 120;
  bool list = false;
  std::vector<std::string> programs;
};

// What went wrong with one bench run, or an empty text.
std::string trouble(const result &r) {
  if (r.timed_out) return "no answer within the time limit";
  if (r.status != 0) return "status " + std::to_string(r.status) + ": " + first_line(r.err);
  if (!r.err.empty()) return "standard error: " + first_line(r.err);
  return "";
}

class sweeper {
 public:
  sweeper(const settings &s, const std::string &program) : s_(s), program_(program) {}

  void run_all(const std::vector<problem> &problems) {
    // Groups of problems with the same options, in drawing order.
    std::map<std::string, std::vector<const problem *>> groups;
    for (const problem &p : problems) groups[p.options].push_back(&p);
    for (auto &g : groups)
      for (std::size_t i = 0; i < g.second.size(); i += static_cast<std::size_t>(s_.batch)) {
        const std::size_t e = std::min(g.second.size(), i + static_cast<std::size_t>(s_.batch));
        batch(g.first, std::vector<const problem *>(g.second.begin() + static_cast<long>(i),
                                                    g.second.begin() + static_cast<long>(e)));
      }
    tally_.drawn = static_cast<int>(problems.size());
    std::printf("%s: %d problems drawn, %d planned and verified, %d refused, %d failed\n",
                program_.c_str(), tally_.drawn, tally_.planned, tally_.refused, tally_.failed);
  }

  int failures() const { return tally_.failed; }

 private:
  void fail(const std::string &what, const std::string &reproducer) {
    ++tally_.failed;
    std::printf("FAIL %s\n  reproduce: %s\n", what.c_str(), reproducer.c_str());
    std::fflush(stdout);
  }

  void batch(const std::string &options, const std::vector<const problem *> &ps) {
    const std::vector<std::string> opts = split_words(options);
    // Which of them the program can plan.
    std::vector<std::string> args = opts;
    for (const problem *p : ps) {
      args.push_back("--can-do");
      args.push_back(p->text);
    }
    result r = run(program_, args, s_.timeout);
    std::vector<std::string> answers = lines_of(r.out);
    std::vector<const problem *> plannable;
    if (!trouble(r).empty() || answers.size() != ps.size()) {
      // One at a time, to name the problem at fault.
      answers.clear();
      for (const problem *p : ps) {
        std::vector<std::string> one = opts;
        one.push_back("--can-do");
        one.push_back(p->text);
        const result q = run(program_, one, s_.timeout);
        const std::string t = trouble(q);
        if (!t.empty() || (q.out != "#t\n" && q.out != "#f\n")) {
          fail("can-do " + p->text + ": " + (t.empty() ? "answer " + first_line(q.out) : t),
               command(program_, options, " --can-do " + quoted(p->text)));
          answers.push_back("");
        } else {
          answers.push_back(first_line(q.out));
        }
      }
    }
    for (std::size_t i = 0; i < ps.size(); ++i) {
      if (answers[i] == "#t") plannable.push_back(ps[i]);
      if (answers[i] == "#f") ++tally_.refused;
    }

    // Verification, resumed after each failure.
    std::size_t from = 0;
    while (from < plannable.size()) {
      std::vector<std::string> vargs = opts;
      vargs.insert(vargs.end(), {"-v", "--verify-rounds", std::to_string(s_.rounds)});
      for (std::size_t i = from; i < plannable.size(); ++i) {
        vargs.push_back("--verify");
        vargs.push_back(plannable[i]->text);
      }
      const result v = run(program_, vargs, s_.timeout);
      std::size_t done = 0;
      for (const std::string &l : lines_of(v.out)) {
        double a, b, c;
        if (std::sscanf(l.c_str(), "%lg %lg %lg", &a, &b, &c) == 3) ++done;
      }
      const std::string t = trouble(v);
      if (t.empty() && done == plannable.size() - from) {
        tally_.planned += static_cast<int>(done);
        return;
      }
      const std::size_t bad = std::min(from + done, plannable.size() - 1);
      tally_.planned += static_cast<int>(bad - from);
      report_verify_failure(options, *plannable[bad], t.empty() ? "no verification line" : t,
                            vargs);
      from = bad + 1;
    }
  }

  void report_verify_failure(const std::string &options, const problem &p, const std::string &what,
                             const std::vector<std::string> &batch_args) {
    const std::string alone =
        " --verify-rounds " + std::to_string(s_.rounds) + " --verify " + quoted(p.text);
    std::vector<std::string> one = split_words(options);
    one.insert(one.end(), {"--verify-rounds", std::to_string(s_.rounds), "--verify", p.text});
    const result r = run(program_, one, s_.timeout);
    if (!trouble(r).empty()) {
      fail("verify " + p.text + ": " + trouble(r), command(program_, options, alone));
      return;
    }
    // Alone it passes: the problems before it in the same process matter.
    std::string cmd = program_;
    for (const std::string &a : batch_args)
      cmd += " " + (a.find_first_of("*:/+") != std::string::npos ? quoted(a) : a);
    fail("verify " + p.text + " (after the problems before it in one process): " + what, cmd);
  }

  const settings &s_;
  std::string program_;
  tally tally_;
};

int usage() {
  std::fprintf(
      stderr,
      "usage: vrek-sweep [--cases N] [--seed S] [--rounds R] [--batch B] [--timeout SECONDS] BENCH...\n"
      "       vrek-sweep --list [--cases N] [--seed S]\n");
  return 2;
}

}  // namespace

int main(int argc, char **argv) {
  settings s;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](long lo) {
      if (i + 1 >= argc) std::exit(usage());
      char *end;
      const long v = std::strtol(argv[++i], &end, 10);
      if (*end || v < lo || v > 100000000) std::exit(usage());
      return v;
    };
    if (a == "--cases")
      s.cases = static_cast<int>(value(0));
    else if (a == "--seed")
      s.seed = static_cast<std::uint64_t>(value(0));
    else if (a == "--rounds")
      s.rounds = static_cast<int>(value(1));
    else if (a == "--batch")
      s.batch = static_cast<int>(value(1));
    else if (a == "--timeout")
      s.timeout = static_cast<int>(value(1));
    else if (a == "--list")
      s.list = true;
    else if (a.rfind("--", 0) == 0)
      return usage();
    else
      s.programs.push_back(a);
  }
  if (s.programs.empty() && !s.list) return usage();

  draw d(s.seed);
  std::vector<problem> problems;
  for (int i = 0; i < s.cases; ++i) problems.push_back(draw_problem(d, 1 << 15));
  if (s.list) {
    for (const problem &p : problems)
      std::printf("%s --verify %s\n", p.options.c_str() + (p.options.empty() ? 0 : 1),
                  quoted(p.text).c_str());
    return 0;
  }
  std::printf("sweep: %d problems from seed %" PRIu64 "\n", s.cases, s.seed);

  int failures = 0;
  for (const std::string &program : s.programs) {
    sweeper w(s, program);
    w.run_all(problems);
    failures += w.failures();
  }
  return failures ? 1 : 0;
}
