// SPDX-License-Identifier: MIT
#pragma once

// Qt 6.4's string hash (first used by QCommandLineParser and QHash of strings) runs 256-bit AVX code
// and returns without clearing the upper halves of the vector registers. Until something clears them,
// every legacy-SSE instruction after it (in our loops, Qt's and ICU's) pays a transition penalty on
// CPUs with VAES and AVX-512: measured, encoding a run's lines took seven times as long. One
// `vzeroupper` where the hot work starts clears the state; it costs a cycle, and nothing where there is
// no AVX.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("avx"))) inline void clearUpperVectorsWithAvx()
{
    __builtin_ia32_vzeroupper();
}

inline void clearUpperVectors()
{
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        clearUpperVectorsWithAvx();
}
#else
inline void clearUpperVectors() {}
#endif
