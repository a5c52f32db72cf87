// SPDX-License-Identifier: GPL-3.0-or-later
// The key filters and the character classes of the settings inventory: which typed characters reach
// a field, and which characters a stored text of each class holds. The typing rules bind typing
// only; a text written by a file, the dialer or Clear is taken as it is, and the checks before a
// write, the paste and the file readers judge it by the same classes.
#pragma once

#include "form/SettingsInventory.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnel {

// Return the key when it may reach the field, 0 (dropped) otherwise.
unsigned char onlyNumbers(unsigned char key); // number entries and code entries: control keys, "+", digits
unsigned char onlyText(unsigned char key);    // the eight SMS texts: Backspace and codes 32 to 127
unsigned char onlyDigits(unsigned char key);  // spin fields: digits (the field handles its editing keys)

using KeyFilter = unsigned char (*)(unsigned char);

// The filter a field of the class types through; nullptr for CharClass::None.
KeyFilter keyFilter(CharClass chars);

// A character a text of the class holds: one its typing lets through that is not an editing key
// (a code below 32), and in an SMS text a line break (CR or LF), which a file or the dialer may bring.
bool classHolds(CharClass chars, unsigned char c);

// The position of the first byte of `text` the class does not hold; npos when there is none.
std::size_t firstForeignByte(CharClass chars, std::string_view text);

// What the class is made of, for messages: "digits and '+'", "codes 32 to 127", "digits".
std::string_view classWords(CharClass chars);

// A byte as a message names it: 'x' when it shows as itself, else "byte 0xHH".
std::string byteWords(unsigned char c);

} // namespace tarnel
