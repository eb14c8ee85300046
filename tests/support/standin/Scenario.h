#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// One line of a scenario: "<ms> <verb> "<name>" [...]".
struct ScenarioLine {
    enum class Verb { Input, Output, Unplug, Fail, Ok, Send, Repeat, Loop, Record, Answer };
    int64_t ms = 0;
    Verb verb = Verb::Input;
    std::string name;
    std::string target; // loop, answer: the input; record: the file
    std::vector<uint8_t> bytes; // send, repeat
    int64_t times = 1;          // repeat
};

// Parses a scenario; lines come back in time order (lines with the same time
// keep their order). On a bad line returns nothing and sets error to
// "line N: ...".
std::vector<ScenarioLine> ParseScenario(const std::string& text, std::string& error);

} // namespace standin
