// SPDX-License-Identifier: GPL-3.0-or-later
// tarnel-sheet FILE OUT: paints the configuration sheet of FILE ("-": standard input) as a PDF into
// OUT ("-": standard output). The one program of the command line that loads Qt Gui; `tarnel sheet`
// checks its command line and runs it in its place, so every other command starts without it.
#include "cli/CliCommand.h"
#include "cli/CliFiles.h"
#include "cli/Console.h"

#include "files/ConfigSheet.h"

#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>

#include <clocale>
#include <cstdio>

namespace {

using namespace tarnel;

// A tool run from a script or a service has no runtime folder, and the sheet needs none: Qt's
// note about it would only clutter stderr, which scripts read for the command's own messages.
void dropRuntimeDirNote(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

int paintSheet(const std::string& file, const std::string& output) {
    Settings settings;
    if (const auto failure = cliOpen(file, settings))
        return cliFailure(*failure);
    // A form from standard input has no file name to show.
    const QString name = file == StandardStream ? QString() : QFileInfo(cliPath(file)).fileName();
    const SheetHeader header{name, QDate::currentDate().toString(Qt::ISODate)};
    std::string pdf;
    if (const auto failure = configSheetPdf(settings, header, pdf))
        return cliFailure(*failure);
    if (const auto failure = cliWriteOutput(output, pdf))
        return cliFailure(*failure);
    return ExitOk;
}

} // namespace

int main(int argc, char** argv) {
    // Painting text needs Qt Gui's application object; without a display it runs on the offscreen
    // platform, so the sheet is made over ssh and in scripts too.
#ifndef Q_OS_WIN // Windows always has its own platform, with or without a desktop
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    qInstallMessageHandler(dropRuntimeDirNote);
    const QGuiApplication app(argc, argv);
    std::setlocale(LC_CTYPE, "");
    prepareConsole();
    const std::vector<std::string> args = utf8Arguments(argc, argv);
    if (args.size() != 3) {
        std::fprintf(stderr, "tarnel-sheet: run by 'tarnel sheet FILE.tnl -o SHEET.pdf'\n");
        return ExitUsage;
    }
    return cliEnd(paintSheet(args[1], args[2]));
}
