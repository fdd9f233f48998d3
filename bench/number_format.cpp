#include "session/number_format.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "forms/parse_real.h"

// Every allocation of this program is counted, so each conversion reports how many it makes.
namespace {
size_t allocations = 0;
}

// Kept out of line: inlined, the compiler takes the pairing of malloc and free through them for
// a mismatch.
[[gnu::noinline]] void* operator new(size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace celestra {
namespace {

// A mix of what the programs show: everyday values with few decimals, powers of ten and their
// neighbours, magnitudes from 1E-30 to 1E30, and doubles from anywhere in the exponent range.
const std::vector<double>& Values() {
    static const std::vector<double> values = [] {
        std::mt19937_64 rng(7);
        std::uniform_real_distribution<double> unit(0, 1);
        std::vector<double> v;
        while (v.size() < 4096) {
            switch (v.size() % 4) {
                case 0: v.push_back(std::round((unit(rng) - 0.5) * 2e5) / 100); break;
                case 1: {
                    const double p = std::pow(10.0, static_cast<int>(rng() % 40) - 20);
                    v.push_back(rng() % 2 ? p : std::nextafter(p, 0.0));
                    break;
                }
                case 2: v.push_back((unit(rng) - 0.5) * std::pow(10.0, unit(rng) * 60 - 30)); break;
                default: {
                    const uint64_t bits = rng();
                    double x;
                    std::memcpy(&x, &bits, sizeof x);
                    if (std::isfinite(x)) v.push_back(x);
                }
            }
        }
        return v;
    }();
    return values;
}

template <typename Convert>
void Run(benchmark::State& state, Convert convert) {
    const std::vector<double>& values = Values();
    size_t i = 0;
    const size_t before = allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(convert(values[i]));
        i = (i + 1) % values.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs_per_call"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
}

void BM_FormatReal(benchmark::State& state) {
    const auto width = static_cast<int16_t>(state.range(0));
    const auto decimals = static_cast<int16_t>(state.range(1));
    Run(state, [&](double x) { return FormatReal(x, width, decimals); });
}
BENCHMARK(BM_FormatReal)->Args({7, 2})->Args({20, 15});

void BM_FormatExp(benchmark::State& state) {
    const auto digits = static_cast<int16_t>(state.range(0));
    Run(state, [&](double x) { return FormatExp(x, digits); });
}
BENCHMARK(BM_FormatExp)->Arg(4)->Arg(15);

void BM_FitReal(benchmark::State& state) {
    const auto width = static_cast<int16_t>(state.range(0));
    Run(state, [&](double x) { return FitReal(x, width); });
}
BENCHMARK(BM_FitReal)->Arg(8)->Arg(15)->Arg(24);

void BM_ParseReal(benchmark::State& state) {
    std::vector<std::string> texts;
    for (double x : Values()) texts.push_back(FitReal(x, static_cast<int16_t>(state.range(0))));
    size_t i = 0;
    const size_t before = allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseReal(texts[i]));
        i = (i + 1) % texts.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs_per_call"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParseReal)->Arg(8)->Arg(24);

}  // namespace
}  // namespace celestra
