// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/LocalClock.h"

namespace tarnel {

bool localCalendarTime(std::time_t moment, std::tm& out) {
    std::tm local{};
#ifdef _WIN32
    // Windows has no localtime_r; its localtime_s takes the arguments the other way round.
    if (localtime_s(&local, &moment) != 0)
        return false;
#else
    if (localtime_r(&moment, &local) == nullptr)
        return false;
#endif
    out = local;
    return true;
}

} // namespace tarnel
