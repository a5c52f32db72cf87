// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/ImageBuilder.h"
#include "form/WholeNumber.h"
#include "image/LocalClock.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace tarnel {

namespace {

void setAddress(ConfigImage& ConfigBlocks, int n) {
    ConfigBlocks[n].AddrHi = BlockAddresses[static_cast<std::size_t>(n)].hi;
    ConfigBlocks[n].AddrLo = BlockAddresses[static_cast<std::size_t>(n)].lo;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int twoDigits(std::string_view text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// A setting as a message names it: as the window labels it, and by its key, which the file and the
// command line use ("Status SMS, interval (spinInterval)").
std::string settingNamed(int index) {
    const SettingInfo& info = Settings::info(index);
    return info.accessibleName.empty() ? info.name : info.accessibleName + " (" + info.name + ")";
}

// What the dialer cannot hold as it stands comes from a configuration file, the command line or a
// spin field not yet left (which clamps); it is refused whole rather than cut or wrapped. Numbers
// first, in list order, then the texts in the order of the memory map, then the spin fields in the
// order of their bytes.
std::optional<std::string> refuseWhatTheDialerCannotHold(const Settings& settings) {
    for (const NumberListInfo& list : numberLists())
        for (int k = 1; k <= list.length; ++k)
            if (auto refusal = overlongRefusal(settings, numberEntryIndex(list.id, k)))
                return refusal;
    for (const MemoryArea& area : memoryMap())
        if (area.kind == AreaKind::Text)
            if (auto refusal = overlongRefusal(settings, Settings::require(area.setting)))
                return refusal;
    for (int index : parameterSettings())
        if (auto refusal = spinRangeRefusal(settings, index))
            return refusal;
    return std::nullopt;
}

// A spin field's value as its byte (in range: the refusals above come first); a text that is not
// a whole number stops the build.
std::optional<std::string> spinByte(const Settings& settings, int index, std::uint8_t& out) {
    const std::string& text = settings.text(index);
    long long value = 0;
    if (!parseWholeNumber(text, value))
        return settingNamed(index) + ": '" + text + "' is not a valid integer value";
    out = static_cast<std::uint8_t>(value & 0xFF);
    return std::nullopt;
}

// The hour as packed decimal: a whole number by its value, so "07" and "+7" are the hour 7 as "7"
// is; any other text as its first two characters stand ("1f" gives 0x1F, a word 0).
std::uint8_t hourByte(std::string_view text) {
    long long value = 0;
    if (parseWholeNumber(text, value) && value >= 0 && value <= 99)
        return static_cast<std::uint8_t>(value / 10 * 16 + value % 10);
    return packedDecimalHour(text);
}

// A value as a message quotes it: a long one by its start and its length.
std::string quotedValue(const std::string& text) {
    constexpr std::size_t Shown = 60;
    if (text.size() <= Shown)
        return "'" + text + "'";
    return "'" + text.substr(0, Shown) + "...' (" + std::to_string(text.size()) + " characters)";
}

} // namespace

std::optional<std::string> overlongRefusal(const Settings& settings, int index) {
    const SettingInfo& info = Settings::info(index);
    if (!info.inDialerMemory ||
        (info.kind != SettingKind::NumberEntry && info.kind != SettingKind::TextEntry))
        return std::nullopt;
    const std::size_t length = settings.text(index).size();
    if (length <= static_cast<std::size_t>(info.maxLength))
        return std::nullopt;
    return settingNamed(index) + " holds " + (info.kind == SettingKind::NumberEntry ? "a number" : "a text") +
           " of " + std::to_string(length) + " characters; the dialer holds at most " +
           std::to_string(info.maxLength) + ".";
}

std::optional<std::string> spinRangeRefusal(const Settings& settings, int index) {
    const SettingInfo& info = Settings::info(index);
    if (info.kind != SettingKind::SpinField || !info.inDialerMemory)
        return std::nullopt;
    const std::string& text = settings.text(index);
    if (!isWholeNumberText(text))
        return std::nullopt;
    long long value = 0;
    // Too many digits for the parser is out of range too.
    if (parseWholeNumber(text, value) && value >= 0 && value <= info.spinMax)
        return std::nullopt;
    return settingNamed(index) + " holds " + quotedValue(text) +
           "; the dialer holds a whole number from 0 to " + std::to_string(info.spinMax) + ".";
}

const std::vector<int>& parameterSettings() {
    static const std::vector<int> indexes = [] {
        std::vector<int> found;
        for (int i = 0; i < Settings::count(); ++i)
            if (Settings::info(i).parameterByte > 0)
                found.push_back(i);
        std::stable_sort(found.begin(), found.end(), [](int a, int b) {
            return Settings::info(a).parameterByte < Settings::info(b).parameterByte;
        });
        return found;
    }();
    return indexes;
}

ClockTime clockTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localCalendarTime(now, local))
        return ClockTime{}; // a moment the system cannot convert (not seen in practice)
    return ClockTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

bool parseClockText(std::string_view text, ClockTime& out) {
    if (text.size() != 14 || text[2] != '/' || text[5] != '/' || text[8] != ',' || text[11] != ':')
        return false;
    for (std::size_t at : {0u, 3u, 6u, 9u, 12u})
        if (!isDigit(text[at]) || !isDigit(text[at + 1]))
            return false;
    ClockTime t{2000 + twoDigits(text, 0), twoDigits(text, 3), twoDigits(text, 6), twoDigits(text, 9),
                twoDigits(text, 12)};
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > daysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59)
        return false;
    out = t;
    return true;
}

std::string clockText(const ClockTime& time) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%02d,%02d:%02d", ((time.year % 100) + 100) % 100,
                  time.month % 100, time.day % 100, time.hour % 100, time.minute % 100);
    return buffer;
}

int HexTextToInt(std::string_view text) {
    std::string hex = text.find('$') == std::string_view::npos ? "$" + std::string(text) : std::string(text);
    // A sign may stand before the "$"; then one to eight hexadecimal digits and nothing else.
    std::size_t i = 0;
    bool negative = false;
    if (i < hex.size() && (hex[i] == '+' || hex[i] == '-')) {
        negative = hex[i] == '-';
        ++i;
    }
    if (i >= hex.size() || hex[i] != '$')
        return 0;
    ++i;
    if (i == hex.size() || hex.size() - i > 8)
        return 0;
    std::uint32_t value = 0;
    for (; i < hex.size(); ++i) {
        const char c = hex[i];
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return 0;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    // Eight digits wrap into the 32-bit range, as a 32-bit hexadecimal literal does.
    const auto result = static_cast<std::int32_t>(value);
    return negative ? static_cast<int>(0u - static_cast<std::uint32_t>(result)) : result;
}

std::optional<std::string> fill(const Settings& settings, ConfigImage& ConfigBlocks, const ClockTime& now) {
    if (auto refusal = refuseWhatTheDialerCannotHold(settings))
        return refusal;

    // Steps 1 to 5: the number blocks, counting each list's entries in use.
    std::array<std::uint8_t, NumberListCount> counts{};
    for (const MemoryArea& area : memoryMap()) {
        if (area.kind != AreaKind::Numbers)
            continue;
        for (int k = 1; k <= area.blockCount; ++k) {
            const int n = area.firstBlock + k - 1;
            const std::string& text = settings.text(numberEntryIndex(area.list, k));
            setAddress(ConfigBlocks, n);
            ConfigBlocks[n].LenKind = static_cast<std::int32_t>(text.size());
            ConfigBlocks[n].Text.assign(text);
            if (!text.empty())
                ++counts[static_cast<std::size_t>(area.list) - 1];
        }
    }

    // Step 6: the list counts, in list order, then zeros.
    std::array<std::uint8_t, BlockTextCapacity> raw{};
    for (std::size_t i = 0; i < counts.size(); ++i)
        raw[i] = counts[i];
    setAddress(ConfigBlocks, ListCountsBlock);
    ConfigBlocks[ListCountsBlock].Text.assignRaw(raw);
    ConfigBlocks[ListCountsBlock].LenKind = KindRaw;

    // Step 7: the parameters, each setting at the byte its inventory row names, in byte order.
    // Converted in full before the block is touched, so a field that is not a whole number leaves
    // block 186 and everything after it as the previous build left them.
    raw.fill(0);
    for (int index : parameterSettings()) {
        const SettingInfo& info = Settings::info(index);
        std::uint8_t& byte = raw[static_cast<std::size_t>(info.parameterByte - 1)];
        if (info.kind == SettingKind::RadioButton) {
            if (settings.isChecked(index))
                byte = static_cast<std::uint8_t>(byte | 1u << info.parameterBit);
        } else if (info.spinKind == SpinKind::PackedDecimal) {
            byte = hourByte(settings.text(index));
        } else if (auto failure = spinByte(settings, index, byte)) {
            return failure;
        }
    }
    raw[DeactivationTextsByte - 1] = static_cast<std::uint8_t>(
        255 - (settings.text("memoSMSNV1").empty() ? 1 : 0) - (settings.text("memoSMSNV2").empty() ? 2 : 0));
    setAddress(ConfigBlocks, ParametersBlock);
    ConfigBlocks[ParametersBlock].Text.assignRaw(raw);
    ConfigBlocks[ParametersBlock].LenKind = KindRaw;

    // Step 8: each SMS text in eight pieces: characters 1-15 after the length byte, then 16 a piece.
    for (const MemoryArea& area : memoryMap()) {
        if (area.kind != AreaKind::Text)
            continue;
        const std::string_view text = settings.text(area.setting);
        for (int i = 1; i <= TextPieces; ++i) {
            const int n = area.firstBlock + i - 1;
            setAddress(ConfigBlocks, n);
            if (i == 1) {
                ConfigBlocks[n].Text.assign(text.substr(0, 15));
                ConfigBlocks[n].LenKind =
                    text.empty() ? KindEmptyText : static_cast<std::int32_t>(text.size());
            } else {
                const std::size_t first = static_cast<std::size_t>(16 * (i - 1) - 1);
                ConfigBlocks[n].Text.assign(first < text.size() ? text.substr(first, 16)
                                                                : std::string_view());
                ConfigBlocks[n].LenKind = KindRaw;
            }
        }
    }

    // Step 9: the clock.
    setAddress(ConfigBlocks, ClockBlock);
    ConfigBlocks[ClockBlock].Text.assign(clockText(now));
    ConfigBlocks[ClockBlock].LenKind = KindClock;
    return std::nullopt;
}

} // namespace tarnel
