// Speed of listing a large directory for the choosers (read, match, sort, keep 200) and of the
// mask match alone.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "widgets/chooser_entries.h"

namespace celestra {
namespace {

namespace fs = std::filesystem;

// Arg: files in the directory, half of them matching *.PAS in either letter case, plus 50
// subdirectories.
fs::path MadeDirectory(int files) {
    const fs::path dir = fs::temp_directory_path() / ("celestra-bench-" + std::to_string(getpid()) + "-" +
                                                      std::to_string(files));
    if (fs::exists(dir)) return dir;
    fs::create_directories(dir);
    for (int k = 0; k < 50; ++k) fs::create_directory(dir / ("Dir" + std::to_string(k)));
    for (int k = 0; k < files; ++k) {
        const char* ext = k % 4 == 0 ? ".PAS" : k % 4 == 1 ? ".pas" : k % 4 == 2 ? ".rec" : ".txt";
        std::ofstream(dir / ("star_data_" + std::to_string(k) + ext));
    }
    return dir;
}

void ReadEntries(benchmark::State& state) {
    const fs::path dir = MadeDirectory(static_cast<int>(state.range(0)));
    const std::string path = dir.string() + "/";
    for (auto _ : state) benchmark::DoNotOptimize(ReadChooserEntries(path, "*.PAS", false));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    fs::remove_all(dir);
}
BENCHMARK(ReadEntries)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

void MatchMask(benchmark::State& state) {
    const std::string name = "a_rather_long_catalogue_name_with_parts.backup.pas";
    for (auto _ : state) {
        benchmark::DoNotOptimize(MatchesMask(name, "*.PAS"));
        benchmark::DoNotOptimize(MatchesMask(name, "*_*_*.B?CK*.*"));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(MatchMask);

}  // namespace
}  // namespace celestra
