// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/SpinText.h"

#include "form/WholeNumber.h"

#include <algorithm>

namespace tarnel {

// Keeps spin text in range: "300" with max 180 becomes "180", while "-5" or "abc" stays unchanged.
std::string clampSpinText(std::string_view text, int max) {
    long long v = 0;
    if (parseWholeNumber(text, v) && v > max)
        return std::to_string(max);
    return std::string(text);
}

std::string stepSpinText(std::string_view text, int delta, int max) {
    long long v = 0;
    if (!parseWholeNumber(text, v))
        v = 0;
    // Negative text also ends in range: "-5" stepped by 1 gives "0".
    v = std::clamp<long long>(v + delta, 0, max);
    return std::to_string(v);
}

} // namespace tarnel
