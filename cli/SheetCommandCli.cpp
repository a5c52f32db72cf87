// SPDX-License-Identifier: GPL-3.0-or-later
// tarnel sheet: the configuration sheet of a file as a PDF, the same pages the window's Print... makes.
#include "cli/CliCommand.h"
#include "cli/CliFiles.h"

#include "files/ConfigSheet.h"

#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tarnel {

// Painting text needs Qt Gui's application object; without a display it runs on the offscreen
// platform, so the command works over ssh and in scripts.
namespace {

// A tool run from a script or a service has no runtime folder, and the sheet needs none: Qt's
// note about it would only clutter stderr, which scripts read for the command's own messages.
void dropRuntimeDirNote(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

} // namespace

std::unique_ptr<QCoreApplication> makeSheetApplication(int& argc, char** argv) {
#ifndef Q_OS_WIN // Windows always has its own platform, with or without a desktop
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    qInstallMessageHandler(dropRuntimeDirNote);
    return std::make_unique<QGuiApplication>(argc, argv);
}

namespace {

int runSheet(const CliCommand& command, const CliArgs& args) {
    const auto output = args.value("output");
    if (args.positional().size() != 1 || !output)
        return cliUsageError(command, "expects FILE.tnl -o SHEET.pdf");
    const std::string& file = args.positional()[0];
    Settings settings;
    if (const auto failure = cliOpen(file, settings))
        return cliFailure(*failure);
    // A form from standard input has no file name to show.
    const QString name = file == StandardStream ? QString() : QFileInfo(cliPath(file)).fileName();
    const SheetHeader header{name, QDate::currentDate().toString(Qt::ISODate)};
    std::string pdf;
    if (const auto failure = configSheetPdf(settings, header, pdf))
        return cliFailure(*failure);
    if (const auto failure = cliWriteOutput(*output, pdf))
        return cliFailure(*failure);
    return ExitOk;
}

} // namespace

extern const CliCommand sheetCommand;
const CliCommand sheetCommand{
    .name = "sheet",
    .summary = "write the configuration sheet of a file as a PDF",
    .usage = "Usage: tarnel sheet FILE.tnl -o SHEET.pdf\n\n"
             "Opens FILE.tnl as the Open command does and writes its configuration sheet, the pages the\n"
             "window's Print... makes: every filled number list, the SMS texts, the input types, the relay\n"
             "times and the status schedule on A4 pages, with the file name, today's date and lines for a\n"
             "signature. Runs without a display. FILE.tnl '-' reads standard input; -o - writes the PDF to\n"
             "standard output.\n",
    .options =
        {
            {OutputOption.names, OutputOption.valueName, "the PDF written"},
        },
    .epilogue = nullptr,
    .run = runSheet,
};

} // namespace tarnel
