// The entry of bench and the services of its option loop.
#ifndef VREK_KORRIN2_BENCH_MAIN_H
#define VREK_KORRIN2_BENCH_MAIN_H

#include <getopt.h>

#include "korrin2/bench.h"

namespace VREK_BENCH_NS {

int bench_main(int argc, char **argv);

// The long options; the short-option string is made from their printable
// values (a new string, freed with bench_free).
const option *bench_option_table();
char *make_short_options(const option *opts);
void usage(const char *name, const option *opts);
void info_print(const char *key);
void info_print_all();
void can_do_print(const char *text);

// Integer values of option arguments, like atoi but clamped to int.
int bench_atoi(const char *s);

}  // namespace VREK_BENCH_NS

#endif
