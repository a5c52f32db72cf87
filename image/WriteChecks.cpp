// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/WriteChecks.h"

#include "form/KeyFilters.h"
#include "form/WholeNumber.h"
#include "image/ConfigImage.h"
#include "image/ImageBuilder.h"

#include <algorithm>

namespace tarnel {

namespace {

// Collects what is wrong with a form before it is written to the dialer. Three passes, over the
// number lists, the text areas and the spin fields, append their findings to one shared vector,
// and checkBeforeWrite then orders them by setting index. A finding is an error or a warning;
// hasErrors tells a caller whether any is an error, and checkLine words one finding for printing.
// The passes read the settings and change nothing in them.
const std::string& label(int index) {
    return Settings::info(index).accessibleName;
}

// The first byte the setting's character class does not hold; npos when none.
std::size_t firstOdd(const SettingInfo& info, const std::string& text) {
    return firstForeignByte(info.chars, text);
}

// An overlong entry gets its error alone, since the loop moves on at once. Any other filled entry
// can collect two warnings, one for a repeated number and one for a foreign character.
void checkNumbers(const Settings& settings, std::vector<WriteCheck>& out) {
    for (const NumberListInfo& list : numberLists()) {
        // Entries are counted from 1, so k runs up to and including list.length.
        for (int k = 1; k <= list.length; ++k) {
            const int index = numberEntryIndex(list.id, k);
            const std::string& text = settings.text(index);
            if (auto refusal = overlongRefusal(settings, index)) {
                out.push_back({WriteCheck::Severity::Error, index, std::move(*refusal)});
                continue;
            }
            if (text.empty())
                continue;
            // Only earlier entries are compared, so a repeat is reported on the later one. With
            // the same number in entries 1, 3 and 4, both 3 and 4 name entry 1, because the search
            // stops at the first match. Empty entries were skipped above, so two blanks are no
            // repeat.
            for (int j = 1; j < k; ++j) {
                const int earlier = numberEntryIndex(list.id, j);
                if (settings.text(earlier) == text) {
                    out.push_back({WriteCheck::Severity::Warning, index,
                                   "the same number as " + label(earlier), WriteCheck::Kind::SameNumber,
                                   earlier});
                    break;
                }
            }
            if (const std::size_t at = firstOdd(Settings::info(index), text); at != std::string::npos) {
                // A plain char may be signed: without the cast a byte of 0xE9 could be taken as
                // -23 instead of 233.
                const auto byte = static_cast<unsigned char>(text[at]);
                out.push_back({WriteCheck::Severity::Warning, index,
                               "holds " + byteWords(byte) + "; a number is " +
                                   std::string(classWords(Settings::info(index).chars)) + " only",
                               WriteCheck::Kind::ForeignCharacter, -1, byte});
            }
        }
    }
}

// One filled entry is enough to make this false; a list of length 0 counts as empty.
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
        // As with the numbers, an overlong text gets no warnings on top of its error.
        if (auto refusal = overlongRefusal(settings, index)) {
            out.push_back({WriteCheck::Severity::Error, index, std::move(*refusal)});
            continue;
        }
        if (text.empty())
            continue;
        // The texts an input sends (on and off) go to that input's SMS numbers.
        if (info.recipients != ListId::None && listEmpty(settings, info.recipients))
            out.push_back({WriteCheck::Severity::Warning, index,
                           "no SMS number is set for this input, so the dialer never sends this text",
                           WriteCheck::Kind::NoRecipients});
        // This is tested even when the missing recipients were just reported, so one text can
        // carry both warnings.
        if (const std::size_t at = firstOdd(info, text); at != std::string::npos) {
            const auto byte = static_cast<unsigned char>(text[at]);
            out.push_back({WriteCheck::Severity::Warning, index,
                           "holds " + byteWords(byte) + ", which the field's typing would not let through",
                           WriteCheck::Kind::ForeignCharacter, -1, byte});
        }
    }
}

// A spin field the dialer's image takes as a byte: an empty one (a new file, a missing key) or a
// word stops the build, and a number out of its range would reach the dialer as another number, so
// each stops the write here, where the field can be named.
void checkSpinFields(const Settings& settings, std::vector<WriteCheck>& out) {
    for (int index : parameterSettings()) {
        if (Settings::info(index).kind != SettingKind::SpinField)
            continue;
        const SettingInfo& info = Settings::info(index);
        const std::string& text = settings.text(index);
        // The range comes first and ends the checks of this field, so a spin field gets at most
        // one error.
        if (auto refusal = spinRangeRefusal(settings, index)) {
            out.push_back(
                {WriteCheck::Severity::Error, index, std::move(*refusal), WriteCheck::Kind::OutOfRange});
            continue;
        }
        long long value = 0;
        // Only the verdict matters here; the parsed value is not used further.
        if (parseWholeNumber(text, value))
            continue;
        // The hour goes in as it stands (a word as 0), but an empty field is a value not given.
        if (info.spinKind == SpinKind::PackedDecimal && !text.empty())
            continue;
        // The message names the setting itself, because checkLine puts no label before an error.
        out.push_back(
            {WriteCheck::Severity::Error, index,
             info.accessibleName + " (" + info.name + "): '" + text + "' is not a valid integer value",
             WriteCheck::Kind::NotANumber});
    }
}

} // namespace

std::vector<WriteCheck> checkBeforeWrite(const Settings& settings) {
    std::vector<WriteCheck> checks;
    checkNumbers(settings, checks);
    checkTexts(settings, checks);
    checkSpinFields(settings, checks);
    // The sort must be stable: findings on one setting keep the order in which they were added, so
    // a text's missing recipients stay ahead of its foreign character.
    std::stable_sort(checks.begin(), checks.end(),
                     [](const WriteCheck& a, const WriteCheck& b) { return a.index < b.index; });
    return checks;
}

// Warnings alone, or an empty list, give false.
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
