// SPDX-License-Identifier: GPL-3.0-or-later
// The units file of a batch station: one row a dialer to program, a `unit` column naming it and one
// column per setting the unit has of its own (headed by the file key), over a template configuration.
#pragma once

#include "files/ListsCsv.h"
#include "form/Settings.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnel {

struct BatchUnit {
    std::string name;
    int line = 0;
    std::vector<std::pair<int, std::string>> overrides; // setting index, value; in inventory order
};

struct UnitsCsv {
    std::vector<BatchUnit> units;
    std::vector<ListsCsvProblem> problems; // empty when the whole file is valid
};

// Reads a units file (';', ',' or tab, UTF-8 with or without a byte-order mark, fields plain, quoted
// or ="..."). Reported: no `unit` column, a column that names no setting or one named twice, a row
// without a unit name, a unit named twice. An empty cell leaves the template's value; radio
// buttons take 1 or 0.
UnitsCsv readUnitsCsv(std::string_view bytes);

// The template with the unit's settings, as typing them would (list entries in ascending order).
void applyUnit(const BatchUnit& unit, Settings& settings);

} // namespace tarnel
