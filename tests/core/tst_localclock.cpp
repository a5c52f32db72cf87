// SPDX-License-Identifier: GPL-3.0-or-later
// The local clock: the time the clock block carries when no clock is given, in several time zones.
#include "image/ImageBuilder.h"
#include "image/LocalClock.h"

#include <QtTest>

#include <ctime>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace tarnel;

namespace {

// Makes the C library read the zone again after TZ changed (Windows spells it with an underscore).
void applyZone(const QByteArray& zone) {
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
#ifdef _WIN32
    _tzset();
#else
    tzset();
#endif
}

// Wine answers from ntdll with its version; Windows has no such export.
bool underWine() {
#ifdef _WIN32
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

ClockTime expectedAt(std::time_t moment) {
    const std::tm local = *std::localtime(&moment);
    return ClockTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

QString shown(const ClockTime& t) {
    return QString::asprintf("%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
}

} // namespace

class TestLocalClock : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clockTimeNowIsLocalTime_data();
    void clockTimeNowIsLocalTime();
    void calendarTimeOfMoment_data();
    void calendarTimeOfMoment();

private:
    QByteArray m_zone;
    bool m_hadZone = false;
};

void TestLocalClock::init() {
    m_hadZone = qEnvironmentVariableIsSet("TZ");
    m_zone = qgetenv("TZ");
}

void TestLocalClock::cleanup() {
    applyZone(m_hadZone ? m_zone : QByteArray());
}

void TestLocalClock::clockTimeNowIsLocalTime_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("the machine's zone") << QByteArray();
    QTest::newRow("UTC") << QByteArray("UTC0");
    QTest::newRow("east of UTC, half hour") << QByteArray("XST-5:30");
    QTest::newRow("west of UTC, summer time") << QByteArray("XST8XDT,M3.2.0,M11.1.0");
    QTest::newRow("far east, across the date line") << QByteArray("XST-14");
}

// Agrees with the C library's local time of the moment, read just before or just after (the minute
// may roll over in between).
void TestLocalClock::clockTimeNowIsLocalTime() {
    QFETCH(QByteArray, zone);
    if (!zone.isNull())
        applyZone(zone);
    const std::time_t before = std::time(nullptr);
    const ClockTime now = clockTimeNow();
    const std::time_t after = std::time(nullptr);
    const QString got = shown(now);
    const QString early = shown(expectedAt(before));
    const QString late = shown(expectedAt(after));
    if (got != early && got != late)
        QFAIL(qPrintable(QStringLiteral("clockTimeNow() %1, local time %2 .. %3").arg(got, early, late)));
}

void TestLocalClock::calendarTimeOfMoment_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("moment");
    QTest::addColumn<QString>("expected"); // written out, not computed: yyyy-mm-dd hh:nn:ss
    QTest::newRow("epoch, UTC") << QByteArray("UTC0") << qint64(0) << QStringLiteral("1970-01-01 00:00:00");
    QTest::newRow("leap day, east") << QByteArray("XST-5:30") << qint64(1709210096)
                                    << QStringLiteral("2024-02-29 18:04:56");
    QTest::newRow("new year's eve, into the next year")
        << QByteArray("XST-5:30") << qint64(1798761570) << QStringLiteral("2027-01-01 05:29:30");
    QTest::newRow("west, summer time") << QByteArray("XST8XDT,M3.2.0,M11.1.0") << qint64(1782000000)
                                       << QStringLiteral("2026-06-20 17:00:00");
    QTest::newRow("west, winter time") << QByteArray("XST8XDT,M3.2.0,M11.1.0") << qint64(1797000000)
                                       << QStringLiteral("2026-12-11 06:40:00");
}

void TestLocalClock::calendarTimeOfMoment() {
    QFETCH(QByteArray, zone);
    QFETCH(qint64, moment);
    QFETCH(QString, expected);
    // Wine 8.0's C run-time applies no summer time from TZ once TZ was removed in the process, as
    // cleanup() does after each row (tests/wine/probes/tzdst.c); Windows' own run-time does.
    if (underWine() && zone.contains("DT"))
        QSKIP("Wine's msvcrt: no summer time from TZ after TZ was removed (tests/wine/probes/tzdst.c)");
    applyZone(zone);
    std::tm got{};
    QVERIFY(localCalendarTime(static_cast<std::time_t>(moment), got));
    QCOMPARE(QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", got.tm_year + 1900, got.tm_mon + 1,
                               got.tm_mday, got.tm_hour, got.tm_min, got.tm_sec),
             expected);
    // Every field as the C library gives it, the day of the week and of the year and the summer flag too.
    const std::time_t t = static_cast<std::time_t>(moment);
    const std::tm reference = *std::localtime(&t);
    QCOMPARE(got.tm_wday, reference.tm_wday);
    QCOMPARE(got.tm_yday, reference.tm_yday);
    QCOMPARE(got.tm_isdst, reference.tm_isdst);
}

QTEST_GUILESS_MAIN(TestLocalClock)
#include "tst_localclock.moc"
