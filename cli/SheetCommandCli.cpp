// tarnel sheet: the configuration sheet of a file as a PDF, the same pages the window's Print... makes.
#include "cli/CliCommand.h"

#include "files/ConfigSheet.h"
#include "files/FileCommands.h"
#include "files/SaveFile.h"

#include <QCommandLineParser>
#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <cstdlib>
#include <memory>

namespace tarnel {

// Painting text needs Qt Gui's application object; without a display it runs on the offscreen
// platform, so the command works over ssh and in scripts.
std::unique_ptr<QCoreApplication> makeSheetApplication(int& argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return std::make_unique<QGuiApplication>(argc, argv);
}

namespace {

int runSheet(const CliCommand& command, const std::vector<std::string>& args) {
    QCommandLineParser parser;
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QStringLiteral("the PDF written"), QStringLiteral("FILE"));
    parser.addOption(output);
    QStringList arguments{QStringLiteral("tarnel")};
    for (const std::string& a : args)
        arguments << QString::fromLocal8Bit(a.data(), static_cast<qsizetype>(a.size()));
    if (!parser.parse(arguments))
        return cliUsageError(command, parser.errorText().toStdString());
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1 || !parser.isSet(output))
        return cliUsageError(command, "expects FILE.tnl -o SHEET.pdf");
    if (readFileBounded(files[0]).status != FileRead::Status::Read)
        return cliFailure("Unable to read " + files[0].toStdString());
    Settings settings;
    openSettingsFile(files[0], settings);
    const SheetHeader header{QFileInfo(files[0]).fileName(), QDate::currentDate().toString(Qt::ISODate)};
    if (const auto failure = writeConfigSheetPdf(parser.value(output), settings, header))
        return cliFailure(*failure);
    return ExitOk;
}

} // namespace

extern const CliCommand sheetCommand;
const CliCommand sheetCommand{
    "sheet", "write the configuration sheet of a file as a PDF",
    "Usage: tarnel sheet FILE.tnl -o SHEET.pdf\n\n"
    "Opens FILE.tnl as the Open command does and writes its configuration sheet, the pages the\n"
    "window's Print... makes: every filled number list, the SMS texts, the input types, the relay\n"
    "times and the status schedule on A4 pages, with the file name, today's date and lines for a\n"
    "signature. Runs without a display.\n\n"
    "  -o, --output FILE   the PDF written\n",
    runSheet};

} // namespace tarnel
