// SPDX-License-Identifier: GPL-3.0-or-later
// The change handlers of the number lists against a reference: the walk as the form first had it,
// every entry of a list visited on every change, kept here under its own names and used nowhere
// else. The same writes go into two forms, one with the form's own handlers and one with the
// reference: typing, emptying, pasting, lists imports and units, Open of random files, Clear, a
// read's frames, a completed read entering the form, looks written from outside and writes made
// from inside a change notification. After every step each setting's text, enabled state, colour
// and checked state, the count of change events, and every notification in order (with the
// control's state and the count of change events at that moment) must be the same in both.
#include "files/ConfigFile.h"
#include "files/IniDocument.h"
#include "files/ListsCsv.h"
#include "files/UnitsCsv.h"
#include "form/Clear.h"
#include "form/ListPaste.h"
#include "form/Settings.h"
#include "image/ConfigImage.h"
#include "image/FrameApplier.h"

#include <QtTest>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace tarnel;

namespace reference {

// ---- The reference handlers: the walk over the whole list, as it was first written ----

void cascade(Settings& settings, ListId list) {
    const int length = numberList(list).length;
    for (int j = length - 1; j >= 1; --j) {
        const int entry = numberEntryIndex(list, j);
        const int next = numberEntryIndex(list, j + 1);
        if (!settings.text(entry).empty()) {
            settings.setEnabled(next, true);
            settings.setGrey(next, false);
        } else {
            settings.setEnabled(next, false);
            settings.setGrey(next, true);
            settings.setText(next, "");
        }
    }
}

ListId listOfGroup(ListId first, ListId second, int tag) {
    return tag == 2 ? second : first;
}

void smsNumbersChange(Settings& settings, int index) {
    const int n = Settings::info(index).tag;
    const ListId list = listOfGroup(ListId::TCV1, ListId::TCV2, n);
    cascade(settings, list);
    const bool hasFirst = !settings.text(numberEntryIndex(list, 1)).empty();
    for (const char* family : {"memoSMSV", "memoSMSNV"}) {
        const int memo = Settings::require(std::string(family) + std::to_string(n));
        settings.setEnabled(memo, true);
        settings.setGrey(memo, !hasFirst);
        if (!hasFirst)
            settings.setText(memo, "");
    }
}

void ringingChange(Settings& settings, int index) {
    const int m = Settings::info(index).tag;
    const ListId list = listOfGroup(ListId::POV1, ListId::POV2, m);
    cascade(settings, list);
    const bool hasFirst = !settings.text(numberEntryIndex(list, 1)).empty();
    for (const char* family : {"memoSMSZAP", "memoSMSVYP"}) {
        const int memo = Settings::require(std::string(family) + std::to_string(m));
        settings.setEnabled(memo, true);
        settings.setGrey(memo, false);
        if (!hasFirst)
            settings.setText(memo, "");
    }
}

void changeHandler(Settings& settings, int index) {
    switch (Settings::info(index).list) {
    case ListId::TCV1:
    case ListId::TCV2:
        smsNumbersChange(settings, index);
        break;
    case ListId::PZS1:
    case ListId::PZS2:
        cascade(settings, listOfGroup(ListId::PZS1, ListId::PZS2, Settings::info(index).tag));
        break;
    case ListId::TCZSSMS:
        cascade(settings, ListId::TCZSSMS);
        break;
    case ListId::POV1:
    case ListId::POV2:
        ringingChange(settings, index);
        break;
    case ListId::POO1:
        cascade(settings, ListId::POO1);
        break;
    case ListId::POO2:
        cascade(settings, ListId::POO2);
        break;
    case ListId::None:
        break;
    }
}

} // namespace reference

namespace {

bool sameState(const ControlState& a, const ControlState& b) {
    return a.text == b.text && a.enabled == b.enabled && a.grey == b.grey && a.checked == b.checked;
}

QString describe(const ControlState& c) {
    return QString("'%1' %2 %3%4")
        .arg(QString::fromLatin1(c.text.data(), static_cast<int>(c.text.size())))
        .arg(c.enabled ? "enabled" : "disabled")
        .arg(c.grey ? "grey" : "white")
        .arg(c.checked ? " checked" : "");
}

QString nameOf(int index) {
    return QString::fromStdString(Settings::info(index).name);
}

struct Notification {
    int index = -1;
    ControlState state; // the control's state when it was notified
    long changeEvents = 0;
};

// Writes from inside a change notification: what a listener that writes the form back would do.
// Drawn from a generator of the subject's own, seeded alike for both subjects at every step, so both
// make the same writes as long as they hear the same notifications.
struct Reentry {
    bool on = false;
    std::mt19937 random;
    int depth = 0;
    int budget = 0;
};

// One form with its handlers, the frame applier of its reads, what it was notified of in the
// present step and the form a later step enters as a completed read.
class Subject {
public:
    explicit Subject(Settings::ChangeHandler handler) : form(handler) { listen(); }
    Subject() { listen(); }
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    Settings form;
    FrameApplier applier;
    Settings saved;
    std::vector<Notification> log;
    Reentry reentry;

private:
    void listen() {
        form.setListener([this](int index) {
            log.push_back({index, form.state(index), form.changeEvents()});
            writeBack();
        });
    }
    void writeBack();
};

// ---- Random values ----

using Random = std::mt19937;

int uniform(Random& r, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(r);
}

bool chance(Random& r, int percent) {
    return uniform(r, 1, 100) <= percent;
}

const ListId allLists[] = {ListId::POV1, ListId::POV2, ListId::POO1, ListId::POO2,   ListId::PZS1,
                           ListId::PZS2, ListId::TCV1, ListId::TCV2, ListId::TCZSSMS};

ListId randomList(Random& r) {
    // The ringing lists twice as often: theirs are the deep cascades.
    const int pick = uniform(r, 0, 10);
    return pick >= 9 ? allLists[pick - 9] : allLists[pick];
}

int firstEmpty(const Settings& s, ListId list) {
    const int length = numberList(list).length;
    for (int k = 1; k <= length; ++k)
        if (s.text(numberEntryIndex(list, k)).empty())
            return k;
    return length + 1;
}

// An entry of the list: often the first, often beside the list's first empty entry.
int randomItem(Random& r, const Settings& s, ListId list) {
    const int length = numberList(list).length;
    const int how = uniform(r, 0, 9);
    if (how < 2)
        return 1;
    if (how < 5)
        return std::clamp(firstEmpty(s, list) + uniform(r, -1, 1), 1, length);
    if (how < 6)
        return length;
    return uniform(r, 1, length);
}

int randomEntry(Random& r, const Settings& s) {
    const ListId list = randomList(r);
    return numberEntryIndex(list, randomItem(r, s, list));
}

std::string randomNumber(Random& r) {
    const int how = uniform(r, 0, 19);
    if (how < 4)
        return {};
    if (how == 4)
        return " ";
    std::string n = chance(r, 30) ? "+" : "";
    const int length = chance(r, 10) ? uniform(r, 15, 20) : uniform(r, 1, 14);
    while (static_cast<int>(n.size()) < length)
        n += static_cast<char>('0' + uniform(r, 0, 9));
    return n;
}

// A number as lists mostly hold them: never empty, now and then any value.
std::string filledNumber(Random& r) {
    const std::string n = randomNumber(r);
    return n.empty() && chance(r, 90) ? std::to_string(uniform(r, 1, 99999999)) : n;
}

// How many entries of a list a writer fills from entry 1: often all of them.
int filledCount(Random& r, ListId list) {
    const int length = numberList(list).length;
    return chance(r, 50) ? length : uniform(r, 0, length);
}

std::string randomText(Random& r, int longest) {
    std::string t;
    const int length = chance(r, 25) ? 0 : uniform(r, 1, longest);
    for (int i = 0; i < length; ++i)
        t += static_cast<char>(uniform(r, 32, 126));
    return t;
}

int randomOfKind(Random& r, SettingKind kind) {
    std::vector<int> of;
    for (int i = 0; i < Settings::count(); ++i)
        if (Settings::info(i).kind == kind)
            of.push_back(i);
    return of[static_cast<std::size_t>(uniform(r, 0, static_cast<int>(of.size()) - 1))];
}

// A text, code or spin field.
int randomOtherSetting(Random& r) {
    const int kind = uniform(r, 0, 2);
    return randomOfKind(r, kind == 0   ? SettingKind::TextEntry
                           : kind == 1 ? SettingKind::CodeEntry
                                       : SettingKind::SpinField);
}

void Subject::writeBack() {
    Reentry& re = reentry;
    if (!re.on || re.depth >= 3 || re.budget <= 0 || uniform(re.random, 0, 29) != 0)
        return;
    --re.budget;
    ++re.depth;
    switch (uniform(re.random, 0, 5)) {
    case 0:
    case 1:
        form.setText(randomEntry(re.random, form), randomNumber(re.random));
        break;
    case 2:
        form.setText(randomEntry(re.random, form), "");
        break;
    case 3:
        form.setEnabled(randomEntry(re.random, form), chance(re.random, 50));
        break;
    case 4:
        form.setGrey(randomEntry(re.random, form), chance(re.random, 50));
        break;
    default:
        form.setText(randomOtherSetting(re.random), randomText(re.random, 20));
        break;
    }
    --re.depth;
}

// ---- Random operations on a form, each applied to both subjects alike ----

struct Operation {
    QString what;
    std::function<void(Subject&)> apply;
};

// A configuration file: keys there or left out, lists filled up to a point (often whole), now and
// then a number behind a gap, values of every kind and some that are no value of their kind.
std::string randomFile(Random& r) {
    std::string text;
    const int keep = chance(r, 50) ? 100 : uniform(r, 80, 100); // percent of the keys written
    std::map<ListId, int> filled;
    for (ListId list : allLists)
        filled[list] = filledCount(r, list);
    for (const ConfigFileSection& section : configFileSections()) {
        if (chance(r, 5))
            continue;
        text += "[" + section.name + "]\r\n";
        for (int index : section.keys) {
            if (!chance(r, keep))
                continue;
            const SettingInfo& info = Settings::info(index);
            std::string value;
            switch (info.kind) {
            case SettingKind::NumberEntry:
                if (info.item <= filled[info.list])
                    value = filledNumber(r);
                else if (chance(r, 10))
                    value = randomNumber(r);
                break;
            case SettingKind::TextEntry:
            case SettingKind::CodeEntry:
                value = randomText(r, 127);
                break;
            case SettingKind::SpinField:
                value = chance(r, 80) ? std::to_string(uniform(r, 0, 300)) : randomText(r, 3);
                break;
            case SettingKind::RadioButton:
                value = chance(r, 90) ? std::to_string(uniform(r, 0, 1)) : randomText(r, 2);
                break;
            }
            text += info.name + "=" + value + "\r\n";
        }
    }
    return text;
}

std::array<std::uint8_t, 16> randomFrameData(Random& r) {
    std::array<std::uint8_t, 16> D{};
    const int how = uniform(r, 0, 9);
    const int n = how < 6 ? uniform(r, 0, 14) : how < 8 ? 15 : uniform(r, 0, 255);
    D[0] = static_cast<std::uint8_t>(n);
    for (std::size_t i = 1; i < D.size(); ++i)
        D[i] = static_cast<std::uint8_t>(chance(r, 90) ? '0' + uniform(r, 0, 9) : uniform(r, 0, 255));
    return D;
}

// An address the frame applier writes: mostly a number entry's, else anything.
std::uint16_t randomAddress(Random& r) {
    if (chance(r, 70)) {
        const ListId list = randomList(r);
        for (const MemoryArea& area : memoryMap())
            if (area.kind == AreaKind::Numbers && area.list == list)
                return static_cast<std::uint16_t>(area.firstAddress +
                                                  16 * (uniform(r, 1, numberList(list).length) - 1));
    }
    return static_cast<std::uint16_t>(16 * uniform(r, 0, 0x100));
}

std::string randomPaste(Random& r) {
    static const char* const separators[] = {"\r\n", "\n", "\t", ";", ",", ", ", "\r"};
    std::string text;
    const int count = uniform(r, 0, 70);
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            text += separators[uniform(r, 0, 6)];
        text += chance(r, 8) ? randomText(r, 6) : filledNumber(r);
    }
    return text;
}

// The numbers of a list as an import or a unit brings them: counted from entry 1, some empty.
std::vector<std::string> randomNumbers(Random& r, ListId list) {
    std::vector<std::string> numbers(static_cast<std::size_t>(filledCount(r, list)));
    for (std::string& n : numbers)
        n = filledNumber(r);
    return numbers;
}

Operation randomOperation(Random& r, const Settings& now) {
    const int pick = uniform(r, 0, 99);
    if (pick < 18) {
        const int e = randomEntry(r, now);
        const char c = "0123456789+ "[uniform(r, 0, 11)];
        const std::string text = now.text(e) + c;
        return {"type '" + QString(QChar(c)) + "' into " + nameOf(e),
                [=](Subject& s) { s.form.setText(e, text); }};
    }
    if (pick < 26) {
        const int e = randomEntry(r, now);
        std::string text = now.text(e);
        if (!text.empty())
            text.pop_back();
        return {"backspace in " + nameOf(e), [=](Subject& s) { s.form.setText(e, text); }};
    }
    if (pick < 36) {
        const int e = randomEntry(r, now);
        const std::string text = randomNumber(r);
        return {"write '" + QString::fromStdString(text) + "' into " + nameOf(e),
                [=](Subject& s) { s.form.setText(e, text); }};
    }
    if (pick < 44) {
        const int e = randomEntry(r, now);
        return {"empty " + nameOf(e), [=](Subject& s) { s.form.setText(e, ""); }};
    }
    if (pick < 50) {
        const int e = randomEntry(r, now);
        const std::string text = randomPaste(r);
        return {"paste into " + nameOf(e), [=](Subject& s) { pasteNumbers(s.form, e, text); }};
    }
    if (pick < 56) {
        const std::string text = randomFile(r);
        return {"open a file", [=](Subject& s) {
                    const IniDocument document(text);
                    loadConfig(document, s.form);
                }};
    }
    if (pick < 60)
        return {"clear", [](Subject& s) { clearSettings(s.form); }};
    if (pick < 66) {
        const std::uint16_t A = randomAddress(r);
        const auto D = randomFrameData(r);
        return {QString("frame at 0x%1").arg(A, 4, 16, QChar('0')),
                [=](Subject& s) { s.applier.apply(s.form, A, D, [] {}); }};
    }
    if (pick < 69) {
        std::vector<std::array<std::uint8_t, 16>> frames;
        for (int A = 0; A < 0x1000; A += 16)
            frames.push_back(randomFrameData(r));
        return {"a whole read's frames", [=](Subject& s) {
                    s.applier.reset();
                    for (std::size_t f = 0; f < frames.size(); ++f)
                        s.applier.apply(s.form, static_cast<std::uint16_t>(16 * f), frames[f], [] {});
                }};
    }
    if (pick < 72) {
        // Filled in ascending, descending or random order.
        const ListId list = randomList(r);
        std::vector<std::pair<int, std::string>> writes;
        const int count = std::max(1, filledCount(r, list));
        for (int k = 1; k <= count; ++k)
            writes.emplace_back(numberEntryIndex(list, k), filledNumber(r));
        const int order = uniform(r, 0, 2);
        if (order == 1)
            std::reverse(writes.begin(), writes.end());
        else if (order == 2)
            std::shuffle(writes.begin(), writes.end(), r);
        return {"fill " + QString::fromLatin1(numberList(list).prefix.data()) + " in order " +
                    QString::number(order),
                [=](Subject& s) {
                    for (const auto& [e, text] : writes)
                        s.form.setText(e, text);
                }};
    }
    if (pick < 75) {
        ListsCsvImport import;
        for (ListId list : allLists)
            if (chance(r, 30)) {
                import.lists.emplace_back(list, randomNumbers(r, list));
                import.lines.emplace_back(import.lists.back().second.size(), 2);
            }
        return {"lists import", [=](Subject& s) { applyListsCsv(import, s.form); }};
    }
    if (pick < 78) {
        BatchUnit unit;
        for (int i = 0; i < Settings::count(); ++i)
            if (chance(r, 15))
                unit.overrides.emplace_back(i, Settings::info(i).kind == SettingKind::NumberEntry
                                                   ? randomNumber(r)
                                                   : std::to_string(uniform(r, 0, 1)));
        return {"a unit's settings", [=](Subject& s) { applyUnit(unit, s.form); }};
    }
    if (pick < 81)
        return {"keep the form for a later read", [](Subject& s) {
                    s.saved = s.form;
                    s.saved.setListener({});
                }};
    if (pick < 84)
        return {"a completed read enters the form", [](Subject& s) { s.form.replaceWith(s.saved); }};
    if (pick < 90) {
        const int e = chance(r, 80) ? randomEntry(r, now) : randomOfKind(r, SettingKind::TextEntry);
        const bool on = chance(r, 50);
        if (chance(r, 50))
            return {"enable " + nameOf(e) + " " + QString::number(on),
                    [=](Subject& s) { s.form.setEnabled(e, on); }};
        return {"grey " + nameOf(e) + " " + QString::number(on), [=](Subject& s) { s.form.setGrey(e, on); }};
    }
    if (pick < 94) {
        const int e = randomOfKind(r, SettingKind::RadioButton);
        const bool on = chance(r, 60);
        return {"check " + nameOf(e) + " " + QString::number(on),
                [=](Subject& s) { s.form.setChecked(e, on); }};
    }
    const int e = randomOtherSetting(r);
    const std::string text = randomText(r, 30);
    return {"write a text into " + nameOf(e), [=](Subject& s) { s.form.setText(e, text); }};
}

// ---- Comparing ----

// What differs between the two subjects after a step; empty when nothing does.
QString difference(const Subject& form, const Subject& ref) {
    const std::size_t heard = std::min(form.log.size(), ref.log.size());
    for (std::size_t n = 0; n < heard; ++n) {
        const Notification& a = form.log[n];
        const Notification& b = ref.log[n];
        if (a.index != b.index || !sameState(a.state, b.state) || a.changeEvents != b.changeEvents)
            return QString("notification %1: %2 %3 (change event %4), the reference %5 %6 (change event %7)")
                .arg(n)
                .arg(nameOf(a.index), describe(a.state))
                .arg(a.changeEvents)
                .arg(nameOf(b.index), describe(b.state))
                .arg(b.changeEvents);
    }
    if (form.log.size() != ref.log.size())
        return QString("%1 notifications, the reference %2; the first of the rest: %3")
            .arg(form.log.size())
            .arg(ref.log.size())
            .arg(nameOf((form.log.size() > heard ? form.log : ref.log)[heard].index));
    for (int i = 0; i < Settings::count(); ++i)
        if (!sameState(form.form.state(i), ref.form.state(i)))
            return QString("%1: %2, the reference %3")
                .arg(nameOf(i), describe(form.form.state(i)), describe(ref.form.state(i)));
    if (form.form.changeEvents() != ref.form.changeEvents())
        return QString("%1 change events, the reference %2")
            .arg(form.form.changeEvents())
            .arg(ref.form.changeEvents());
    return {};
}

// Runs the operation on both subjects, with writes from inside the notifications when asked.
QString step(Subject& form, Subject& ref, const Operation& op, bool reentrant, unsigned seed) {
    for (Subject* s : {&form, &ref}) {
        s->log.clear();
        s->reentry.on = reentrant;
        s->reentry.random.seed(seed);
        s->reentry.depth = 0;
        s->reentry.budget = 4;
    }
    op.apply(form);
    op.apply(ref);
    form.reentry.on = ref.reentry.on = false;
    return difference(form, ref);
}

} // namespace

class TestCascades : public QObject {
    Q_OBJECT

private slots:
    void randomWritesMatchTheReference_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<bool>("reentrant");
        for (unsigned seed = 1; seed <= 8; ++seed) {
            QTest::addRow("seed %u", seed) << seed << false;
            QTest::addRow("seed %u, writes from the notifications", seed) << seed << true;
        }
    }

    void randomWritesMatchTheReference() {
        QFETCH(unsigned, seed);
        QFETCH(bool, reentrant);
        Random random(seed);
        Subject form;
        Subject ref(&reference::changeHandler);
        QStringList history;
        long notifications = 0;
        for (int n = 0; n < 500; ++n) {
            const Operation op = randomOperation(random, form.form);
            history << op.what;
            const QString error = step(form, ref, op, reentrant, seed * 1000 + static_cast<unsigned>(n));
            notifications += static_cast<long>(form.log.size());
            if (!error.isEmpty())
                QFAIL(qPrintable(QString("step %1 (%2): %3\nthe steps before: %4")
                                     .arg(n)
                                     .arg(op.what, error, history.mid(std::max(0, n - 8), 8).join("; "))));
        }
        // The steps changed the form often enough to have reached deep cascades.
        QVERIFY(notifications > 20000);
        QVERIFY(form.form.changeEvents() > 2000);
    }

    // The heaviest cascades, each from the start-up form: a full ringing list emptied from its
    // first entry (63 nested runs), from its middle, Open of a full form and Clear after it.
    void heavyCascadesMatchTheReference_data() {
        QTest::addColumn<int>("scenario");
        QTest::addRow("full ringing list emptied from entry 1") << 0;
        QTest::addRow("full ringing list emptied from entry 33") << 1;
        QTest::addRow("full form opened, then cleared") << 2;
        QTest::addRow("full lists filled from the last entry down") << 3;
        QTest::addRow("first entries emptied while the lists are full") << 4;
    }

    void heavyCascadesMatchTheReference() {
        QFETCH(int, scenario);
        Subject form;
        Subject ref(&reference::changeHandler);
        std::vector<Operation> ops;
        auto fill = [](Subject& s) {
            for (ListId list : allLists)
                for (int k = 1; k <= numberList(list).length; ++k)
                    s.form.setText(numberEntryIndex(list, k), std::to_string(1000 + k));
            for (const char* text : {"memoSMSV1", "memoSMSNV1", "memoSMSV2", "memoSMSNV2", "memoSMSZAP1",
                                     "memoSMSVYP1", "memoSMSZAP2", "memoSMSVYP2"})
                s.form.setText(text, "ON");
        };
        switch (scenario) {
        case 0:
        case 1: {
            const int item = scenario == 0 ? 1 : 33;
            ops.push_back({"fill", fill});
            for (ListId list : {ListId::POV1, ListId::POV2})
                ops.push_back({"empty entry " + QString::number(item),
                               [=](Subject& s) { s.form.setText(numberEntryIndex(list, item), ""); }});
            break;
        }
        case 2: {
            Subject full;
            fill(full);
            const std::string text = configFileText(full.form, std::string());
            ops.push_back({"open", [=](Subject& s) {
                               const IniDocument document(text);
                               loadConfig(document, s.form);
                           }});
            ops.push_back({"clear", [](Subject& s) { clearSettings(s.form); }});
            break;
        }
        case 3:
            ops.push_back({"fill from the last entry down", [](Subject& s) {
                               for (ListId list : allLists)
                                   for (int k = numberList(list).length; k >= 1; --k)
                                       s.form.setText(numberEntryIndex(list, k), "55");
                           }});
            ops.push_back({"fill", fill});
            break;
        default:
            ops.push_back({"fill", fill});
            for (ListId list : allLists)
                ops.push_back(
                    {"empty entry 1", [=](Subject& s) { s.form.setText(numberEntryIndex(list, 1), ""); }});
            break;
        }
        for (const Operation& op : ops) {
            const QString error = step(form, ref, op, false, 0);
            QVERIFY2(error.isEmpty(), qPrintable(op.what + ": " + error));
        }
    }
};

QTEST_GUILESS_MAIN(TestCascades)
#include "tst_cascades.moc"
