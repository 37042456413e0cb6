// The cost of laying a result out under the amount picture, beside the cost of the bare
// 16-digit conversion that it is built on.

#include <benchmark/benchmark.h>

#include <charconv>
#include <vector>

#include "runtime/number_text.hpp"

namespace {

// Values of every kind a result row shows: small, fractional, large, the "%" forms and
// the exponent form, and negatives of each.
const std::vector<double>& resultValues() {
    static const std::vector<double> values = [] {
        const double kinds[] = {0.0,
                                1.0,
                                12.0,
                                0.5,
                                0.03125,
                                0.00004,
                                25.399999618530273,
                                304.79999,
                                1234.5,
                                9.99995,
                                0.0001234567,
                                39370.07874015748,
                                1609344.0000000002,
                                1234567890123.0,
                                12345678901234.568,
                                1.5e20,
                                6.02214076e23,
                                1.25e125,
                                3.0e-9};
        std::vector<double> all;
        for (const double value : kinds) {
            all.push_back(value);
            all.push_back(-value);
        }
        return all;
    }();
    return values;
}

void BM_FormatPicture(benchmark::State& state) {
    const std::vector<double>& values = resultValues();
    for (auto _ : state) {
        for (const double value : values) {
            benchmark::DoNotOptimize(mensurator::formatPicture(value, mensurator::picture::Amount));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_FormatPicture);

void BM_ToChars16(benchmark::State& state) {
    const std::vector<double>& values = resultValues();
    char text[32];
    for (auto _ : state) {
        for (const double value : values) {
            const auto result =
                std::to_chars(text, text + sizeof text, value, std::chars_format::general, 16);
            benchmark::DoNotOptimize(result.ptr);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_ToChars16);

}  // namespace

BENCHMARK_MAIN();
