#include "image/WriteChecks.h"

#include "image/ConfigImage.h"

#include <algorithm>
#include <cstdio>

namespace tarnel {

namespace {

const std::string& label(int index) {
    return Settings::info(index).accessibleName;
}

std::string firstOddByte(const std::string& text, bool number) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        const bool fine =
            number ? (b >= '0' && b <= '9') || b == '+' : (b >= 32 && b <= 127) || b == '\r' || b == '\n';
        if (!fine) {
            char out[48];
            if (b >= 32 && b < 127)
                std::snprintf(out, sizeof out, "'%c'", c);
            else
                std::snprintf(out, sizeof out, "byte 0x%02X", unsigned{b});
            return out;
        }
    }
    return {};
}

void checkNumbers(const Settings& settings, std::vector<WriteCheck>& out) {
    for (const NumberListInfo& list : numberLists()) {
        for (int k = 1; k <= list.length; ++k) {
            const int index = numberEntryIndex(list.id, k);
            const std::string& text = settings.text(index);
            if (text.size() > static_cast<std::size_t>(NumberLimit)) {
                out.push_back({WriteCheck::Severity::Error, index,
                               Settings::info(index).name + " holds a number of " +
                                   std::to_string(text.size()) + " characters; the dialer holds at most " +
                                   std::to_string(NumberLimit) + "."});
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
            const std::string odd = firstOddByte(text, true);
            if (!odd.empty())
                out.push_back({WriteCheck::Severity::Warning, index,
                               "holds " + odd + "; a number is digits and '+' only"});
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
        const std::string& text = settings.text(index);
        if (text.size() > static_cast<std::size_t>(TextLimit)) {
            out.push_back({WriteCheck::Severity::Error, index,
                           std::string(area.setting) + " holds a text of " + std::to_string(text.size()) +
                               " characters; the dialer holds at most " + std::to_string(TextLimit) + "."});
            continue;
        }
        if (text.empty())
            continue;
        // The texts an input sends (on and off) go to that input's SMS numbers.
        const std::string_view name = area.setting;
        const bool sent =
            name == "memoSMSV1" || name == "memoSMSV2" || name == "memoSMSNV1" || name == "memoSMSNV2";
        if (sent) {
            const ListId list = name.back() == '1' ? ListId::TCV1 : ListId::TCV2;
            if (listEmpty(settings, list))
                out.push_back({WriteCheck::Severity::Warning, index,
                               "no SMS number is set for this input, so the dialer never sends this text"});
        }
        const std::string odd = firstOddByte(text, false);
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
