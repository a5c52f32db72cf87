// SPDX-License-Identifier: GPL-3.0-or-later
// The manual pages say what the programs do: the transfer's silence time is the machines', and
// both pages name the environment a user may set and the files the programs keep.
#include "files/Backups.h"
#include "link/TransferMachine.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

QString page(const char* name) {
    QFile f(QStringLiteral(TARNEL_SOURCE_DIR "/packaging/man/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The text as it reads, without roff's escapes of the minus.
    return QString::fromUtf8(f.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
}

// The text of a section (".SH NAME" up to the next ".SH").
QString section(const QString& text, const QString& name) {
    const qsizetype start = text.indexOf(QStringLiteral("\n.SH ") + name + QLatin1Char('\n'));
    if (start < 0)
        return {};
    const qsizetype end = text.indexOf(QStringLiteral("\n.SH "), start + 1);
    return text.mid(start, end < 0 ? -1 : end - start);
}

} // namespace

class TestManPages : public QObject {
    Q_OBJECT

private slots:
    void silenceTimeIsTheMachines() {
        const QString programmer = page("tarnel-programmer.1");
        QVERIFY(!programmer.isEmpty());
        const QRegularExpression silent(QStringLiteral("falls silent for (\\d+) s"));
        const auto match = silent.match(programmer);
        QVERIFY2(match.hasMatch(), "tarnel-programmer(1) says how long a silent dialer is waited for");
        QCOMPARE(match.captured(1).toInt() * 1000, tarnel::SilenceTimeoutMs);
    }

    void environmentAndFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("named");
        const QStringList programmerFiles{"~/.config/Quillon.ini",
                                          "VerifyAfterSending",
                                          "RecentFiles",
                                          "LastFolder",
                                          "~/.local/share/tarnel/backups/",
                                          QString::number(tarnel::BackupKeepDays) + " days"};
        QTest::newRow("tarnel-programmer FILES") << "tarnel-programmer.1"
                                                 << "FILES" << programmerFiles;
        QTest::newRow("tarnel-programmer ENVIRONMENT")
            << "tarnel-programmer.1"
            << "ENVIRONMENT"
            << QStringList{"LANG", "TARNEL_BACKUP_DIR", "XDG_CONFIG_HOME", "qt6-translations-l10n"};
        QTest::newRow("tarnel FILES")
            << "tarnel.1"
            << "FILES" << QStringList{"~/.local/share/tarnel/backups/", "tarnel-sheet"};
        QTest::newRow("tarnel ENVIRONMENT")
            << "tarnel.1"
            << "ENVIRONMENT" << QStringList{"LC_CTYPE", "COLUMNS", "TARNEL_BACKUP_DIR", "QT_QPA_PLATFORM"};
    }

    // Only what a user may set: the test hooks stay out of the pages.
    void environmentAndFiles() {
        QFETCH(QString, name);
        QFETCH(QString, section);
        QFETCH(QStringList, named);
        const QString text = ::section(page(name.toLatin1().constData()), section);
        QVERIFY2(!text.isEmpty(), qPrintable(name + " has no " + section));
        for (const QString& n : named)
            QVERIFY2(text.contains(n), qPrintable(name + " " + section + " lacks " + n));
        QVERIFY(!text.contains("TARNEL_EXIT_AFTER_SHOW"));
    }
};

QTEST_GUILESS_MAIN(TestManPages)
#include "tst_manpages.moc"
