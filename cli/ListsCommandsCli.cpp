// SPDX-License-Identifier: GPL-3.0-or-later
// tarnel lists export and import: the window's "Export lists..." and "Import lists..." for scripts.
#include "cli/CliCommand.h"
#include "cli/CliFiles.h"

#include "files/FileCommands.h"
#include "files/ListsCsv.h"
#include "files/SaveFile.h"

#include <cstdio>

namespace tarnel {

namespace {

// The first positional argument picks the action and the rest are its files. Import checks in
// stages, first the CSV alone, then the CSV against the form, and changes the form only when both
// have passed.
int runLists(const CliCommand& command, const CliArgs& args) {
    const std::vector<std::string>& files = args.positional();
    // Empty stands for no -o: export refuses it, import falls back to the file it opened.
    const std::string output = args.value("output").value_or(std::string());
    if (files.empty())
        return cliUsageError(command, "expects export or import");
    const std::string& action = files[0];
    if (action == "export") {
        // The count includes the action word, so 2 means one file. Export has no default output,
        // and an empty name is refused as well.
        if (files.size() != 2 || output.empty())
            return cliUsageError(command, "export expects FILE.tnl -o LISTS.csv");
        Settings settings;
        // Export needs an existing file, whereas import below can start from a new form.
        if (const auto failure = cliOpen(files[1], settings))
            return cliFailure(*failure);
        if (const auto failure = cliWriteOutput(output, listsCsvText(settings)))
            return cliFailure(*failure);
        return ExitOk;
    }
    if (action == "import") {
        // Three words: the action, the form's file and the CSV, in that order. Swapping the last
        // two would make the CSV the file that is saved to.
        if (files.size() != 3)
            return cliUsageError(command, "import expects FILE.tnl LISTS.csv [-o OUT.tnl]");
        std::string csv;
        if (const auto failure = cliRead(files[2], csv))
            return cliFailure(*failure);
        // Only parses the CSV. No form is involved yet, so bad rows are reported without FILE.tnl
        // being opened.
        const ListsCsvImport import = readListsCsv(csv);
        // One bad row rejects the whole file, because applying the good ones would leave a list
        // with entries missing.
        if (!import.problems.empty()) {
            const std::string report = listsCsvReport(import.problems);
            std::fputs(report.c_str(), stderr);
            return cliFailure(files[2] + ": " + std::to_string(import.problems.size()) +
                              " bad rows; nothing was changed");
        }
        Settings settings;
        if (const auto failure = cliOpenOrNew(files[1], settings))
            return cliFailure(*failure);
        // A spreadsheet that took numbers for values drops their + and leading zeros: the dialer
        // would call numbers that reach nobody. Said row by row; --strict changes nothing then.
        const auto warnings = listsCsvWarnings(import, settings);
        // All warnings are printed before --strict is considered, so one run shows every doubtful
        // row.
        for (const ListsCsvProblem& w : warnings)
            std::fprintf(stderr, "tarnel: warning: line %d: %s\n", w.line, w.reason.c_str());
        // Two warnings with --strict end as "LISTS.csv: 2 warnings; nothing was changed
        // (--strict)"; without it the import goes on.
        if (!warnings.empty() && args.isSet("strict"))
            return cliFailure(files[2] + ": " + std::to_string(warnings.size()) +
                              (warnings.size() == 1 ? " warning" : " warnings") +
                              "; nothing was changed (--strict)");
        // Must follow listsCsvWarnings, which compares the rows with the form's present entries;
        // after this call those entries are replaced. The change is in memory only until cliSave.
        applyListsCsv(import, settings);
        if (const auto failure = cliSave(output.empty() ? files[1] : output, settings))
            return cliFailure(*failure);
        return ExitOk;
    }
    // Reached for any other word; both actions above return on every path.
    return cliUsageError(command, "expects export or import, not '" + action + "'");
}

} // namespace

// Gives the const object external linkage, so other sources can name it.
extern const CliCommand listsCommand;
const CliCommand listsCommand{
    .name = "lists",
    .summary = "export the number lists to a CSV file, or import them from one",
    .usage =
        "Usage: tarnel lists export FILE.tnl -o LISTS.csv\n"
        "       tarnel lists import FILE.tnl LISTS.csv [-o OUT.tnl] [--strict]\n\n"
        "export writes every number list of FILE.tnl as CSV: a header row 'list;position;number', then one\n"
        "row a filled entry; the list is its entries' key prefix (editPOV1_, editTCZSSMS_, ...), an empty\n"
        "list one row with position 1 and no number. Numbers are written =\"...\" so a spreadsheet keeps\n"
        "them as text (+421..., leading zeros). UTF-8 with a byte-order mark, ';' between fields.\n\n"
        "import reads such a file (';', ',' or tab, with or without the byte-order mark, numbers plain,\n"
        "quoted or =\"...\"): each list it names is replaced by its rows, position 1 on, as typing them "
        "would;\n"
        "other lists stay. Every bad row is printed with its line number and nothing is changed unless the\n"
        "whole file is valid (exit status 1). Saved to OUT.tnl when given, else back to FILE.tnl.\n"
        "A number that is the form's entry without its leading + or zeros, or a list of plain digits\n"
        "where the form's list has + or 00 numbers, is what a spreadsheet does to numbers it takes\n"
        "for values: import warns of each (\"warning: line 3: ...\"), and with --strict changes nothing.\n\n"
        "'-' as LISTS.csv (or FILE.tnl) reads standard input; -o - writes to standard output.\n",
    .options =
        {
            OutputOption,
            {"strict", nullptr, "import: a warning changes nothing either (exit status 1)"},
        },
    .epilogue = nullptr,
    .run = runLists,
};

} // namespace tarnel
