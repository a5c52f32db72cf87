// SPDX-License-Identifier: GPL-3.0-or-later
// The batch station's units reader fed any bytes: no crash, no undefined behaviour; a file with
// problems yields no unit, and every unit of a valid file has a name and applies to a form.
#include "files/UnitsCsv.h"

#include <cstdio>
#include <cstdlib>

using namespace tarnel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const UnitsCsv file = readUnitsCsv(std::string(reinterpret_cast<const char*>(data), size));
    if (!file.problems.empty() && !file.units.empty()) {
        std::fprintf(stderr, "invariant violated: units from a file with problems\n");
        std::abort();
    }
    for (const BatchUnit& unit : file.units) {
        if (unit.name.empty() || unit.line < 2) {
            std::fprintf(stderr, "invariant violated: a unit without a name or line\n");
            std::abort();
        }
        Settings settings;
        applyUnit(unit, settings);
    }
    return 0;
}
