// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/KeyFilters.h"

#include <cstdio>

namespace tarnel {

// Codes below 32 pass so that editing keys such as Backspace (8) still work; classHolds takes them
// out again for stored text.
unsigned char onlyNumbers(unsigned char key) {
    if (key < 32 || key == '+' || (key >= '0' && key <= '9'))
        return key;
    return 0;
}

// Backspace is the one control key let through, so Enter (13) is dropped while typing although
// classHolds accepts a CR in a stored text.
unsigned char onlyText(unsigned char key) {
    if (key == 8 || (key >= 32 && key <= 127))
        return key;
    return 0;
}

unsigned char onlyDigits(unsigned char key) {
    return key >= '0' && key <= '9' ? key : 0;
}

KeyFilter keyFilter(CharClass chars) {
    switch (chars) {
    case CharClass::PhoneNumber:
        return &onlyNumbers;
    case CharClass::SmsText:
        return &onlyText;
    case CharClass::Digits:
        return &onlyDigits;
    case CharClass::None:
        break;
    }
    return nullptr;
}

// Reuses the typing filter so that typing and checking agree on a class. Code 8 passes onlyNumbers
// but fails the test for 32 here. CharClass::None has no filter and so holds no character.
bool classHolds(CharClass chars, unsigned char c) {
    if (chars == CharClass::SmsText && (c == '\r' || c == '\n'))
        return true;
    const KeyFilter filter = keyFilter(chars);
    return filter && c >= 32 && filter(c) != 0;
}

// An empty text has no foreign byte and gives npos for every class, even None; a non-empty text of
// class None gives 0.
std::size_t firstForeignByte(CharClass chars, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!classHolds(chars, static_cast<unsigned char>(text[i])))
            return i;
    return std::string_view::npos;
}

std::string_view classWords(CharClass chars) {
    switch (chars) {
    case CharClass::PhoneNumber:
        return "digits and '+'";
    case CharClass::SmsText:
        return "codes 32 to 127";
    case CharClass::Digits:
        return "digits";
    case CharClass::None:
        break;
    }
    return "nothing";
}

std::string byteWords(unsigned char c) {
    char out[16];
    // 127 is left out because it has no visible form, although onlyText accepts it; it is named
    // "byte 0x7F".
    if (c >= 32 && c < 127)
        std::snprintf(out, sizeof out, "'%c'", c);
    else
        std::snprintf(out, sizeof out, "byte 0x%02X", unsigned{c});
    return out;
}

} // namespace tarnel
