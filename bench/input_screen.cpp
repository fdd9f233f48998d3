// Speed of building the largest form of the suite, the colour grid of 256 radio buttons: its
// layout lines, the presets of its sixteen groups, and releasing it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "forms/input_screen.h"

namespace celestra {
namespace {

std::vector<std::string> GridLines() {
    const char* names[] = {"black", "blue",  "green",  "cyan",   "red",     "magenta",   "brown",  "l.gray",
                           "gray",  "l.blue", "l.green", "l.cyan", "l.red", "l.magenta", "yellow", "white"};
    std::vector<std::string> lines = {"                   Change Screen Colors", "",
                                      "          black    cyan     brown    l.blue   l.red    white",
                                      "             blue     red      l.gray   l.green  l.magenta",
                                      "                green    magenta  gray     l.cyan   yellow"};
    for (int c = 0; c < 16; ++c) {
        std::string line = names[c];
        line.resize(10, ' ');
        for (int k = 0; k < 16; ++k) line += std::string(k > 0 ? " #" : "#") + static_cast<char>('0' + c);
        lines.push_back(line);
    }
    lines.emplace_back("");
    lines.emplace_back(" [  Ok  ]  [Cancel]  [Default]  [Reverse]  [Black/White]");
    return lines;
}

void BuildColourGrid(benchmark::State& state) {
    const std::vector<std::string> lines = GridLines();
    TInputScreen screen;
    for (auto _ : state) {
        screen.Init();
        screen.DefineInputPort(0.1, 0.9, 0.0, 1.0);
        for (const std::string& line : lines) screen.LoadLine(line);
        for (int c = 0; c < 16; ++c) screen.SetRadioButton(static_cast<char>('0' + c), static_cast<int16_t>(16 - c));
        screen.Done();
        benchmark::DoNotOptimize(screen.Stage);
    }
}
BENCHMARK(BuildColourGrid);

}  // namespace
}  // namespace celestra
