// The build variant this translation unit is compiled for.
//
// Every library source is compiled once per variant with the variant's
// instruction-set flags and with PIKTA_VARIANT (SSE3, SSE41 or AVX10) and
// PIKTA_NS (sse3, sse41 or avx10) defined on the command line.  Code of one
// variant lives in namespace pikta::PIKTA_NS, so that an inline function
// compiled for one instruction set is never merged into another variant.
#pragma once

#if !defined(PIKTA_VARIANT) || !defined(PIKTA_NS)
#error "compile the library with PIKTA_VARIANT and PIKTA_NS defined"
#endif

#define PIKTA_CAT_(a, b) a##b
#define PIKTA_CAT(a, b) PIKTA_CAT_(a, b)
#define PIKTA_STR_(a) #a
#define PIKTA_STR(a) PIKTA_STR_(a)

// For the helpers of a family's core that must end up inside each entry, so
// that the entries stay leaves whatever the inliner's cost model says (it
// declines large cold paths, such as a border path).
#define PIKTA_ALWAYS_INLINE [[gnu::always_inline]] inline
// The same for a lambda, after its parameter list.
#define PIKTA_LAMBDA_INLINE __attribute__((always_inline))

namespace pikta::PIKTA_NS {

enum class Isa { sse2, sse41, avx };

// The instruction set follows from the compiler flags of the variant.
#if defined(__AVX__)
inline constexpr Isa kIsa = Isa::avx;
#elif defined(__SSE4_1__)
inline constexpr Isa kIsa = Isa::sse41;
#else
inline constexpr Isa kIsa = Isa::sse2;
#endif

inline constexpr bool kHasSse41 = kIsa != Isa::sse2;
inline constexpr bool kHasAvx = kIsa == Isa::avx;

}  // namespace pikta::PIKTA_NS
