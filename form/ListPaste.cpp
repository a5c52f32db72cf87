// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/ListPaste.h"

#include "form/KeyFilters.h"

#include <algorithm>

namespace tarnel {

namespace {

bool isSeparator(char c) {
    return c == '\r' || c == '\n' || c == '\t' || c == ';' || c == ',';
}

} // namespace

bool holdsListSeparator(std::string_view text) {
    return std::any_of(text.begin(), text.end(), isSeparator);
}

// Works in two passes: the whole text is first split and judged, then the accepted numbers are
// written. A refused piece therefore leaves no empty entry between its neighbours.
PasteReport pasteNumbers(Settings& settings, int index, std::string_view text) {
    const SettingInfo& entry = Settings::info(index);
    const NumberListInfo& list = numberList(entry.list);
    PasteReport report;
    // An entry behind an empty one cannot hold a number: the paste starts at the first empty entry.
    int first = entry.item;
    // Walks back over empty entries and stops behind a filled one or at entry 1. With entries 1
    // and 2 filled, a paste into entry 5 starts at entry 3.
    while (first > 1 && settings.text(numberEntryIndex(entry.list, first - 1)).empty())
        --first;
    report.firstItem = first;

    std::vector<std::string> numbers;
    std::string piece;
    // Judges the collected piece and empties it for the next one. A piece that is empty or only
    // blanks is skipped without a report, so CR LF or a doubled separator does no harm.
    auto endPiece = [&] {
        // Blanks are dropped as the key filter drops them while typing; any other character the
        // entry does not hold keeps the number out.
        std::string number;
        for (char c : piece)
            if (c != ' ')
                number.push_back(c);
        piece.clear();
        if (number.empty())
            return;
        // The length is tested after the blanks are gone, so they do not count towards the limit.
        // A number with a foreign character gets only that report, even if it is too long as well.
        if (firstForeignByte(entry.chars, number) != std::string::npos)
            report.problems.push_back("'" + number + "': characters other than " +
                                      std::string(classWords(entry.chars)) + ", not put in");
        else if (static_cast<int>(number.size()) > entry.maxLength)
            report.problems.push_back("'" + number + "': longer than " + std::to_string(entry.maxLength) +
                                      " characters, not put in");
        else
            numbers.push_back(std::move(number));
    };
    for (char c : text) {
        if (isSeparator(c))
            endPiece();
        else
            piece.push_back(c);
    }
    // The last piece has no separator behind it and would be lost without this call.
    endPiece();

    // Counts the starting entry itself: in a list of 10 with first at 9 there is room for 2, so of
    // three numbers two are written and one is reported.
    const int room = list.length - first + 1;
    const int fitting = std::min<int>(room, static_cast<int>(numbers.size()));
    // Ascending order matters: each entry is filled before the one behind it, so no number is
    // written behind an empty entry.
    for (int k = 0; k < fitting; ++k)
        settings.setText(numberEntryIndex(entry.list, first + k), numbers[static_cast<std::size_t>(k)]);
    report.written = fitting;
    if (static_cast<int>(numbers.size()) > fitting) {
        std::string left;
        for (std::size_t k = static_cast<std::size_t>(fitting); k < numbers.size(); ++k)
            left += (left.empty() ? "" : ", ") + numbers[k];
        report.problems.push_back(std::to_string(numbers.size() - static_cast<std::size_t>(fitting)) +
                                  " past the end of the list (" + std::to_string(list.length) +
                                  " entries), not put in: " + left);
    }
    return report;
}

} // namespace tarnel
