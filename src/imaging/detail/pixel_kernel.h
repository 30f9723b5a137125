#pragma once

// Hot pixel loops get an AVX2 copy next to the baseline one; the loader picks
// the one the processor can run. Sanitizer and non-GCC builds keep one copy:
// ThreadSanitizer would be entered by the copy-choosing resolvers, which the
// loader runs before the sanitizer's runtime is set up.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define FOTELLE_PIXEL_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define FOTELLE_PIXEL_KERNEL
#endif

// Pixel loop bodies must be inlined into each copy of a kernel to be compiled
// for its instruction set; left to itself GCC keeps one shared baseline copy.
#if defined(__GNUC__)
#define FOTELLE_ALWAYS_INLINE __attribute__((always_inline))
#else
#define FOTELLE_ALWAYS_INLINE
#endif
