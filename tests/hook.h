// The state the product hooks share with the planner hook.
#ifndef VREK_TESTS_HOOK_H
#define VREK_TESTS_HOOK_H

#include "api/vrek.h"
#include "korrin2/bench.h"

namespace VREK_NS {
struct problem;
}

namespace VREK_BENCH_NS {

// Set by the user options: the public planning flags of every plan, the
// paranoid check of every plan the planner makes, the wisdom file, forgetting
// wisdom before each plan, and the thread count handed to the library.
extern int bench_flags;
extern int use_paranoid;
extern int use_wisdom;
extern int use_amnesia;
extern int thread_count;
// The plan being measured or verified.
extern VREK_X(plan) the_plan;

// Sets the global planner's hook to the bench planner hook, and back to none.
void planner_hook_install();
void planner_hook_uninstall();

// A harness record over the library problem's own arrays, or null when the
// harness cannot verify the problem.  Release it with
// bench_problem_release_converted.
bench_problem *problem_to_bench_problem(const VREK_NS::problem *p);
void bench_problem_release_converted(bench_problem *bp);

}  // namespace VREK_BENCH_NS

#endif
