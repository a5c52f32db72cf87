// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/WholeNumber.h"

namespace tarnel {

// Reads or merely recognises a signed decimal number, one character at a time, so blanks, a lone
// sign and trailing characters are refused.
bool parseWholeNumber(std::string_view text, long long& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        if (v > (1LL << 40)) // far beyond any field; keeps the arithmetic defined
            return false;
        v = v * 10 + (c - '0');
    }
    // Reached only on success; a refused text leaves the caller's value untouched.
    value = negative ? -v : v;
    return true;
}

// Keeps no running value, so the digits cannot overflow anything.
bool isWholeNumberText(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace tarnel
