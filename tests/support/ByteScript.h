// SPDX-License-Identifier: GPL-3.0-or-later
// Scripts of what reaches a transfer machine, for table-driven tests: steps separated by ';',
// each "tick" (a poll tick) or the bytes of one receive event in hex, "xx*n" repeating a byte.
//   "tick; 00*14 06 06"   a poll tick, then a 16-byte handshake answer in one event
//   "00*10; 00*4 06 06"   the same answer in two events
#pragma once

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnel::test {

struct ScriptStep {
    bool tick = false;
    std::vector<std::uint8_t> bytes;
};

inline std::vector<ScriptStep> parseScript(const std::string& script) {
    std::vector<ScriptStep> steps;
    std::stringstream events(script);
    std::string event;
    while (std::getline(events, event, ';')) {
        std::stringstream words(event);
        std::string word;
        ScriptStep step;
        bool any = false;
        while (words >> word) {
            any = true;
            if (word == "tick") {
                step.tick = true;
                continue;
            }
            const auto star = word.find('*');
            const int count = star == std::string::npos ? 1 : std::stoi(word.substr(star + 1));
            const auto value = static_cast<std::uint8_t>(std::stoul(word.substr(0, star), nullptr, 16));
            step.bytes.insert(step.bytes.end(), static_cast<std::size_t>(count), value);
        }
        if (!any)
            continue;
        if (step.tick && !step.bytes.empty())
            throw std::invalid_argument("a tick and bytes in one step: " + event);
        steps.push_back(step);
    }
    return steps;
}

} // namespace tarnel::test
