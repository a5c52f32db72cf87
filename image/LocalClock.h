// SPDX-License-Identifier: GPL-3.0-or-later
// The local calendar time of a moment, the same on every system the core builds for.
// The C library's std::localtime shares one buffer between threads; its safe forms differ by system.
#pragma once

#include <ctime>

namespace tarnel {

// Breaks `moment` down into the local time zone's calendar time. False (and `out` left as it was)
// when the system cannot convert the moment.
bool localCalendarTime(std::time_t moment, std::tm& out);

} // namespace tarnel
