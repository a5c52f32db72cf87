// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/WriteChecks.h"

#include "form/KeyFilters.h"
#include "image/ConfigImage.h"
#include "image/ImageBuilder.h"

#include <algorithm>

namespace tarnel {

namespace {

const std::string& label(int index) {
    return Settings::info(index).accessibleName;
}

// The first byte the setting's character class does not hold, as a message names it; "" when none.
std::string firstOddByte(const SettingInfo& info, const std::string& text) {
    const std::size_t at = firstForeignByte(info.chars, text);
    return at == std::string::npos ? std::string() : byteWords(static_cast<unsigned char>(text[at]));
}

void checkNumbers(const Settings& settings, std::vector<WriteCheck>& out) {
    for (const NumberListInfo& list : numberLists()) {
        for (int k = 1; k <= list.length; ++k) {
            const int index = numberEntryIndex(list.id, k);
            const std::string& text = settings.text(index);
            if (auto refusal = overlongRefusal(settings, index)) {
                out.push_back({WriteCheck::Severity::Error, index, std::move(*refusal)});
                continue;
            }
            if (text.empty())
                continue;
            for (int j = 1; j < k; ++j) {
                const int earlier = numberEntryIndex(list.id, j);
                if (settings.text(earlier) == text) {
                    out.push_back(
                        {WriteCheck::Severity::Warning, index, "the same number as " + label(earlier)});
                    break;
                }
            }
            const std::string odd = firstOddByte(Settings::info(index), text);
            if (!odd.empty())
                out.push_back({WriteCheck::Severity::Warning, index,
                               "holds " + odd + "; a number is " +
                                   std::string(classWords(Settings::info(index).chars)) + " only"});
        }
    }
}

bool listEmpty(const Settings& settings, ListId list) {
    for (int k = 1; k <= numberList(list).length; ++k)
        if (!settings.text(numberEntryIndex(list, k)).empty())
            return false;
    return true;
}

void checkTexts(const Settings& settings, std::vector<WriteCheck>& out) {
    for (const MemoryArea& area : memoryMap()) {
        if (area.kind != AreaKind::Text)
            continue;
        const int index = Settings::require(area.setting);
        const SettingInfo& info = Settings::info(index);
        const std::string& text = settings.text(index);
        if (auto refusal = overlongRefusal(settings, index)) {
            out.push_back({WriteCheck::Severity::Error, index, std::move(*refusal)});
            continue;
        }
        if (text.empty())
            continue;
        // The texts an input sends (on and off) go to that input's SMS numbers.
        if (info.recipients != ListId::None && listEmpty(settings, info.recipients))
            out.push_back({WriteCheck::Severity::Warning, index,
                           "no SMS number is set for this input, so the dialer never sends this text"});
        const std::string odd = firstOddByte(info, text);
        if (!odd.empty())
            out.push_back({WriteCheck::Severity::Warning, index,
                           "holds " + odd + ", which the field's typing would not let through"});
    }
}

} // namespace

std::vector<WriteCheck> checkBeforeWrite(const Settings& settings) {
    std::vector<WriteCheck> checks;
    checkNumbers(settings, checks);
    checkTexts(settings, checks);
    std::stable_sort(checks.begin(), checks.end(),
                     [](const WriteCheck& a, const WriteCheck& b) { return a.index < b.index; });
    return checks;
}

bool hasErrors(const std::vector<WriteCheck>& checks) {
    for (const WriteCheck& c : checks)
        if (c.severity == WriteCheck::Severity::Error)
            return true;
    return false;
}

std::string checkLine(const WriteCheck& check) {
    if (check.severity == WriteCheck::Severity::Error)
        return "error: " + check.message;
    return "warning: " + label(check.index) + ": " + check.message;
}

} // namespace tarnel
