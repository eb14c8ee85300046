#pragma once

// What the benchmark programs share: running the benchmarks the command line
// names under a Qt application, and timing whole iterations in milliseconds.

#include <QApplication>
#include <array>
#include <cstdint>
#include <span>
#include <benchmark/benchmark.h>

#include <chrono>

#include "capture/Message.h"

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

// The long capture the benchmarks share: two devices, notes and controllers
// on 16 channels, the clock, a 32-byte SysEx each thousand, a hundred messages
// a millisecond.
// Its message `i`; its bytes live in `bytes` until the next call.
inline Message LongCaptureMessage(int i, std::array<uint8_t, 32>& bytes)
{
    Message message;
    message.when = 1000 + i / 100;
    message.device = static_cast<uint32_t>(i & 1);
    const auto low = static_cast<uint8_t>(i & 127);
    if (i % 1000 == 999) {
        message.kind = MessageKind::SysEx;
        bytes.fill(low);
        bytes.front() = 0xF0;
        bytes.back() = 0xF7;
        message.bytes = bytes;
        return message;
    }
    size_t size = 3;
    if (i % 8 == 0) {
        message.kind = MessageKind::RealTime;
        bytes[0] = 0xF8;
        size = 1;
    } else {
        bytes[0] = static_cast<uint8_t>((i % 3 == 0 ? 0xB0 : 0x90) | (i >> 3 & 15));
        bytes[1] = low;
        bytes[2] = static_cast<uint8_t>(127 - low);
    }
    message.bytes = std::span<const uint8_t>(bytes.data(), size);
    return message;
}

