// The shared object of the C++ consumer: the checks live in it, so that the
// library is linked into a shared object as well as into the program.
#ifndef VREK_CONSUMER_CHECKS_H
#define VREK_CONSUMER_CHECKS_H

// Runs the checks in both precisions; the number of mismatches (0 when all
// agree), each printed on standard error.
int vrek_consumer_checks();

#endif
