// SPDX-License-Identifier: GPL-3.0-or-later
// The units file of a batch station: one row a dialer to program, a `unit` column naming it and one
// column per setting the unit has of its own (headed by the file key), over a template configuration.
// Read as the lists import reads its file: every problem reported with its line and column, and no
// unit at all unless the whole file is valid.
#pragma once

#include "files/CsvText.h"
#include "form/Settings.h"

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

struct UnitValue {
    int index = -1;    // the setting (into settingsInventory())
    std::string value; // the dialer's bytes (Windows-1250); "1" or "0" for a radio button
    int column = 0;    // where the cell is on its row, for messages
};

struct BatchUnit {
    std::string name; // as the file spells it (UTF-8)
    int line = 0;
    std::vector<UnitValue> overrides; // in inventory order
};

struct UnitsCsv {
    std::vector<BatchUnit> units;
    std::vector<CsvProblem> problems; // empty when the whole file is valid
};

// Reads a units file: UTF-8 with or without a byte-order mark (a file in UTF-16 or another encoding
// is refused, naming it), ';', ',' or tab as the header uses it, fields plain, quoted or ="...". The
// texts are converted to the dialer's code page as `tarnel edit --set` converts them. Reported: no
// `unit` column, a column that names no setting or one named twice, a quote that never closes, a row
// with more or fewer fields than the header, a row without a unit name, a unit named twice, and any
// value the field would not take: a character the code page has no byte for, in a number or code
// anything but digits and '+', in an SMS text a control character other than a line break, in a
// spin field anything but a whole number from 0 to its maximum, for a radio button anything but 1
// or 0, and anything longer than the field takes. An empty cell leaves the template's value.
UnitsCsv readUnitsCsv(std::string_view bytes);

// The template with the unit's settings, as typing them would (list entries in ascending order).
void applyUnit(const BatchUnit& unit, Settings& settings);

// One unit judged before any dialer is touched, on the template it is programmed over: errors when
// a value of the unit does not stay as given (a list entry behind an empty one, a radio button whose
// partner the row checks too), when the image build refuses the form, or when the checks before a
// write find an error; their warnings apart, as `write` prints them (--strict makes them errors).
struct UnitJudgement {
    std::vector<CsvProblem> errors;
    std::vector<CsvProblem> warnings;
};
UnitJudgement judgeUnit(const Settings& templateForm, const BatchUnit& unit);

// The units still to program, handed out in file order to whichever port has a dialer first. Safe
// to use from several threads.
class UnitQueue {
public:
    explicit UnitQueue(const std::vector<BatchUnit>& units) : m_units(units.begin(), units.end()) {}
    std::optional<BatchUnit> take();
    // A unit whose dialer went before its write began (it was not touched) is the next one handed out.
    void giveBack(BatchUnit unit);
    bool empty();
    std::size_t left();

private:
    std::mutex m_mutex;
    std::deque<BatchUnit> m_units;
};

// The units as a units file (';', UTF-8 with a byte-order mark, CR LF): a `unit` column and a column
// for every setting any unit gives, a unit's other cells empty. Reading it gives the same units.
std::string unitsCsvText(const std::vector<BatchUnit>& units);

} // namespace tarnel
