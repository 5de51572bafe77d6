#include "ui/ShortScale.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kValueCount = 1000000;

// Amounts spread evenly over thirty orders of magnitude, the same every run.
std::vector<double> MakeAmounts()
{
    std::mt19937_64 generator(20240611);
    std::uniform_real_distribution<double> exponent(0.0, 30.0);
    std::vector<double> amounts(kValueCount);
    for (double& amount : amounts) {
        amount = std::pow(10.0, exponent(generator));
    }
    return amounts;
}

// A: the standard amount format, one result text per amount.
void BM_ParseDouble(benchmark::State& state)
{
    const std::vector<double> amounts = MakeAmounts();
    for (auto _ : state) {
        for (const double amount : amounts) {
            std::string text = tarvokan::ShortScale::ParseDouble(amount, 1, 1000.0, true);
            benchmark::DoNotOptimize(text.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * amounts.size()));
}
BENCHMARK(BM_ParseDouble)->Unit(benchmark::kMillisecond);

// B: the floor of what any such formatter costs: scale by 1000 and write one decimal.
void BM_ScaleAndToChars(benchmark::State& state)
{
    const std::vector<double> amounts = MakeAmounts();
    char buffer[64];
    for (auto _ : state) {
        for (const double amount : amounts) {
            double m = amount;
            while (m >= 1000.0) {
                m *= 0.001;
            }
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, m, std::chars_format::fixed, 1);
            benchmark::DoNotOptimize(result.ptr);
            benchmark::DoNotOptimize(buffer);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * amounts.size()));
}
BENCHMARK(BM_ScaleAndToChars)->Unit(benchmark::kMillisecond);

// C: the per-frame path, rewriting one text whose capacity is kept.
void BM_WriteDoubleReused(benchmark::State& state)
{
    const std::vector<double> amounts = MakeAmounts();
    std::string text;
    text.reserve(64);
    for (auto _ : state) {
        for (const double amount : amounts) {
            tarvokan::ShortScale::WriteDouble(text, amount, 1, 1000.0, true);
            benchmark::DoNotOptimize(text.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * amounts.size()));
}
BENCHMARK(BM_WriteDoubleReused)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
