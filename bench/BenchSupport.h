#pragma once

// What the benchmark programs share: running the benchmarks the command line
// names under a Qt application, and timing whole iterations in milliseconds.

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>

inline void RunBenchmarks(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

// Runs `run` once an iteration; returns the milliseconds an iteration took.
template <class Run>
double MillisPerIteration(benchmark::State& state, Run&& run)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        run();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / static_cast<double>(state.iterations());
}

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

// A figure a benchmark prints at the end, with its budget (empty for none).
struct Figure {
    double value;
    std::string unit;
    std::string budget;
};
using Figures = std::map<std::string, Figure>;

inline void PrintFigures(const Figures& figures)
{
    for (const auto& [name, figure] : figures)
        std::printf("%s: %.2f %s%s\n", name.c_str(), figure.value, figure.unit.c_str(),
            figure.budget.empty() ? "" : (" (budget: " + figure.budget + ")").c_str());
}

// The process's own memory (what no file backs), in MB, from /proc/self/status; -1 where there is none.
inline double RssAnonMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssAnon:", 0) == 0)
            return std::stod(line.substr(8)) / 1024.0;
    return -1;
}
