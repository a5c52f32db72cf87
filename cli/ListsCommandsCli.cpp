// tarnel lists export and import: the window's "Export lists..." and "Import lists..." for scripts.
#include "cli/CliCommand.h"

#include "files/FileCommands.h"
#include "files/ListsCsv.h"
#include "files/SaveFile.h"

#include <QStringList>

namespace tarnel {

namespace {

int runLists(const CliCommand& command, const CliArgs& args) {
    QStringList files;
    for (const std::string& a : args.positional())
        files << cliPath(a);
    const auto outputName = args.value("output");
    const QString output = outputName ? cliPath(*outputName) : QString();
    if (files.isEmpty())
        return cliUsageError(command, "expects export or import");
    const QString action = files[0];
    if (action == QLatin1String("export")) {
        if (files.size() != 2 || output.isEmpty())
            return cliUsageError(command, "export expects FILE.tnl -o LISTS.csv");
        if (readFileBounded(files[1]).status != FileRead::Status::Read)
            return cliFailure("Unable to read " + files[1].toStdString());
        Settings settings;
        openSettingsFile(files[1], settings);
        if (const auto failure = SaveFile::write(output, listsCsvText(settings)))
            return cliFailure(*failure);
        return ExitOk;
    }
    if (action == QLatin1String("import")) {
        if (files.size() != 3)
            return cliUsageError(command, "import expects FILE.tnl LISTS.csv [-o OUT.tnl]");
        const FileRead csv = readFileBounded(files[2]);
        if (csv.status != FileRead::Status::Read)
            return cliFailure("Unable to read " + files[2].toStdString());
        const ListsCsvImport import = readListsCsv(csv.bytes);
        if (!import.problems.empty()) {
            const std::string report = listsCsvReport(import.problems, import.problems.size());
            std::fputs(report.c_str(), stderr);
            return cliFailure(files[2].toStdString() + ": " + std::to_string(import.problems.size()) +
                              " bad rows; nothing was changed");
        }
        Settings settings;
        openSettingsFile(files[1], settings);
        applyListsCsv(import, settings);
        const QString out = output.isEmpty() ? files[1] : output;
        if (const auto failure = saveSettingsFile(out, settings))
            return cliFailure(*failure);
        return ExitOk;
    }
    return cliUsageError(command, "expects export or import, not '" + action.toStdString() + "'");
}

} // namespace

extern const CliCommand listsCommand;
const CliCommand listsCommand{
    .name = "lists",
    .summary = "export the number lists to a CSV file, or import them from one",
    .usage =
        "Usage: tarnel lists export FILE.tnl -o LISTS.csv\n"
        "       tarnel lists import FILE.tnl LISTS.csv [-o OUT.tnl]\n\n"
        "export writes every number list of FILE.tnl as CSV: a header row 'list;position;number', then one\n"
        "row a filled entry; the list is its entries' key prefix (editPOV1_, editTCZSSMS_, ...), an empty\n"
        "list one row with position 1 and no number. Numbers are written =\"...\" so a spreadsheet keeps\n"
        "them as text (+421..., leading zeros). UTF-8 with a byte-order mark, ';' between fields.\n\n"
        "import reads such a file (';', ',' or tab, with or without the byte-order mark, numbers plain,\n"
        "quoted or =\"...\"): each list it names is replaced by its rows, position 1 on, as typing them "
        "would;\n"
        "other lists stay. Every bad row is printed with its line number and nothing is changed unless the\n"
        "whole file is valid (exit status 1). Saved to OUT.tnl when given, else back to FILE.tnl.\n",
    .options =
        {
            {"o,output", "FILE", "the file written"},
        },
    .epilogue = nullptr,
    .run = runLists,
};

} // namespace tarnel
