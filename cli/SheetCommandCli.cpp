// SPDX-License-Identifier: GPL-3.0-or-later
// tarnel sheet: the configuration sheet of a file as a PDF, the same pages the window's Print...
// makes. Painting needs Qt Gui, which no other command loads: the command checks its line and hands
// the painting to the helper tarnel-sheet (cli/SheetHelper.cpp), which runs in its place.
#include "cli/CliCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <QProcess>
#else
#include <unistd.h>
#endif

#ifndef TARNEL_SHEET_HELPER_DIR
#error "TARNEL_SHEET_HELPER_DIR (the helper's folder from the tool's) comes from cli/CMakeLists.txt"
#endif

namespace tarnel {

namespace {

// Installed: the helper in its own folder (../libexec/tarnel from bin/); in the build tree and on
// Windows: beside the tool.
QString sheetHelper() {
    const QDir here(QCoreApplication::applicationDirPath());
#if defined(_WIN32)
    const QString name = QStringLiteral("tarnel-sheet.exe");
#else
    const QString name = QStringLiteral("tarnel-sheet");
#endif
    for (const QString& folder : {QStringLiteral(TARNEL_SHEET_HELPER_DIR), QStringLiteral(".")}) {
        const QFileInfo helper(here.filePath(folder + QLatin1Char('/') + name));
        if (helper.isFile() && helper.isExecutable())
            return helper.absoluteFilePath();
    }
    return here.filePath(QStringLiteral(TARNEL_SHEET_HELPER_DIR) + QLatin1Char('/') + name);
}

int runSheet(const CliCommand& command, const CliArgs& args) {
    const auto output = args.value("output");
    if (args.positional().size() != 1 || !output)
        return cliUsageError(command, "expects FILE.tnl -o SHEET.pdf");
    const QString helper = sheetHelper();
    std::fflush(stdout);
    std::fflush(stderr);
#if defined(_WIN32)
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start(helper, {QString::fromUtf8(args.positional()[0]), QString::fromUtf8(*output)});
    if (!process.waitForStarted(-1))
        return cliFailure("cannot run " + helper.toStdString() + ": " + process.errorString().toStdString());
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit)
        return cliFailure(helper.toStdString() + " ended abnormally");
    return process.exitCode();
#else
    // In the tool's place: the helper gets its standard input and output, and its status is the tool's.
    const QByteArray path = QFile::encodeName(helper);
    std::string file = args.positional()[0];
    std::string out = *output;
    char* argv[] = {const_cast<char*>(path.constData()), file.data(), out.data(), nullptr};
    ::execv(argv[0], argv);
    return cliFailure("cannot run " + path.toStdString() + ": " + std::strerror(errno));
#endif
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
