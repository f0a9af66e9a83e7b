// VL_BENCH_ONCE=1 (CI): every benchmark runs a single iteration, so that it
// keeps building and running; nothing is timed then.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

inline bool BenchOnce()
{
    const char* once = std::getenv("VL_BENCH_ONCE");
    return once && *once && *once != '0';
}

// The iteration count to register: one under VL_BENCH_ONCE, else the usual.
inline int IterationsOr(int usual)
{
    return BenchOnce() ? 1 : usual;
}

// For benchmarks that find their own iteration count: Apply(OnceWhenAsked).
inline void OnceWhenAsked(benchmark::internal::Benchmark* run)
{
    if (BenchOnce())
        run->Iterations(1);
}
