/* A C program using vrek as its users do: one complex transform, a
   real-input transform and its inverse, and a DCT-II in double precision,
   and a complex transform in single precision, each checked against the
   direct sum.  Exits 1 on a mismatch.  */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "vrek.h"

static const double pi = 3.14159265358979323846;

static int failures = 0;

static void expect_near(const char *what, int k, double got, double want, double tol) {
  if (!(fabs(got - want) <= tol)) {
    fprintf(stderr, "%s[%d]: %.17g, expected %.17g\n", what, k, got, want);
    ++failures;
  }
}

static double sample(int j) { return sin(0.7 * j + 0.3) + 0.25 * cos(2.1 * j); }

/* X[k] = sum_j x[j] e^(-2 pi i j k / n), not normalised.  */
static void check_complex(int n) {
  double *a = malloc(sizeof(double) * 2 * n), *b = malloc(sizeof(double) * 2 * n);
  vrek_plan p = vrek_plan_dft_1d(n, a, b, -1, VREK_MEASURE); /* planning overwrites a and b */
  if (!p) {
    fprintf(stderr, "no complex plan\n");
    ++failures;
    goto done;
  }
  for (int j = 0; j < n; ++j) {
    a[2 * j] = sample(j);
    a[2 * j + 1] = sample(j + n);
  }
  vrek_execute(p);
  for (int k = 0; k < n; ++k) {
    double re = 0, im = 0;
    for (int j = 0; j < n; ++j) {
      double c = cos(2 * pi * j * k / n), s = -sin(2 * pi * j * k / n);
      re += a[2 * j] * c - a[2 * j + 1] * s;
      im += a[2 * j] * s + a[2 * j + 1] * c;
    }
    expect_near("complex re", k, b[2 * k], re, 1e-12 * n);
    expect_near("complex im", k, b[2 * k + 1], im, 1e-12 * n);
  }
  vrek_destroy_plan(p);
done:
  free(a);
  free(b);
}

/* r2c gives the n/2+1 first outputs of the complex transform of real
   data; c2r of those gives n times the data back.  */
static void check_real(int n) {
  double *x = malloc(sizeof(double) * n), *y = malloc(sizeof(double) * (n + 2)),
         *z = malloc(sizeof(double) * n);
  vrek_plan fwd = vrek_plan_dft_r2c_1d(n, x, y, VREK_ESTIMATE);
  vrek_plan bwd = vrek_plan_dft_c2r_1d(n, y, z, VREK_ESTIMATE);
  if (!fwd || !bwd) {
    fprintf(stderr, "no real-input plan\n");
    ++failures;
    goto done;
  }
  for (int j = 0; j < n; ++j) x[j] = sample(j);
  vrek_execute(fwd);
  for (int k = 0; k <= n / 2; ++k) {
    double re = 0, im = 0;
    for (int j = 0; j < n; ++j) {
      re += x[j] * cos(2 * pi * j * k / n);
      im -= x[j] * sin(2 * pi * j * k / n);
    }
    expect_near("r2c re", k, y[2 * k], re, 1e-12 * n);
    expect_near("r2c im", k, y[2 * k + 1], im, 1e-12 * n);
  }
  vrek_execute(bwd); /* may overwrite y */
  for (int j = 0; j < n; ++j) expect_near("c2r", j, z[j], n * x[j], 1e-12 * n * n);
done:
  vrek_destroy_plan(fwd);
  vrek_destroy_plan(bwd);
  free(x);
  free(y);
  free(z);
}

/* REDFT10: Y[k] = 2 sum_j x[j] cos(pi (2j+1) k / (2n)).  */
static void check_dct2(int n) {
  double *x = malloc(sizeof(double) * n), *y = malloc(sizeof(double) * n);
  vrek_plan p = vrek_plan_r2r_1d(n, x, y, VREK_REDFT10, VREK_ESTIMATE);
  if (!p) {
    fprintf(stderr, "no DCT-II plan\n");
    ++failures;
    goto done;
  }
  for (int j = 0; j < n; ++j) x[j] = sample(j);
  vrek_execute(p);
  for (int k = 0; k < n; ++k) {
    double want = 0;
    for (int j = 0; j < n; ++j) want += 2 * x[j] * cos(pi * (2 * j + 1) * k / (2.0 * n));
    expect_near("redft10", k, y[k], want, 1e-12 * n);
  }
  vrek_destroy_plan(p);
done:
  free(x);
  free(y);
}

/* The single-precision library in the same program.  */
static void check_complex_single(int n) {
  float *a = malloc(sizeof(float) * 2 * n), *b = malloc(sizeof(float) * 2 * n);
  vrekf_plan p = vrekf_plan_dft_1d(n, a, b, +1, VREK_ESTIMATE);
  if (!p) {
    fprintf(stderr, "no single-precision complex plan\n");
    ++failures;
    goto done;
  }
  for (int j = 0; j < n; ++j) {
    a[2 * j] = (float)sample(j);
    a[2 * j + 1] = (float)sample(2 * j);
  }
  vrekf_execute(p);
  for (int k = 0; k < n; ++k) {
    double re = 0, im = 0;
    for (int j = 0; j < n; ++j) {
      double c = cos(2 * pi * j * k / n), s = sin(2 * pi * j * k / n);
      re += a[2 * j] * c - a[2 * j + 1] * s;
      im += a[2 * j] * s + a[2 * j + 1] * c;
    }
    expect_near("single complex re", k, b[2 * k], re, 1e-5 * n);
    expect_near("single complex im", k, b[2 * k + 1], im, 1e-5 * n);
  }
  vrekf_destroy_plan(p);
done:
  free(a);
  free(b);
}

int main(void) {
  check_complex(20);
  check_complex(64);
  check_real(30);
  check_dct2(12);
  check_complex_single(48);
  if (failures) {
    fprintf(stderr, "%d mismatches\n", failures);
    return 1;
  }
  printf("vrek from C: complex, r2c/c2r and redft10 agree with the direct sums\n");
  return 0;
}
