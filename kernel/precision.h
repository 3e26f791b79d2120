// The one place that names the real type and the identifier prefix of a
// build.  Every variant compiles the same sources with VREK_SINGLE and
// VREK_SIMD set to 0 or 1 by the build; a vector build also sets VREK_ISA
// to the macro of its instruction set, which picks the vector vocabulary
// (simd/simd.h).
#ifndef VREK_KERNEL_PRECISION_H
#define VREK_KERNEL_PRECISION_H

#ifndef VREK_SINGLE
#define VREK_SINGLE 0
#endif
#ifndef VREK_SIMD
#define VREK_SIMD 0
#endif

// VREK_X(name) gives the library's precision prefix: vrek_name in double
// precision, vrekf_name in single precision.  It names the public entry
// points, the registration functions and, through VREK_XSTR, the
// registration names that wisdom stores.  VREK_NS is the library's own
// namespace in this build (vrek_core or vrekf_core): the two precisions
// never share a definition.
#if VREK_SINGLE
#define VREK_X(name) vrekf_##name
#else
#define VREK_X(name) vrek_##name
#endif

#define VREK_STRINGIFY_(x) #x
#define VREK_STRINGIFY(x) VREK_STRINGIFY_(x)
#define VREK_XSTR(name) VREK_STRINGIFY(VREK_X(name))

#if VREK_SINGLE
#define VREK_NS vrekf_core
#else
#define VREK_NS vrek_core
#endif

#if VREK_SINGLE
#define VREK_PRECISION_WORD "single"
#else
#define VREK_PRECISION_WORD "double"
#endif

// Version text; the same first word in all four builds.  The number is the
// project's version, which the build passes in.
#ifndef VREK_VERSION_NUMBER
#error "VREK_VERSION_NUMBER is not defined: the build defines it from the project's version"
#endif
#define VREK_VERSION "vrek-" VREK_VERSION_NUMBER

namespace VREK_NS {

#if VREK_SINGLE
using real = float;
#else
using real = double;
#endif

}  // namespace VREK_NS

#endif
