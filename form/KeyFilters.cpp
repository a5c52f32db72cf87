#include "form/KeyFilters.h"

namespace tarnel {

unsigned char onlyNumbers(unsigned char key) {
    if (key < 32 || key == '+' || (key >= '0' && key <= '9'))
        return key;
    return 0;
}

unsigned char onlyText(unsigned char key) {
    if (key == 8 || (key >= 32 && key <= 127))
        return key;
    return 0;
}

} // namespace tarnel
