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

} // namespace

int main(int argc, char** argv) {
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
