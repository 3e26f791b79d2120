// The one place that names the real type and the identifier prefix of a
// build.  Every variant compiles the same sources with VREK_SINGLE and
// VREK_SIMD set to 0 or 1 by the build.
#ifndef VREK_KERNEL_PRECISION_H
#define VREK_KERNEL_PRECISION_H

#ifndef VREK_SINGLE
#define VREK_SINGLE 0
#endif
#ifndef VREK_SIMD
#define VREK_SIMD 0
#endif

// X(name) gives the library's precision prefix: vrek_name in double
// precision, vrekf_name in single precision.  It names the public entry
// points, the registration functions, the internal namespace X(core) and,
// through XSTR, the registration names that wisdom stores.
#if VREK_SINGLE
#define X(name) vrekf_##name
#else
#define X(name) vrek_##name
#endif

#define VREK_STRINGIFY_(x) #x
#define VREK_STRINGIFY(x) VREK_STRINGIFY_(x)
#define XSTR(name) VREK_STRINGIFY(X(name))

#if VREK_SINGLE
#define VREK_PRECISION_WORD "single"
#else
#define VREK_PRECISION_WORD "double"
#endif

// Version text; the same first word in all four builds.
#define VREK_VERSION "vrek-3.0.1"

namespace X(core) {

#if VREK_SINGLE
using real = float;
#else
using real = double;
#endif

}  // namespace X(core)

#endif
