// SPDX-License-Identifier: GPL-3.0-or-later
// Building the configuration image from the settings (`fill`), with the clock passed in.
#pragma once

#include "form/Settings.h"
#include "image/ConfigImage.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

// Local date and time as the clock block carries it (two-digit year, no seconds).
struct ClockTime {
    int year = 0; // full year, e.g. 2026; the block holds year % 100
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
};

ClockTime clockTimeNow(); // the local time now
// "yy/mm/dd,hh:nn" -> ClockTime (year 20yy); false when the text is not of that form or out of range.
bool parseClockText(std::string_view text, ClockTime& out);
std::string clockText(const ClockTime& time); // "yy/mm/dd,hh:nn"

// The text read as a hexadecimal number ("$" put in front when missing); 0 when it is not one.
int HexTextToInt(std::string_view text);

// The settings kept in the parameters block (SettingInfo::parameterByte), in the order of their bytes:
// the order in which the build converts them and the frame applier writes them.
const std::vector<int>& parameterSettings();

// What the build refuses of one setting's text: a number or an SMS text of the dialer's memory
// longer than its inventory row's limit (the most its area holds). The message names the setting;
// nullopt when the text is fine.
std::optional<std::string> overlongRefusal(const Settings& settings, int index);

// What the build refuses of a spin field's text: a whole number outside 0 ... the field's maximum,
// which its byte would carry as another number (a relay time of 256 as 0, -1 as 255, the hour 100
// as 10) or as one the dialer does not take. The message names the setting; nullopt when the value
// is in range, and for a text that is no whole number, which the build judges on its own.
std::optional<std::string> spinRangeRefusal(const Settings& settings, int index);

// Rebuilds all 251 blocks of ConfigBlocks from the settings. Returns the failure message when the
// build is refused (a text longer than the dialer holds, a spin value out of its range: nothing is
// rebuilt) or stopped (a spin field that is not a whole number: "'%s' is not a valid integer value",
// blocks 1 to 185 rebuilt).
std::optional<std::string> fill(const Settings& settings, ConfigImage& ConfigBlocks, const ClockTime& now);

} // namespace tarnel
