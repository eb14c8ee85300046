#include "Scenario.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <sstream>
#include <thread>
#ifdef __linux__
#include <pthread.h>
#endif

#include "StandinState.h"
#include "standin.h"

namespace standin {

namespace {

bool ReadQuoted(std::istringstream& in, std::string& out)
{
    in >> std::ws;
    if (in.get() != '"')
        return false;
    return static_cast<bool>(std::getline(in, out, '"'));
}

bool ReadHexBytes(std::istringstream& in, std::vector<uint8_t>& out)
{
    std::string token;
    while (in >> token) {
        if (token.empty() || token.size() > 2 || token.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        out.push_back(static_cast<uint8_t>(std::stoi(token, nullptr, 16)));
    }
    return !out.empty();
}

std::string ParseLine(const std::string& raw, ScenarioLine& line)
{
    std::istringstream in(raw);
    std::string verb;
    if (!(in >> line.ms) || line.ms < 0)
        return "expected a time in milliseconds";
    if (!(in >> verb))
        return "expected a verb";
    using Verb = ScenarioLine::Verb;
    if (verb == "repeat") {
        line.verb = Verb::Repeat;
        if (!(in >> line.times) || line.times < 1)
            return "expected a repeat count";
    } else if (verb == "input") {
        line.verb = Verb::Input;
    } else if (verb == "output") {
        line.verb = Verb::Output;
    } else if (verb == "unplug") {
        line.verb = Verb::Unplug;
    } else if (verb == "fail") {
        line.verb = Verb::Fail;
    } else if (verb == "ok") {
        line.verb = Verb::Ok;
    } else if (verb == "send") {
        line.verb = Verb::Send;
    } else if (verb == "loop") {
        line.verb = Verb::Loop;
    } else if (verb == "record") {
        line.verb = Verb::Record;
    } else if (verb == "answer") {
        line.verb = Verb::Answer;
    } else {
        return "unknown verb \"" + verb + "\"";
    }
    if (!ReadQuoted(in, line.name))
        return "expected a quoted device name";
    if ((line.verb == Verb::Loop || line.verb == Verb::Answer) && !ReadQuoted(in, line.target))
        return "expected the quoted name of the input";
    const bool carriesBytes = line.verb == Verb::Send || line.verb == Verb::Repeat || line.verb == Verb::Answer;
    if (carriesBytes && !ReadHexBytes(in, line.bytes))
        return "expected hex bytes";
    if (line.verb == Verb::Record && !(in >> line.target))
        return "expected the path of the file it records to";
    std::string rest;
    if (!carriesBytes && (in >> rest))
        return "unexpected text \"" + rest + "\"";
    return {};
}

struct Player {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    bool done = true;
    std::thread thread;

    // At process exit a scenario still playing is ended, not abandoned.
    ~Player()
    {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
    }
};

Player& ThePlayer()
{
    static Player player;
    return player;
}

void Run(const ScenarioLine& line)
{
    using Verb = ScenarioLine::Verb;
    switch (line.verb) {
    case Verb::Input: AddInput(line.name); break;
    case Verb::Output: AddOutput(line.name); break;
    case Verb::Unplug: Unplug(line.name); break;
    case Verb::Fail: SetOpenFails(line.name, true); break;
    case Verb::Ok: SetOpenFails(line.name, false); break;
    case Verb::Send: Send(line.name, line.bytes); break;
    case Verb::Loop: Loop(line.name, line.target); break;
    case Verb::Record: Record(line.name, line.target); break;
    case Verb::Answer: AnswerIdentityRequests(line.name, line.target, line.bytes); break;
    case Verb::Repeat: break; // played by the thread, which can wait for room
    }
}

// Plays a repeat as fast as the queue takes it; a queue that stays full for a
// second (nobody reads) gets the rest anyway, and overflows as a real one would.
void PlayRepeat(Player& player, const ScenarioLine& line)
{
    for (int64_t i = 0; i < line.times; ++i) {
        auto waitingSince = std::chrono::steady_clock::now();
        while (!SendIfRoom(line.name, line.bytes)) {
            std::unique_lock lock(player.mutex);
            if (player.wake.wait_for(lock, std::chrono::milliseconds(1), [&] { return player.stop; }))
                return;
            if (std::chrono::steady_clock::now() - waitingSince > std::chrono::seconds(1)) {
                Send(line.name, line.bytes);
                break;
            }
        }
    }
}

// Where a line's comment begins: a # outside the quoted name ("Port #1" is a name).
size_t CommentAt(const std::string& line)
{
    bool quoted = false;
    for (size_t at = 0; at < line.size(); ++at) {
        if (line[at] == '"')
            quoted = !quoted;
        else if (line[at] == '#' && !quoted)
            return at;
    }
    return std::string::npos;
}

} // namespace

std::vector<ScenarioLine> ParseScenario(const std::string& text, std::string& error)
{
    std::vector<ScenarioLine> lines;
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        raw = raw.substr(0, CommentAt(raw));
        if (raw.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        ScenarioLine line;
        if (std::string problem = ParseLine(raw, line); !problem.empty()) {
            error = "line " + std::to_string(number) + ": " + problem;
            return {};
        }
        lines.push_back(std::move(line));
    }
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.ms < b.ms; });
    error.clear();
    return lines;
}

void StopScenario()
{
    Player& player = ThePlayer();
    {
        std::lock_guard lock(player.mutex);
        player.stop = true;
    }
    player.wake.notify_all();
    if (player.thread.joinable())
        player.thread.join();
    std::lock_guard lock(player.mutex);
    player.stop = false;
    player.done = true;
}

std::string PlayScenario(const std::string& text)
{
    std::string error;
    std::vector<ScenarioLine> lines = ParseScenario(text, error);
    if (!error.empty())
        return error;
    StopScenario();
    // Lines at 0 ms shape the first device table: run them now.
    auto later = std::find_if(lines.begin(), lines.end(), [](const auto& line) {
        return line.ms > 0 || line.verb == ScenarioLine::Verb::Repeat;
    });
    std::for_each(lines.begin(), later, Run);
    lines.erase(lines.begin(), later);

    Player& player = ThePlayer();
    player.done = lines.empty();
    if (lines.empty())
        return {};
    std::chrono::steady_clock::time_point epoch;
    {
        auto& s = TheState();
        std::lock_guard lock(s.mutex);
        epoch = s.epoch;
    }
    player.thread = std::thread([&player, lines = std::move(lines), epoch] {
#ifdef __linux__
        // Named so that measures of the program can leave out the devices' own work.
        pthread_setname_np(pthread_self(), "standin-player");
#endif
        for (const ScenarioLine& line : lines) {
            {
                std::unique_lock lock(player.mutex);
                if (player.wake.wait_until(lock, epoch + std::chrono::milliseconds(line.ms), [&] { return player.stop; }))
                    return;
            }
            if (line.verb == ScenarioLine::Verb::Repeat)
                PlayRepeat(player, line);
            else if (line.verb == ScenarioLine::Verb::Send)
                SendAsOf(line.name, line.bytes, static_cast<int32_t>(line.ms));
            else
                Run(line);
        }
        std::lock_guard lock(player.mutex);
        player.done = true;
        player.wake.notify_all();
    });
    return {};
}

void WaitForScenario()
{
    Player& player = ThePlayer();
    std::unique_lock lock(player.mutex);
    player.wake.wait(lock, [&] { return player.done || player.stop; });
}

} // namespace standin
