// The cost of one listing as a visit makes it after each amount: the fourteen Volume names
// and values written to the in-memory screen.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "console/text_screen.hpp"
#include "convert/conversion.hpp"
#include "convert/unit_catalogue.hpp"

namespace {

using namespace mensurator;

void volumeListing(benchmark::State& run) {
    TextScreen screen;
    const std::vector<std::string> names = entryNamesOf(category::Volume);
    constexpr int UsGallon = 11;
    double amount = 1;
    for (auto _ : run) {
        convertAndList(screen, AmountFieldArea, names, category::Volume, UsGallon, amount);
        benchmark::DoNotOptimize(screen.cell(21, 65));
        // A fresh amount each time, from a single digit to fifteen, as a person types them.
        amount = amount < 1e14 ? amount * 7.3 : 1;
    }
    run.SetItemsProcessed(run.iterations());
}
BENCHMARK(volumeListing);

}  // namespace

BENCHMARK_MAIN();
