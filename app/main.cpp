// SPDX-License-Identifier: GPL-3.0-or-later
// The programmer's start-up: the main window first, then the send and read dialogs, the file named
// on the command line, then the message loop; closing the main window ends the program.
#include "app/Language.h"
#include "app/TfHlavny.h"
#include "app/TfNacitat.h"
#include "app/TfOdoslat.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#ifndef TARNEL_VERSION
#error "TARNEL_VERSION comes from the CMake project"
#endif

namespace {

// Start-up measurement for bench/run-benchmarks.sh: with TARNEL_EXIT_AFTER_SHOW set, the first
// paint of the main window (it is on screen) prints the milliseconds since the launch and quits.
// The launch is the variable's value when that is a wall-clock time in seconds since the epoch, as
// bash's $EPOCHREALTIME gives it just before exec; for any other value it is the start of main().
class ExitAfterShow : public QObject {
public:
    ExitAfterShow(double launchSeconds, QObject* parent) : QObject(parent), m_launch(launchSeconds) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            std::printf("first window shown after %.1f ms\n", 1000 * (wallSeconds() - m_launch));
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
    static double wallSeconds() {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    }

private:
    double m_launch;
    bool m_done = false;
};

// The program's icon in every size built into it, for the window and the task bar.
QIcon programIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/org.tarnel.Programmer.png").arg(size),
                     QSize(size, size));
    return icon;
}

// Qt's options for graphical programs, which QApplication takes out of the command line: those that
// take a value, then those that do not. Either spelled with one dash or two, the value after "=" or
// as the next argument.
constexpr const char* QtValueOptions[] = {
    "platform",      "platformpluginpath",
    "platformtheme", "plugin",
    "qmljsdebugger", "qwindowgeometry",
    "qwindowicon",   "qwindowtitle",
    "session",       "style",
    "stylesheet",    "display",
    "geometry",      "name",
    "title",         "visual",
    "ncols",
};
constexpr const char* QtSwitches[] = {"reverse", "widgetcount", "nograb",     "dograb",
                                      "sync",    "cmap",        "testability"};

void printHelp() {
    std::printf("Usage: tarnel-programmer [FILE]\n"
                "       tarnel-programmer --help | --version\n\n"
                "Opens the window that programs the Tarnel GSM dialer over a serial cable; FILE, a .tnl\n"
                "configuration file, is opened at start-up as the Open command does.\n\n"
                "  -h, --help     print this help\n"
                "  -v, --version  print the program's version\n\n"
                "Qt's options for graphical programs pass on to Qt: -platform NAME, -style STYLE,\n"
                "-reverse, -qwindowgeometry WxH+X+Y and the others of Qt's documentation.\n"
                "The command-line tool is tarnel (see 'tarnel --help').\n");
}

// The programmer's own command line, read before anything needs a display: --help and --version
// print and end the program, and an option neither the programmer's nor Qt's is a usage error
// (status 2) instead of a window that opens as if nothing were wrong. The status to end with, or
// none to go on.
std::optional<int> commandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            break;
        if (arg.size() < 2 || arg[0] != '-')
            continue; // FILE (or "-")
        if (arg == "-h" || arg == "--help") {
            printHelp();
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 2;
        }
        if (arg == "-v" || arg == "--version") {
            std::printf("tarnel-programmer %s\n", TARNEL_VERSION);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 2;
        }
        std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
        const bool hasValue = name.find('=') != std::string_view::npos;
        name = name.substr(0, name.find('='));
        bool known = false;
        for (const char* option : QtValueOptions)
            if (name == option) {
                known = true;
                if (!hasValue)
                    ++i; // its value
            }
        for (const char* option : QtSwitches)
            known = known || name == option;
        if (!known) {
            std::fprintf(stderr, "tarnel-programmer: unknown option '%s' (see 'tarnel-programmer --help')\n",
                         argv[i]);
            return 2;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (const auto status = commandLine(argc, argv))
        return *status;
    const char* exitAfterShow = std::getenv("TARNEL_EXIT_AFTER_SHOW");
    double launch = exitAfterShow ? std::strtod(exitAfterShow, nullptr) : 0; // before Qt sets the locale
    if (launch < 1e9)
        launch = ExitAfterShow::wallSeconds();
    QApplication app(argc, argv);
    QApplication::setWindowIcon(programIcon());
    // Wayland shows the icon of the desktop entry of this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tarnel.Programmer"));
    tarnel::installTranslators(); // the system's language where there is a translation for it
    tarnel::TfHlavny fHlavny;
    fHlavny.fOdoslat = new tarnel::TfOdoslat(&fHlavny);
    fHlavny.fNacitat = new tarnel::TfNacitat(&fHlavny);
    if (exitAfterShow)
        fHlavny.installEventFilter(new ExitAfterShow(launch, &app));
    fHlavny.show();
    // tarnel-programmer FILE.tnl: the file opened as Open would (the desktop's "Open with").
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        if (!argument.startsWith(QLatin1Char('-'))) {
            fHlavny.openStartupFile(argument);
            break;
        }
    }
    return app.exec();
}
