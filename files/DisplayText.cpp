// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/DisplayText.h"

#include "form/CodePage.h"

#include <cstdint>

namespace tarnel {

QString toDisplayText(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) {
        // Every character of the code page is in the Basic Multilingual Plane: one QChar.
        out.append(QChar(char16_t(codePageToUnicode(static_cast<std::uint8_t>(c)))));
    }
    return out;
}

int displayCharToByte(QChar c) {
    return unicodeToCodePage(c.unicode());
}

std::string fromDisplayText(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) {
        const int b = displayCharToByte(c);
        out.push_back(static_cast<char>(b < 0 ? '?' : b));
    }
    return out;
}

} // namespace tarnel
