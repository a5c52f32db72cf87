// SPDX-License-Identifier: GPL-3.0-or-later
// Random valid forms for the image, transfer and soak tests, and a readable comparison of the
// settings the dialer stores of two forms.
#pragma once

#include "form/Settings.h"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace tarnel::test {

namespace detail {

inline int uniform(std::mt19937& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// Lengths near the dialer's piece boundaries and limits come up far more often than chance gives.
inline int textLength(std::mt19937& rng) {
    static constexpr int edges[] = {0, 1, 14, 15, 16, 17, 30, 31, 32, 33, 47, 48, 111, 112, 126, 127};
    switch (uniform(rng, 0, 3)) {
    case 0:
        return edges[uniform(rng, 0, static_cast<int>(std::size(edges)) - 1)];
    case 1:
        return 127;
    default:
        return uniform(rng, 0, 127);
    }
}

inline std::string number(std::mt19937& rng, int maxLength) {
    const int length = uniform(rng, 0, 2) == 0 ? maxLength : uniform(rng, 1, maxLength);
    std::string text;
    for (int i = 0; i < length; ++i)
        text += uniform(rng, 0, 10) == 10 ? '+' : static_cast<char>('0' + uniform(rng, 0, 9));
    return text;
}

inline std::string digits(std::mt19937& rng, int length) {
    std::string text;
    for (int i = 0; i < length; ++i)
        text += static_cast<char>('0' + uniform(rng, 0, 9));
    return text;
}

inline std::string printable(std::mt19937& rng, int length) {
    std::string text;
    for (int i = 0; i < length; ++i)
        text += static_cast<char>(uniform(rng, 32, 126));
    return text;
}

inline std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte > 126 || c == '"' || c == '\\') {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace detail

// Fills `settings` (through setText and setChecked, as any writer does) with a random valid
// configuration drawn from `seed`: gap-free number lists of up to 14 digits or "+", printable-ASCII
// SMS texts of 0 to 127 characters, spin values within their ranges, both input types, DTMF codes.
// The same seed always gives the same form.
inline void randomForm(Settings& settings, std::uint32_t seed) {
    std::mt19937 rng(seed);
    for (const NumberListInfo& list : numberLists()) {
        const int choice = detail::uniform(rng, 0, 3);
        const int used = choice == 0 ? 0 : choice == 1 ? list.length : detail::uniform(rng, 0, list.length);
        // Later entries first are emptied by the cascade, so the list is written from its top.
        for (int k = 1; k <= list.length; ++k)
            settings.setText(numberEntryIndex(list.id, k), k <= used ? detail::number(rng, 14) : "");
    }
    // Texts after the lists: emptying a list's first entry empties its dependent texts.
    for (int i = 0; i < Settings::count(); ++i) {
        const SettingInfo& info = Settings::info(i);
        if (info.kind == SettingKind::TextEntry)
            settings.setText(i, detail::printable(rng, detail::textLength(rng)));
        else if (info.kind == SettingKind::CodeEntry)
            settings.setText(i, detail::number(rng, info.maxLength));
        else if (info.kind == SettingKind::SpinField)
            settings.setText(i, std::to_string(detail::uniform(rng, 0, info.spinMax)));
    }
    for (const char* input : {"rbVST1_", "rbVST2_"})
        settings.setChecked(std::string(input) + (detail::uniform(rng, 0, 1) ? "2" : "1"), true);
}

// The largest form there is, drawn from `seed`: every entry of every list holds 14 characters,
// every SMS text 127, every code entry its limit, the spin fields their maxima, both input types set.
inline void fullForm(Settings& settings, std::uint32_t seed) {
    std::mt19937 rng(seed);
    for (const NumberListInfo& list : numberLists())
        for (int k = 1; k <= list.length; ++k)
            settings.setText(numberEntryIndex(list.id, k), detail::digits(rng, 14));
    for (int i = 0; i < Settings::count(); ++i) {
        const SettingInfo& info = Settings::info(i);
        if (info.kind == SettingKind::TextEntry)
            settings.setText(i, detail::printable(rng, 127));
        else if (info.kind == SettingKind::CodeEntry)
            settings.setText(i, std::string(static_cast<std::size_t>(info.maxLength), '7'));
        else if (info.kind == SettingKind::SpinField)
            settings.setText(i, std::to_string(info.spinMax));
    }
    settings.setChecked("rbVST1_2", true);
    settings.setChecked("rbVST2_1", true);
}

// What the dialer stores of two forms, compared: every number list, the eight SMS texts, the five
// spin fields and the two input types (not the DTMF codes, which it has no place for). Empty when
// equal; otherwise one line per difference, `first` before `second`.
inline std::string storedSettingsDifference(const Settings& first, const Settings& second) {
    std::string out;
    for (int i = 0; i < Settings::count(); ++i) {
        const SettingInfo& info = Settings::info(i);
        if (info.kind != SettingKind::NumberEntry && info.kind != SettingKind::TextEntry &&
            info.kind != SettingKind::SpinField)
            continue;
        if (first.text(i) != second.text(i))
            out += info.name + ": " + detail::quoted(first.text(i)) +
                   " != " + detail::quoted(second.text(i)) + "\n";
    }
    for (const char* input : {"rbVST1_2", "rbVST2_2"}) {
        auto type = [](bool normalClose) { return normalClose ? "Normal close" : "Normal open"; };
        if (first.isChecked(input) != second.isChecked(input))
            out += std::string(input).substr(0, 6) + " input type: " + type(first.isChecked(input)) +
                   " != " + type(second.isChecked(input)) + "\n";
    }
    return out;
}

} // namespace tarnel::test
