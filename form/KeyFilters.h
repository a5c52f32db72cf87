// The key filters: which typed characters reach a number entry, a code entry or an SMS text. They
// bind typing only; a text written by a file, the dialer or Clear is taken as it is.
#pragma once

namespace tarnel {

// Return the key when it may reach the field, 0 (dropped) otherwise.
unsigned char onlyNumbers(unsigned char key); // number entries and code entries: control keys, "+", digits
unsigned char onlyText(unsigned char key);    // the eight SMS texts: Backspace and codes 32 to 127

} // namespace tarnel
