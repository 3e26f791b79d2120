// The main loop of bench: long options acted on in command-line order,
// then every word left over is measured as a speed problem.
#include <getopt.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "korrin2/bench-main.h"
#include "korrin2/hooks.h"
#include "korrin2/speed.h"

namespace VREK_BENCH_NS {

// Runs the benchmark's command line in one pass, where setting options change state that later
// action options read. A setting therefore has to come before the accuracy, verify or speed option
// it is meant to affect. Plain words are only collected during the pass and run afterwards, so
// they see the final settings. One option table drives the parser, the short option string and the
// usage text.
void verify_run(const char *text, int rounds, double tol);
void accuracy_run(const char *text, int rounds, int impulse_rounds);

namespace {

// All values lie above 255, which marks these options as having no single-letter form.
enum option_value {
  OPT_REPORT_MFLOPS = 300,
  OPT_REPORT_TIME = 310,
  OPT_REPORT_BENCHMARK = 320,
  OPT_REPORT_VERBOSE = 330,
  OPT_PRINT_TIME_MIN = 400,
  OPT_VERIFY_ROUNDS = 401,
  OPT_PRINT_PRECISION = 402,
  OPT_VERIFY_TOLERANCE = 403,
  OPT_RANDOM_SEED = 404,
  OPT_ACCURACY_ROUNDS = 405,
  OPT_IMPULSE_ACCURACY_ROUNDS = 406,
};

// A val below 256 is also the short letter. The null flag makes getopt_long return val, and the
// row with a null name ends every walk over the table.
const option option_table[] = {
    {"accuracy", required_argument, nullptr, 'a'},
    {"accuracy-rounds", required_argument, nullptr, OPT_ACCURACY_ROUNDS},
    {"impulse-accuracy-rounds", required_argument, nullptr, OPT_IMPULSE_ACCURACY_ROUNDS},
    {"can-do", required_argument, nullptr, 'd'},
    {"help", no_argument, nullptr, 'h'},
    {"info", required_argument, nullptr, 'i'},
    {"info-all", no_argument, nullptr, 'I'},
    {"print-precision", no_argument, nullptr, OPT_PRINT_PRECISION},
    {"print-time-min", no_argument, nullptr, OPT_PRINT_TIME_MIN},
    {"random-seed", required_argument, nullptr, OPT_RANDOM_SEED},
    {"report-benchmark", no_argument, nullptr, OPT_REPORT_BENCHMARK},
    {"report-mflops", no_argument, nullptr, OPT_REPORT_MFLOPS},
    {"report-time", no_argument, nullptr, OPT_REPORT_TIME},
    {"report-verbose", no_argument, nullptr, OPT_REPORT_VERBOSE},
    {"speed", required_argument, nullptr, 's'},
    {"time-min", required_argument, nullptr, 't'},
    {"time-repeat", required_argument, nullptr, 'r'},
    {"user-option", required_argument, nullptr, 'o'},
    {"verbose", optional_argument, nullptr, 'v'},
    {"verify", required_argument, nullptr, 'y'},
    {"verify-rounds", required_argument, nullptr, OPT_VERIFY_ROUNDS},
    {"verify-tolerance", required_argument, nullptr, OPT_VERIFY_TOLERANCE},
    {nullptr, 0, nullptr, 0},
};

// Stores the function's result in the entry, so a non-null value is computed once. A null result
// prints as an empty string.
const char *info_value(info_entry *e) {
  if (!e->value && e->function) e->value = e->function();
  return e->value ? e->value : "";
}

}  // namespace

// Saturates instead of wrapping: "3000000000" gives INT_MAX. Text without leading digits gives 0.
int bench_atoi(const char *s) {
  long v = std::strtol(s, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Builds the getopt letter string from the table: 'h' becomes "h", 'a' becomes "a:" and 'v'
// becomes "v::". The caller frees the result with bench_free.
char *make_short_options(const option *opts) {
  std::ptrdiff_t rows = 0;
  while (opts[rows].name) ++rows;
  // A row adds at most a letter and two colons, and the last byte is the terminator.
  auto *s = static_cast<char *>(bench_malloc(3 * rows + 1));
  char *p = s;
  for (const option *o = opts; o->name; ++o) {
    if (o->flag || o->val >= 256 || !std::isprint(o->val)) continue;
    *p++ = static_cast<char>(o->val);
    if (o->has_arg == required_argument) *p++ = ':';
    if (o->has_arg == optional_argument) {
      *p++ = ':';
      *p++ = ':';
    }
  }
  *p = 0;
  return s;
}

const option *bench_option_table() { return option_table; }

void usage(const char *name, const option *opts) {
  int col = static_cast<int>(std::strlen(name)) + 7;
  bench_printf("Usage: %s", name);
  for (const option *o = opts; o->name; ++o) {
    int len = static_cast<int>(std::strlen(o->name));
    if (col >= 64 - len) {
      bench_printf("\n\t");
      col = 8;
    }
    bench_printf(" [--%s", o->name);
    col += len + 4;
    if (o->val < 256) {
      bench_printf(" | -%c", o->val);
      col += 5;
    }
    switch (o->has_arg) {
      case required_argument:
        bench_printf(" arg]");
        col += 5;
        break;
      case optional_argument:
        bench_printf(" [arg(s)]]");
        col += 10;
        break;
      default:
        bench_printf("]");
        col += 1;
        break;
    }
  }
  bench_printf("\n");
}

// An unknown key prints nothing, and the search does not stop at a match, so a repeated key prints
// each of its entries.
void info_print(const char *key) {
  for (info_entry *e = info_table; e->key; ++e) {
    if (std::strcmp(e->key, key) == 0) bench_printf("%s\n", info_value(e));
  }
}

void info_print_all() {
  for (info_entry *e = info_table; e->key; ++e) {
    const char *value = info_value(e);
    bench_printf("(%s \"%s\")\n", e->key, value);
  }
  // The precision comes from the build's macro rather than from info_table.
  bench_printf("(benchmark-precision \"%s\")\n", VREK_PRECISION_WORD);
}

// The problem is parsed and queried but never allocated or run here.
void can_do_print(const char *text) {
  bench_problem *p = bench_problem_parse(text);
  bench_printf("#%c\n", can_do(p) ? 't' : 'f');
  bench_problem_destroy(p);
}

int bench_main(int argc, char **argv) {
  double tmin_request = 0.0;
  char *short_options = make_short_options(option_table);

  static double tolerance;
  double *x = &tolerance;
  VREK_BENCH_ASSERT((((long)x) & 0x7) == 0);
#if VREK_SINGLE
  tolerance = 0.001;
#else
  tolerance = 1e-10;
#endif
  current_report = report_verbose;
  verbose_level = 0;
  random_seed_set(1);
  int repeat_request = 0;
  int impulse_rounds = 0;
  int verify_rounds = 10;
  int accuracy_rounds = 1;

  // A leading '-' returns every word that is not an option as value 1, in
  // order, whatever the environment asks of the option parser.
  std::vector<char> parser_options(std::strlen(short_options) + 2);
  parser_options[0] = '-';
  std::strcpy(parser_options.data() + 1, short_options);
  std::vector<char *> problems;

  optind = 1;
  for (;;) {
    int index = 0;
    int c = getopt_long(argc, argv, parser_options.data(), option_table, &index);
    if (c == -1) break;
    switch (c) {
      case 1:
        problems.push_back(optarg);
        break;
      case 'a':
        accuracy_run(optarg, accuracy_rounds, impulse_rounds);
        break;
      case OPT_ACCURACY_ROUNDS:
        accuracy_rounds = bench_atoi(optarg);
        break;
      case OPT_IMPULSE_ACCURACY_ROUNDS:
        impulse_rounds = bench_atoi(optarg);
        break;
      case 'd':
        can_do_print(optarg);
        break;
      case 'h':
        usage(argv[0], option_table);
        break;
      case 'i':
        info_print(optarg);
        break;
      case 'I':
        info_print_all();
        break;
      case OPT_PRINT_PRECISION:
        bench_printf("%s\n", VREK_PRECISION_WORD);
        break;
      case OPT_PRINT_TIME_MIN:
        bench_timer_init(tmin_request, repeat_request);
        bench_printf("%g\n", time_min);
        break;
      case OPT_RANDOM_SEED:
        random_seed_set(bench_atoi(optarg));
        break;
      case OPT_REPORT_BENCHMARK:
        current_report = report_benchmark;
        break;
      case OPT_REPORT_MFLOPS:
        current_report = report_mflops;
        break;
      case OPT_REPORT_TIME:
        current_report = report_time;
        break;
      case OPT_REPORT_VERBOSE:
        current_report = report_verbose;
        break;
      case 's':
        bench_timer_init(tmin_request, repeat_request);
        speed_run(optarg);
        break;
      case 't':
        tmin_request = std::strtod(optarg, nullptr);
        // An infinite (or NaN) minimum time would measure for ever.
        VREK_BENCH_ASSERT(std::isfinite(tmin_request));
        break;
      case 'r':
        repeat_request = bench_atoi(optarg);
        break;
      case 'o':
        hook_user_option(optarg);
        break;
      case 'v':
        if (optarg)
          verbose_level = bench_atoi(optarg);
        else
          ++verbose_level;
        break;
      case 'y':
        verify_run(optarg, verify_rounds, tolerance);
        break;
      case OPT_VERIFY_ROUNDS:
        verify_rounds = bench_atoi(optarg);
        break;
      case OPT_VERIFY_TOLERANCE:
        tolerance = std::strtod(optarg, nullptr);
        break;
      case '?':
        break;  // the parser has said what is wrong
      default:
        std::abort();
    }
  }
  for (int i = optind; i < argc; ++i) problems.push_back(argv[i]);
  for (char *text : problems) {
    bench_timer_init(tmin_request, repeat_request);
    speed_run(text);
  }
  hook_cleanup();
  bench_free(short_options);
  return 0;
}

}  // namespace VREK_BENCH_NS
