// SPDX-License-Identifier: GPL-3.0-or-later
// The window's language: the English texts exactly as they are without a translation; with the
// Slovak translation installed (as on a Slovak system) every caption, hint and accessible name in
// Slovak, and Qt's own dialog texts too.
#include "app/Language.h"
#include "app/PageControl.h"
#include "app/TfHlavny.h"
#include "app/TfNacitat.h"
#include "app/TfOdoslat.h"
#include "form/Settings.h"
#include "form/SettingsInventory.h"

#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

using namespace tarnel;

// Checks which language the window's texts appear in before, during and after translators are
// installed. Translators belong to the whole application, so they are the state these tests share,
// and cleanup() resets it between them. Widgets are built after the translators are set, and their
// texts are then compared with literal expectations or with the settings inventory. The caption
// test is table-driven: its data slot supplies keys that captionOf() resolves to a text of a live
// window.
class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after each test function and each data row, also after a failed check has
    // returned early, so Slovak never leaks into the next English expectation.
    void cleanup() { removeTranslators(); }
    void englishWithoutTranslation();
    void slovakCaptions_data();
    void slovakCaptions();
    void slovakDialogs();
    void everyInventoryTextTranslated();
    void qtOwnTextsFollow();
    void noTranslationForEnglish();
};

namespace {

struct Caption {
    const char* english;
    const char* slovak;
};

// Turns a table key into the text shown. The title and plain object names are tried first, then
// prefixes that say which property to read; mid() drops the prefix, so its number must equal the
// prefix length. An unknown key gives an empty string, which fails the comparison with any
// non-empty caption.
QString captionOf(TfHlavny& w, const QString& what) {
    if (what == QLatin1String("title")) // "[*]Untitled - Programmer for Tarnel": the program's part
        return w.windowTitle().section(QStringLiteral(" - "), 1);
    if (auto* box = w.findChild<QGroupBox*>(what))
        return box->title();
    if (auto* button = w.findChild<QPushButton*>(what))
        return button->text();
    if (what.startsWith(QLatin1String("tip:")))
        return w.findChild<QWidget*>(what.mid(4))->toolTip();
    // The rest of the key is a tab index: "tab:0" leaves "0", the first tab.
    if (what.startsWith(QLatin1String("tab:")))
        return w.PageControl3->tabText(what.mid(4).toInt());
    if (what.startsWith(QLatin1String("label:")))
        return w.settingLabel(findSetting(what.mid(6).toStdString()))->text();
    if (what.startsWith(QLatin1String("name:")))
        return w.settingWidget(what.mid(5).toStdString())->accessibleName();
    // The cast is unchecked, so this prefix is only for settings whose widget is a button, such as
    // the radio button rbVST1_2.
    if (what.startsWith(QLatin1String("text:")))
        return static_cast<QAbstractButton*>(w.settingWidget(what.mid(5).toStdString()))->text();
    return {};
}

} // namespace

void TestLanguage::slovakCaptions_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("slovak");
    const std::pair<const char*, Caption> rows[] = {
        {"title", {"Programmer for Tarnel", "Programátor pre Tarnel"}},
        {"GroupBox1", {"Ph. num. for SMS ", "Tel. čísla pre SMS "}},
        {"GroupBox5", {"SMS for otputs contolling", "SMS na ovládanie výstupov"}},
        {"tab:0", {"1st output - ringing", "1. výstup - prezváňanie"}},
        {"btnOdoslat", {"S&end", "O&doslať"}},
        {"btnVycistit", {"C&lear", "&Vyčistiť"}},
        {"tip:btnNacitat",
         {"Read configuration data from dialer (Alt + R)",
          "Načíta konfiguračné údaje z komunikátora (Alt+N)"}},
        {"tip:editTCV2_3",
         {"Phone number to which SMS will be sent when changing status 2nd input",
          "Telefónne číslo, na ktoré sa pošle SMS pri zmene stavu 2. vstupu"}},
        {"label:editTCV1_1", {"1. number", "1. číslo"}},
        {"label:editPOV2_45", {"45.num.", "45.č."}},
        {"label:memoSMSNV1", {"Text SMS\nwhen input\ndeactivated", "Text SMS\npri deaktivácii\nvstupu"}},
        {"label:SpinCASRELE2", {"Output set time (sec.)", "Čas zopnutia výstupu (s)"}},
        {"text:rbVST1_2", {"Normal close", "Rozpínací"}},
        {"name:editPOO2_8", {"2nd output, SMS control number 8", "2. výstup, číslo na ovládanie SMS 8"}},
    };
    // The key doubles as the row's name, so a failure report shows which caption was wrong.
    for (const auto& [what, c] : rows)
        QTest::newRow(what) << QString::fromUtf8(what) << QString::fromUtf8(c.english)
                            << QString::fromUtf8(c.slovak);
}

void TestLanguage::englishWithoutTranslation() {
    // Every caption the inventory gives is shown exactly as written.
    TfHlavny w;
    for (int i = 0; i < Settings::count(); ++i) {
        const SettingInfo& s = Settings::info(i);
        QCOMPARE(w.settingWidget(i)->accessibleName(), QString::fromStdString(s.accessibleName));
        QCOMPARE(w.settingWidget(i)->toolTip(), QString::fromStdString(s.tooltip()));
        // A setting may have no label of its own; its accessible name and tooltip are still
        // compared.
        if (QLabel* label = w.settingLabel(i))
            QCOMPARE(label->text(), QString::fromStdString(s.caption));
    }
}

void TestLanguage::slovakCaptions() {
    QFETCH(QString, what);
    QFETCH(QString, english);
    QFETCH(QString, slovak);
    {
        // The inner block destroys the English window before the translators go in, so the Slovak
        // texts are read from a window built under them.
        TfHlavny w;
        QCOMPARE(captionOf(w, what), english);
    }
    QVERIFY(installTranslators(QLocale(QLocale::Slovak, QLocale::Slovakia)));
    {
        TfHlavny w;
        QCOMPARE(captionOf(w, what), slovak);
    }
    removeTranslators();
    // A third window shows that removal really brings the English back; cleanup() would come too
    // late to test that.
    TfHlavny w;
    QCOMPARE(captionOf(w, what), english);
}

void TestLanguage::slovakDialogs() {
    QVERIFY(installTranslators(QLocale(QStringLiteral("sk_SK"))));
    TfHlavny main;
    TfOdoslat send(&main);
    TfNacitat read(&main);
    QCOMPARE(send.windowTitle(), QString::fromUtf8("Odoslanie údajov do komunikátora"));
    QCOMPARE(read.windowTitle(), QString::fromUtf8("Čítanie údajov z komunikátora"));
    QCOMPARE(send.btnStorno->text(), QString::fromUtf8("Zrušiť"));
    QCOMPARE(send.Gauge1->accessibleName(), QString::fromUtf8("Priebeh prenosu"));
    // The status is passed in English and must come out in Slovak, so this covers a text set while
    // the dialog already exists.
    send.setStatus("Waiting for answer...");
    QCOMPARE(send.Label1->text(), QString::fromUtf8("Čaká sa na odpoveď..."));
}

void TestLanguage::everyInventoryTextTranslated() {
    // This translator is loaded but not installed, and is asked directly: it returns an empty
    // string for a missing entry, whereas QCoreApplication::translate() would fall back to the
    // English and hide the gap.
    QTranslator slovak;
    QVERIFY(slovak.load(QStringLiteral(":/i18n/tarnel_sk.qm")));
    for (const SettingInfo& s : settingsInventory())
        for (const std::string* text :
             {&s.label, &s.caption, &s.hint, &s.inheritedHint, &s.heading, &s.unit, &s.accessibleName})
            if (!text->empty())
                QVERIFY2(!slovak.translate("tarnel::SettingsInventory", text->c_str()).isEmpty(),
                         text->c_str());
}

void TestLanguage::qtOwnTextsFollow() {
    // Every call builds a new message box, so its button texts come from the translators in force
    // at that moment.
    auto cancelText = [] {
        QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        return box.button(QMessageBox::Cancel)->text() + QLatin1Char('|') +
               box.button(QMessageBox::Discard)->text();
    };
    QCOMPARE(cancelText(), QStringLiteral("Cancel|Discard"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    QVERIFY(installTranslators(QLocale(QLocale::Slovak, QLocale::Slovakia)));
    QCOMPARE(cancelText(), QString::fromUtf8("Zrušiť|Zahodiť"));
    // The file dialogs' texts come from Qt's own translation (qt6-translations-l10n).
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString::fromUtf8("Hľadať v:"));
}

void TestLanguage::noTranslationForEnglish() {
    // For English the call must return false, and the window built next must still show its source
    // texts.
    QVERIFY(!installTranslators(QLocale(QLocale::English, QLocale::UnitedStates)));
    TfHlavny w;
    QCOMPARE(w.btnOdoslat->text(), QStringLiteral("S&end"));
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
