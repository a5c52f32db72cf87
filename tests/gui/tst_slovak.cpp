// SPDX-License-Identifier: GPL-3.0-or-later
// The window in Slovak, complete: every text it shows (captions, tool tips, names for screen readers,
// menus, the port list) and every box and dialog it opens on the way through an installer's day
// (the unsaved-changes question, the checks before Send, a verify that finds a difference, a failed
// read, Compare, a bad lists file, numbers pasted past a list's end, a port that does not open, the
// file dialogs) comes from the translation: no text is looked up without finding a Slovak entry, and
// none reads as in English. Within each window and menu, no two controls share an Alt key, in
// either language.
#include "app/InstallerTools.h"
#include "app/Language.h"
#include "app/MessageBoxes.h"
#include "app/NumberEdit.h"
#include "app/PageControl.h"
#include "app/RecentFiles.h"
#include "app/TfHlavny.h"
#include "app/TfNacitat.h"
#include "app/TfOdoslat.h"
#include "files/SaveFile.h"
#include "link/PortStore.h"
#include "sim/DemoPort.h"
#include "support/AnsweringDialogs.h"
#include "support/ProgrammerWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <map>
#include <memory>
#include <set>

using namespace tarnel;
using namespace tarnel::test;

namespace {

// Asks the Slovak translation first and notes every text of the program it has no entry for.
class MissRecorder : public QTranslator {
public:
    explicit MissRecorder(const QTranslator& slovak) : m_slovak(slovak) {}
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override {
        const QString found = m_slovak.translate(context, source, disambiguation, n);
        if (found.isEmpty() && QByteArray(context).startsWith("tarnel::"))
            misses.insert(QString::fromUtf8(context) + QStringLiteral(" | ") + QString::fromUtf8(source));
        return found;
    }
    bool isEmpty() const override { return false; }
    mutable std::set<QString> misses;

private:
    const QTranslator& m_slovak;
};

// A widget's place in its window, the same in either language.
QString pathOf(const QWidget* w, const QWidget* top) {
    QString path;
    for (const QWidget* a = w; a && a != top; a = a->parentWidget()) {
        const QWidget* parent = a->parentWidget();
        const int index = parent ? static_cast<int>(parent->children().indexOf(const_cast<QWidget*>(a))) : 0;
        path.prepend(QStringLiteral("/%1:%2").arg(a->objectName()).arg(index));
    }
    return path;
}

// Every text a window shows of itself or tells a screen reader, by place.
std::map<QString, QString> shownTexts(QWidget* top) {
    std::map<QString, QString> out;
    auto add = [&](const QWidget* w, const char* what, const QString& text) {
        if (!text.isEmpty())
            out[pathOf(w, top) + QLatin1Char('#') + QLatin1String(what)] = text;
    };
    QList<QWidget*> all = top->findChildren<QWidget*>();
    all.prepend(top);
    for (QWidget* w : all) {
        if (w != top && !w->isVisibleTo(top))
            continue;
        add(w, "title", w == top || w->isWindow() ? w->windowTitle() : QString());
        add(w, "tip", w->toolTip());
        add(w, "name", w->accessibleName());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(w, "text", b->text());
        if (auto* l = qobject_cast<QLabel*>(w))
            add(w, "text", l->text());
        if (auto* g = qobject_cast<QGroupBox*>(w))
            add(w, "text", g->title());
        if (auto* pc = qobject_cast<PageControl*>(w))
            for (int i = 0; i < pc->count(); ++i)
                add(w, qPrintable(QStringLiteral("tab%1").arg(i)), pc->tabText(i));
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                if (!c->itemData(i).toString().startsWith(QLatin1String("tty")))
                    add(w, qPrintable(QStringLiteral("item%1").arg(i)),
                        c->itemText(i)); // a port's own name aside
    }
    for (QMenu* menu : top->findChildren<QMenu*>())
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && !a->data().isValid()) // the recent files' paths are data
                out[QStringLiteral("menu ") + menu->objectName() + QLatin1Char('/') + a->text()] = a->text();
    return out;
}

// The letter Alt presses for a caption, lower-cased; none for a caption without one.
QChar mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return {};
}

// What a run through the scenario showed.
struct Seen {
    std::map<QString, QString> window;
    QStringList boxes;   // caption, then text, of each box, and each table heading and cell
    QStringList dialogs; // file dialogs' captions and filters, prompts
    QStringList buttons; // the captions of the boxes' own buttons
};

bool readsAsEnglish(const QString& slovak, const QString& english) {
    static const QRegularExpression letters(QStringLiteral("[A-Za-z]{3}"));
    return slovak == english && letters.match(slovak).hasMatch();
}

// Texts that read the same in both languages.
const QStringList SameInBoth = {QStringLiteral("Port:"), QStringLiteral("Port"),
                                QStringLiteral("Upozornenie na"), QStringLiteral("kredit nižší ako")};

void writeFile(const QString& path, const QByteArray& bytes) {
    QVERIFY(
        !SaveFile::write(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

} // namespace

class TestSlovak : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyTextTranslated();
    void printedSheet();
    void altKeysUnique_data();
    void altKeysUnique();
    void printDialog();

private:
    Seen run();
    QString path(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSlovak::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    PortStore::setFileForTesting(path("prefs.ini"));
    qputenv("TARNEL_BACKUP_DIR", path("backups").toUtf8());
    DemoPort::sharedDialer().setOptions(SimOptions{0, {}});
    DemoPort::sharedDialer().setMemory({});
}

void TestSlovak::cleanup() {
    removeTranslators();
    DemoPort::sharedDialer().setOptions(SimOptions{0, {}});
    PortStore::setFileForTesting({});
    m_dir.reset();
}

Seen TestSlovak::run() {
    Seen seen;
    DemoPort::sharedDialer().setOptions(SimOptions{0, {}});
    DemoPort::sharedDialer().setMemory({});
    AnsweringBoxes boxes;
    AnsweringFileDialogs files;
    writeFile(path("site.tnl"), "[TCV]\r\neditTCV1_1=111\r\n");
    RecentFiles::add(path("site.tnl"));
    TfHlavny w;
    showWithTransferDialogs(w);
    w.comboPort->setCurrentIndex(w.comboPort->findData(QString::fromUtf8(DemoPortName)));
    seen.window = shownTexts(&w);
    for (const auto& [place, text] : shownTexts(w.fOdoslat))
        seen.window["send dialog " + place] = text;
    for (const auto& [place, text] : shownTexts(w.fNacitat))
        seen.window["read dialog " + place] = text;
    w.recentFilesMenu(); // its entries are the files' paths
    Settings& s = w.settings();

    // The checks before Send: an error (an empty spin field, a number too long, a relay time above
    // its top) ...
    s.setText("spinINTERVAL", "");
    s.setText("spinKREDIT", ""); // hidden: the box says what sets it
    s.setText("editPOV1_1", "123456789012345");
    s.setText("SpinCASRELE1", "256");
    w.btnOdoslatClick();
    s.setText("spinINTERVAL", "1");
    s.setText("spinKREDIT", "0");
    s.setText("SpinCASRELE1", "0");
    s.setText("editPOV1_1", "0905");
    // ... and warnings (the same number twice, a text without numbers, a character the typing
    // refuses), answered Send anyway: the verify then finds the weak cell.
    s.setText("editPOV1_2", "0905");
    s.setText("memoSMSNV2", "OFF\x01");
    s.setText("editPOV1_3", "12\xC4");
    s.setText("editTCV1_1", "+421900111222");
    SimOptions weak{0, {}};
    parseFault("weak-cell=161", weak.faults);
    DemoPort::sharedDialer().setOptions(weak);
    boxes.answers = {Answer::SendAnyway};
    pressGuarded(w, w.btnOdoslat);
    // Compare, and the unsaved-changes question before taking the dialer's values (cancelled).
    w.installerTools()->compareWithDialer();
    boxes.answers = {Answer::TakeDialerValues, Answer::Cancel};
    w.installerTools()->compareWithDialer();
    // A read that fails (a garbled frame), Read again and Save trace... offered.
    SimOptions garbled{0, {}};
    parseFault("extra-bytes=100", garbled.faults);
    DemoPort::sharedDialer().setOptions(garbled);
    boxes.answers = {Answer::Discard, Answer::Ok};
    pressGuarded(w, w.btnNacitat);
    DemoPort::sharedDialer().setOptions(SimOptions{0, {}});
    // A lists file with bad rows, numbers pasted past the end of a list.
    writeFile(path("bad.csv"), "list;position;number\neditPOV9_;1;2\neditTCV1_;9;3\neditTCV2_;1;x\n");
    files.names = {path("bad.csv")};
    w.installerTools()->importLists();
    // A lists file whose numbers a spreadsheet took for values (its + gone): asked, and cancelled.
    s.setText("editPOO1_1", "+421905");
    writeFile(path("plain.csv"), "list;position;number\neditPOO1_;1;421905\n");
    files.names = {path("plain.csv")};
    boxes.answers = {Answer::Cancel};
    w.installerTools()->importLists();
    auto* last = qobject_cast<NumberEdit*>(w.settingWidget("editPZS1_1"));
    last->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\nab"));
    QTest::keyClick(last, Qt::Key_V, Qt::ControlModifier);
    // A port that does not open; "Other..." asks for a path.
    w.comboPort->addItem(QStringLiteral("ttyNOSUCH"), QStringLiteral("ttyNOSUCH"));
    w.comboPort->setCurrentIndex(w.comboPort->count() - 1);
    w.comboPortChange();
    boxes.texts = {std::nullopt};
    w.comboPort->setCurrentIndex(w.comboPort->count() - 2); // "Other..."
    emit w.comboPort->chosen(w.comboPort->currentIndex(), true);
    // The file dialogs: Open, Save, Open backup, Print.
    boxes.answers = {Answer::Discard};
    files.names = {QString(), QString(), QString()};
    w.btnOtvoritClick();
    w.btnUlozitClick();
    boxes.answers = {Answer::Discard};
    w.btnOpenBackup->click();

    for (const Message& m : boxes.shown) {
        seen.boxes << m.caption << m.text;
        seen.boxes << m.columns;
        for (const QStringList& row : m.rows)
            seen.boxes << row.value(0);
    }
    for (const FileRequest& r : files.requests)
        seen.dialogs << r.caption << r.filters;
    seen.dialogs << boxes.prompts;
    for (Answer a : {Answer::SendAnyway, Answer::ReadAgain, Answer::SaveTrace, Answer::TakeDialerValues})
        seen.buttons << answerText(a);
    return seen;
}

void TestSlovak::everyTextTranslated() {
    const Seen english = run();
    QVERIFY(installTranslators(QLocale(QLocale::Slovak, QLocale::Slovakia)));
    QTranslator slovak;
    QVERIFY(slovak.load(QStringLiteral(":/i18n/tarnel_sk.qm")));
    MissRecorder recorder(slovak);
    QCoreApplication::installTranslator(&recorder);
    const Seen sk = run();
    QCoreApplication::removeTranslator(&recorder);

    QStringList faults;
    for (const QString& miss : recorder.misses)
        faults << QStringLiteral("no Slovak for ") + miss;
    for (const auto& [place, text] : sk.window) {
        const auto it = english.window.find(place);
        if (it != english.window.end() && readsAsEnglish(text, it->second) && !SameInBoth.contains(text))
            faults << QStringLiteral("English in the window: ") + place + QStringLiteral(": ") + text;
    }
    QCOMPARE(sk.window.size(), english.window.size());
    auto compare = [&](const QStringList& en, const QStringList& slovakTexts, const char* what) {
        if (slovakTexts.size() != en.size())
            for (qsizetype i = 0; i < std::max(en.size(), slovakTexts.size()); ++i)
                qWarning("%s\n   %s", qPrintable(en.value(i)), qPrintable(slovakTexts.value(i)));
        QVERIFY2(slovakTexts.size() == en.size(),
                 qPrintable(en.join(QStringLiteral(" | ")) + QStringLiteral("\n---\n") +
                            slovakTexts.join(QStringLiteral(" | "))));
        for (qsizetype i = 0; i < en.size(); ++i) {
            const QStringList a = en[i].split(QLatin1Char('\n')), b = slovakTexts[i].split(QLatin1Char('\n'));
            for (qsizetype l = 0; l < a.size() && l < b.size(); ++l)
                if (readsAsEnglish(b[l], a[l]) && !SameInBoth.contains(b[l]))
                    faults << QString::fromLatin1(what) + QStringLiteral(": ") + b[l];
        }
    };
    compare(english.boxes, sk.boxes, "English in a box");
    compare(english.dialogs, sk.dialogs, "English in a dialog");
    compare(english.buttons, sk.buttons, "English on a button");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    QVERIFY(english.boxes.size() > 20); // the scenario did show its boxes
}

// The printed sheet of a filled form: every line of its own words and the setting captions in Slovak.
void TestSlovak::printedSheet() {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    auto print = [&](const QString& pdf) {
        AnsweringFileDialogs files;
        AnsweringBoxes boxes;
        TfHlavny w;
        Settings& s = w.settings();
        s.setText("editTCV1_1", "+421905111");
        s.setText("memoSMSV1", "ALARM");
        s.setText("editPOV2_1", "0905");
        s.setText("editTCZSSMS_1", "0911");
        // Both ringing lists full: the sheet runs onto a second page, which goes on under its
        // section's heading.
        for (int k = 1; k <= 64; ++k) {
            s.setText("editPOV1_" + std::to_string(k), "09050" + std::to_string(10000 + k));
            s.setText("editPOV2_" + std::to_string(k), "09060" + std::to_string(10000 + k));
        }
        files.pdf = pdf;
        w.installerTools()->printSheet();
        QProcess text;
        text.start(pdftotext, {pdf, QStringLiteral("-")});
        text.waitForFinished();
        return QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    const QStringList english = print(path("en.pdf"));
    QVERIFY(english.join(QLatin1Char(' ')).contains(QStringLiteral("configuration sheet")));
    QVERIFY(installTranslators(QLocale(QLocale::Slovak, QLocale::Slovakia)));
    QTranslator slovak;
    QVERIFY(slovak.load(QStringLiteral(":/i18n/tarnel_sk.qm")));
    MissRecorder recorder(slovak);
    QCoreApplication::installTranslator(&recorder);
    const QStringList sk = print(path("sk.pdf"));
    QCoreApplication::removeTranslator(&recorder);
    QStringList faults;
    for (const QString& miss : recorder.misses)
        faults << QStringLiteral("no Slovak for ") + miss;
    static const QRegularExpression words(QStringLiteral("[A-Za-z]{3}"));
    for (const QString& line : sk)
        if (english.contains(line) && words.match(line).hasMatch() && !line.contains(QLatin1String("ALARM")))
            faults << QStringLiteral("English on the sheet: ") + line;
    // Nor an English word within a Slovak line ("2. výstup (continued)"): the sheet's own words of
    // four letters or more, the brand, the file's name and the typed text aside.
    static const QRegularExpression word(QStringLiteral("\\b[A-Za-z]{4,}\\b"));
    static const QStringList sameInBoth = {QStringLiteral("Tarnel"), QStringLiteral("Text"),
                                           QStringLiteral("ALARM")};
    QSet<QString> englishWords;
    for (const QString& line : english)
        for (const auto& m : word.globalMatch(line))
            englishWords.insert(m.captured());
    for (const QString& line : sk)
        for (const auto& m : word.globalMatch(line))
            if (englishWords.contains(m.captured()) && !sameInBoth.contains(m.captured()) &&
                !line.contains(QLatin1String(".pdf")) && !line.contains(QLatin1String(".tnl")))
                faults << QStringLiteral("English in a line of the sheet: ") + line;
    QVERIFY2(english.size() > 0 && sk.join(QLatin1Char(' ')).contains(QStringLiteral("Strana 2 z 2")),
             "the sheet has two pages");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestSlovak::altKeysUnique_data() {
    QTest::addColumn<bool>("slovak");
    QTest::newRow("English") << false;
    QTest::newRow("Slovak") << true;
}

void TestSlovak::altKeysUnique() {
    QFETCH(bool, slovak);
    if (slovak)
        QVERIFY(installTranslators(QLocale(QLocale::Slovak, QLocale::Slovakia)));
    TfHlavny w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QStringList faults;
    auto unique = [&](const QString& where, const std::vector<std::pair<QString, QString>>& captions) {
        std::map<QChar, QString> used;
        for (const auto& [who, caption] : captions) {
            const QChar key = mnemonic(caption);
            if (key.isNull())
                continue;
            if (used.count(key))
                faults << QStringLiteral("%1: Alt+%2 is both %3 and %4").arg(where, key, used[key], who);
            used[key] = who;
        }
    };
    std::vector<std::pair<QString, QString>> window;
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (!c->isVisibleTo(&w))
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            window.emplace_back(b->objectName(), b->text());
        if (auto* l = qobject_cast<QLabel*>(c); l && l->buddy())
            window.emplace_back(l->buddy()->objectName(), l->text());
        if (auto* g = qobject_cast<QGroupBox*>(c))
            window.emplace_back(g->objectName(), g->title());
    }
    QVERIFY(window.size() > 10);
    unique(QStringLiteral("the main window"), window);
    for (QMenu* menu : w.findChildren<QMenu*>()) {
        std::vector<std::pair<QString, QString>> items;
        for (QAction* a : menu->actions())
            items.emplace_back(a->text(), a->text());
        unique(QStringLiteral("menu ") + menu->objectName(), items);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// The print dialog Print... opens (Qt's own) in Slovak too, with its options shown and its printer
// properties: Qt's Slovak lacks its newer texts, which the program's translation gives.
void TestSlovak::printDialog() {
#if defined(Q_OS_WIN)
    QSKIP("On Windows QPrintDialog is the system's own dialog, in the system's language: Qt's dialog "
          "and its texts are not used there");
#endif
    // The window's texts, and the tabs of Qt's tab widgets.
    auto textsOf = [](QWidget* top) {
        std::map<QString, QString> texts = shownTexts(top);
        for (QTabBar* bar : top->findChildren<QTabBar*>())
            for (int i = 0; i < bar->count(); ++i)
                texts[pathOf(bar, top) + QStringLiteral("#tab%1").arg(i)] = bar->tabText(i);
        return texts;
    };
    auto shown = [&] {
        std::map<QString, QString> texts;
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer);
        dialog.show();
        for (QPushButton* b : dialog.findChildren<QPushButton*>())
            if (b->text().contains(QLatin1String(">>")))
                b->click(); // the options
        texts = textsOf(&dialog);
        auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"));
        if (properties && properties->isEnabled()) {
            QTimer::singleShot(0, [&] {
                if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &dialog) {
                    for (const auto& [place, text] : textsOf(modal))
                        texts[QStringLiteral("properties ") + place] = text;
                    static_cast<QDialog*>(modal)->reject();
                }
            });
            properties->click();
        }
        return texts;
    };
    const std::map<QString, QString> english = shown();
    QVERIFY(installTranslators(QLocale(QLocale::Slovak, QLocale::Slovakia)));
    const std::map<QString, QString> slovak = shown();
    QVERIFY(english.size() > 20);
    // Names of paper sizes and units, as the standards name them.
    static const QStringList sameInBoth = {QStringLiteral("Pica (P\u0338)"), QStringLiteral("Didot (DD)"),
                                           QStringLiteral("Cicero (CC)")};
    QStringList faults;
    for (const auto& [place, text] : slovak) {
        const auto e = english.find(place);
        if (e != english.end() && readsAsEnglish(text, e->second) && !sameInBoth.contains(text) &&
            !place.contains(QLatin1String("pageSizeCombo")))
            faults << place + QStringLiteral(": ") + text;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestSlovak)
#include "tst_slovak.moc"
