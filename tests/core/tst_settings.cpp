// SPDX-License-Identifier: GPL-3.0-or-later
// The settings inventory, the form model's one door, the cascading lists, the key filters and Clear.
#include "form/Clear.h"
#include "form/KeyFilters.h"
#include "form/Settings.h"
#include "form/SpinText.h"
#include "form/WholeNumber.h"

#include <QtTest>

#include <set>

using namespace tarnel;

// Checks the form model without any window: what the inventory says of the settings, how a write
// through setText spreads along a number list and to the SMS texts, and how Clear brings a form
// back to its start-up values. Most list tests run over the nine lists in allLists and judge the
// outcome with listStateError. Clear is judged against a freshly built Settings. The helpers for
// key filters, spin texts and whole numbers are tested on their own, apart from the form.
// Declaring the metatype lets ListId be a column of a test table.
Q_DECLARE_METATYPE(tarnel::ListId)

namespace {

// List entries are counted from 1 here, as in their names.
int entry(ListId list, int k) {
    return numberEntryIndex(list, k);
}

// The state every list must be in once the outermost handler has returned.
QString listStateError(const Settings& s, ListId list) {
    // Returns an empty string when the list is in order. With entries 1 and 2 filled and 3 empty,
    // entries 1 to 3 must be enabled and white, and those from 4 on empty, disabled and grey.
    const int length = numberList(list).length;
    int firstEmpty = 0;
    for (int k = 1; k <= length; ++k) {
        const ControlState& c = s.state(entry(list, k));
        // Taken before firstEmpty is updated below, so the first empty entry itself still counts
        // as open.
        const bool afterGap = firstEmpty != 0;
        if (afterGap) {
            if (!c.text.empty() || c.enabled || !c.grey)
                return QString("entry %1 after the first empty one is not empty, disabled and grey").arg(k);
        } else if (!c.enabled || c.grey) {
            return QString("entry %1 up to the first empty one is not enabled and white").arg(k);
        }
        // Only the first gap is remembered; a later empty entry must not move it.
        if (c.text.empty() && firstEmpty == 0)
            firstEmpty = k;
    }
    return {};
}

// Writes 101, 102 and so on in ascending order. The order matters: an entry written while one
// before it is empty would be emptied again at once.
void fillList(Settings& s, ListId list, int count) {
    for (int k = 1; k <= count; ++k)
        s.setText(entry(list, k), std::to_string(100 + k));
}

// Two lists of 64 entries (POV1 and POV2) and seven of 8. A list missing here would drop out of
// the table-driven tests without any failure.
const ListId allLists[] = {ListId::POV1, ListId::POV2, ListId::POO1, ListId::POO2,   ListId::PZS1,
                           ListId::PZS2, ListId::TCV1, ListId::TCV2, ListId::TCZSSMS};

// The memo names ending in 1 or 2 belong to the group with that number; dependentTexts says which
// list empties them.
const char* const allTexts[] = {"memoSMSV1",   "memoSMSV2",   "memoSMSNV1",  "memoSMSNV2",
                                "memoSMSZAP1", "memoSMSZAP2", "memoSMSVYP1", "memoSMSVYP2"};

// The texts that follow entry 1 of a list (none for most lists).
QStringList dependentTexts(ListId list) {
    // TCV lists lead the V and NV texts of their own number, POV lists the ZAP and VYP texts. The
    // tests treat the two pairs differently: the first pair turns grey when emptied, the second
    // stays white.
    switch (list) {
    case ListId::TCV1:
        return {"memoSMSV1", "memoSMSNV1"};
    case ListId::TCV2:
        return {"memoSMSV2", "memoSMSNV2"};
    case ListId::POV1:
        return {"memoSMSZAP1", "memoSMSVYP1"};
    case ListId::POV2:
        return {"memoSMSZAP2", "memoSMSVYP2"};
    default:
        return {};
    }
}

// Every list full and every SMS text set: a form in which any handler's reach shows.
void fullForm(Settings& s) {
    // Entry 1 of each list ends up filled, so the texts written afterwards stand until a test
    // empties an entry 1.
    for (ListId list : allLists)
        fillList(s, list, numberList(list).length);
    for (const char* text : allTexts)
        s.setText(text, std::string("text of ") + text);
}

// "" when the setting is as FORM left it, else what differs.
QString changedFrom(const Settings& s, const Settings& form, int i) {
    // Compares text, enabled, grey and checked, but the message shows only the two texts. If they
    // read the same, the difference lies in one of the other three.
    const ControlState& a = s.state(i);
    const ControlState& b = form.state(i);
    if (a.text != b.text || a.enabled != b.enabled || a.grey != b.grey || a.checked != b.checked)
        return QString::fromStdString(Settings::info(i).name + ": '" + a.text + "' was '" + b.text + "'");
    return {};
}

} // namespace

// Qt Test runs the private slots as test functions; a slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once per row.
class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void inventoryHoldsEveryControlOnce() {
        const auto& inv = settingsInventory();
        // Indexed by the numeric value of SettingKind, so it needs a place for each of the five
        // kinds counted below.
        int counts[5] = {};
        std::set<std::string> names, accessible;
        for (const SettingInfo& s : inv) {
            // Settings added later are left out of these counts, so the fixed numbers below stay
            // true when the inventory grows.
            if (!s.addedAfterFirstFormat)
                ++counts[int(s.kind)];
            names.insert(s.name);
            accessible.insert(s.accessibleName);
            QVERIFY2(!s.accessibleName.empty(), s.name.c_str());
        }
        // The settings of the first file format; a later one adds to them.
        QCOMPARE(counts[int(SettingKind::NumberEntry)], 184);
        QCOMPARE(counts[int(SettingKind::TextEntry)], 8);
        QCOMPARE(counts[int(SettingKind::CodeEntry)], 4);
        QCOMPARE(counts[int(SettingKind::SpinField)], 5);
        QCOMPARE(counts[int(SettingKind::RadioButton)], 4);
        // A set drops duplicates, so equal sizes prove that no two settings share a name. The next
        // line does the same for the accessible names.
        QCOMPARE(names.size(), inv.size());
        QCOMPARE(accessible.size(), inv.size());
        // Every number entry is an entry of its list, and every list entry is there.
        int entries = 0;
        for (const NumberListInfo& list : numberLists())
            for (int k = 1; k <= list.length; ++k, ++entries) {
                // Goes from list and position to the inventory index, then checks that the name
                // there is the prefix plus the position, such as editPOV1_ and 64.
                const int i = numberEntryIndex(list.id, k);
                QVERIFY(i >= 0);
                QCOMPARE(Settings::info(i).name, std::string(list.prefix) + std::to_string(k));
            }
        // Counts the other way round, from the inventory. Equal totals mean that no number entry
        // stands outside the lists. This count includes settings added later, unlike the one
        // above.
        QCOMPARE(int(std::count_if(inv.begin(), inv.end(),
                                   [](const SettingInfo& s) { return s.kind == SettingKind::NumberEntry; })),
                 entries);
    }

    void lookupIgnoresCase_data() {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("found");
        // clang-format off
        QTest::newRow("spinCAS")       << "spinCAS"       << "spinCas";
        QTest::newRow("memoDTMFVYP2")  << "memoDTMFVYP2"  << "MemoDTMFVYP2";
        QTest::newRow("memoDTMFZAP1")  << "memoDTMFZAP1"  << "MemoDTMFZAP1";
        QTest::newRow("spincasrele1")  << "spincasrele1"  << "SpinCASRELE1";
        QTest::newRow("EDITPOV2_64")   << "EDITPOV2_64"   << "editPOV2_64";
        QTest::newRow("editTCZSSMS_8") << "editTCZSSMS_8" << "editTCZSSMS_8";
        QTest::newRow("RBVST2_2")      << "RBVST2_2"      << "rbVST2_2";
        // clang-format on
    }
    void lookupIgnoresCase() {
        QFETCH(QString, asked);
        QFETCH(QString, found);
        const int i = findSetting(asked.toStdString());
        QVERIFY(i >= 0);
        // The setting found reports its stored spelling, not the one asked for.
        QCOMPARE(QString::fromStdString(Settings::info(i).name), found);
    }

    void unknownNamesAreNotFound() {
        // Position 65 is one past the end of a 64-entry list. The lookup by name answers -1 for a
        // name it does not know, while reading a text by an unknown name throws.
        QCOMPARE(findSetting("editPOV1_65"), -1);
        QCOMPARE(findSetting("editTCV3_1"), -1);
        QCOMPARE(findSetting(""), -1);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, Settings().text("editPOO3_1"));
    }

    void labelsTagsAndLimits_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("limit");
        // clang-format off
        QTest::newRow("editTCV1_3")    << "editTCV1_3"    << "3. number" << 1 << 14;
        QTest::newRow("editPZS2_8")    << "editPZS2_8"    << "8. number" << 2 << 14;
        QTest::newRow("editTCZSSMS_5") << "editTCZSSMS_5" << "5. number" << 0 << 14;
        QTest::newRow("editPOV1_9")    << "editPOV1_9"    << "9. num."   << 1 << 14;
        // From position 10 on the blank after the point goes, so "9. num." and "10.num." have the
        // same width in characters.
        QTest::newRow("editPOV2_10")   << "editPOV2_10"   << "10.num."   << 2 << 14;
        QTest::newRow("editPOV2_45")   << "editPOV2_45"   << "45.num."   << 2 << 14;
        QTest::newRow("editPOO2_1")    << "editPOO2_1"    << "1. num."   << 2 << 14;
        QTest::newRow("memoSMSZAP2")   << "memoSMSZAP2"   << ""          << 0 << 127;
        QTest::newRow("spinINTERVAL")  << "spinINTERVAL"  << ""          << 0 << 3;
        // The limit of a spin field is the number of digits in its maximum: 23 gives 2, while 180
        // gives 3 and 9 gives 1.
        QTest::newRow("spinCas")       << "spinCas"       << ""          << 0 << 2;
        QTest::newRow("spinKREDIT")    << "spinKREDIT"    << ""          << 0 << 1;
        QTest::newRow("MemoDTMFVYP1")  << "MemoDTMFVYP1"  << ""          << 0 << 14;
        // clang-format on
    }
    void labelsTagsAndLimits() {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(int, tag);
        QFETCH(int, limit);
        const SettingInfo& s = Settings::info(Settings::require(name.toStdString()));
        QCOMPARE(QString::fromStdString(s.label), label);
        QCOMPARE(s.tag, tag);
        QCOMPARE(s.maxLength, limit);
    }

    // Asks through tooltip(), where an entry deep in a list, such as number 30 of POV2, answers
    // with wording that speaks of its list as a whole.
    void tooltipsInheritWhereNoHintOfTheirOwn() {
        auto tip = [](const char* n) {
            return QString::fromStdString(Settings::info(Settings::require(n)).tooltip());
        };
        QCOMPARE(tip("editPOV2_30"), "Phone numbers which will control the 2nd output relay by ringing");
        QCOMPARE(tip("editPOO1_4"), "Phone numbers which will control the 1st output relay by SMS");
        QCOMPARE(tip("editTCZSSMS_2"),
                 "Phone number to which will be sent SMS with the status of GSM dialer");
        QCOMPARE(tip("spinCas"), "Time of automatic message sending about the GSM dialer status");
        QCOMPARE(tip("editTCV2_1"), "Phone number to which SMS will be sent when changing status 2nd input");
        QCOMPARE(tip("rbVST1_2"), "Input will be activated by disconnect from 0V (GND).");
    }

    void startUpState() {
        Settings s;
        for (ListId list : allLists) {
            // For an empty list this means that entry 1 is open and the others closed; the two
            // checks after it state the same for entries 1 and 2 directly.
            QVERIFY2(listStateError(s, list).isEmpty(), qPrintable(listStateError(s, list)));
            QVERIFY(s.isEnabled(entry(list, 1)));
            QVERIFY(!s.isEnabled(entry(list, 2)));
        }
        for (const char* spin : {"spinINTERVAL", "spinCas", "SpinCASRELE1", "SpinCASRELE2", "spinKREDIT"})
            QCOMPARE(QString::fromStdString(s.text(spin)), "0");
        QVERIFY(s.isChecked("rbVST1_1") && s.isChecked("rbVST2_1"));
        QVERIFY(!s.isChecked("rbVST1_2") && !s.isChecked("rbVST2_2"));
        // The texts start enabled and white although their first numbers are empty. Only emptying
        // a first number later turns the input texts grey, so start-up and an emptied list differ
        // in look.
        for (const char* memo : {"memoSMSV1", "memoSMSNV2", "memoSMSZAP1", "memoSMSVYP2"}) {
            const int i = Settings::require(memo);
            QVERIFY(s.text(i).empty() && s.isEnabled(i) && !s.isGrey(i));
        }
        // Building the form sets its start values without counting a change.
        QCOMPARE(s.changeEvents(), 0);
    }

    void equalTextFiresNothing() {
        Settings s;
        // Leaves entry 1 filled and entry 2 as the first empty one, so entry 5 below stands behind
        // a gap.
        s.setText("editTCV1_1", "123");
        const long events = s.changeEvents();
        s.setText("editTCV1_1", "123");
        s.setText("editTCV1_5", ""); // disabled and empty already
        QCOMPARE(s.changeEvents(), events);
        s.setText("editTCV1_5", "9"); // disabled entry: fires, and the cascade empties it again
        // One event for the 9 going in and one for the cascade emptying the entry again.
        QCOMPARE(s.changeEvents(), events + 2);
        QVERIFY(s.text("editTCV1_5").empty());
    }

    // Typing (writing) entries 1..k in order opens entry k+1 and keeps the rest closed.
    void writingInOrderOpensTheNextEntry_data() {
        QTest::addColumn<ListId>("list");
        QTest::addColumn<int>("filled");
        // Takes the first entry, one in the middle and both sides of the end: 1, 3, 7 and 8 for a
        // short list, 1, 3, 63 and 64 for a long one.
        for (ListId list : allLists)
            for (int k : {1, 3, numberList(list).length - 1, numberList(list).length})
                QTest::addRow("%s%d", numberList(list).prefix.data(), k) << list << k;
    }
    void writingInOrderOpensTheNextEntry() {
        QFETCH(ListId, list);
        QFETCH(int, filled);
        Settings s;
        fillList(s, list, filled);
        // Run through the whole list, since a write must leave no entry wrong, also far behind the
        // one written.
        QCOMPARE(listStateError(s, list), QString());
        for (int k = 1; k <= filled; ++k)
            QCOMPARE(s.text(entry(list, k)), std::to_string(100 + k));
        // A full list has no next entry to open, and one filled up to its last but one has no
        // closed entry left, so both checks depend on the length.
        if (filled < numberList(list).length)
            QVERIFY(s.isEnabled(entry(list, filled + 1)));
        if (filled + 2 <= numberList(list).length)
            QVERIFY(!s.isEnabled(entry(list, filled + 2)));
    }

    // Emptying entry k of a full list empties and closes everything behind it.
    void emptyingAnEntryClosesTheRest_data() {
        QTest::addColumn<ListId>("list");
        QTest::addColumn<int>("emptied");
        // Half the length is entry 4 of a short list and entry 32 of a long one.
        for (ListId list : allLists)
            for (int k : {1, 2, numberList(list).length / 2, numberList(list).length})
                QTest::addRow("%s%d", numberList(list).prefix.data(), k) << list << k;
    }
    void emptyingAnEntryClosesTheRest() {
        QFETCH(ListId, list);
        QFETCH(int, emptied);
        Settings s;
        const int length = numberList(list).length;
        fillList(s, list, length);
        s.setText(entry(list, emptied), "");
        QCOMPARE(listStateError(s, list), QString());
        // Entries in front of the emptied one keep their numbers; the cascade only runs towards
        // the end of the list.
        for (int k = 1; k < emptied; ++k)
            QCOMPARE(s.text(entry(list, k)), std::to_string(100 + k));
        for (int k = emptied; k <= length; ++k)
            QVERIFY(s.text(entry(list, k)).empty());
        // The emptied entry is now the first empty one and so stays open for typing, while those
        // behind it close.
        QVERIFY(s.isEnabled(entry(list, emptied)));
    }

    void aBlankCountsAsANumber() {
        Settings s;
        // Only an empty text counts as no number. A blank is not a character of a phone number,
        // but setText takes it and the cascade treats the entry as filled.
        s.setText("editTCZSSMS_1", " ");
        QVERIFY(s.isEnabled(Settings::require("editTCZSSMS_2")));
        QVERIFY(!s.isGrey(Settings::require("editTCZSSMS_2")));
    }

    void aWriteBehindAGapIsEmptiedAgain_data() {
        QTest::addColumn<ListId>("list");
        for (ListId list : allLists)
            QTest::newRow(numberList(list).prefix.data()) << list;
    }
    void aWriteBehindAGapIsEmptiedAgain() {
        QFETCH(ListId, list);
        Settings s;
        s.setText(entry(list, 1), "1");
        // The write itself is accepted; the handler it fires then finds entry 2 empty and empties
        // entry 3 again.
        s.setText(entry(list, 3), "333"); // entry 2 is empty
        QVERIFY(s.text(entry(list, 3)).empty());
        QVERIFY(!s.isEnabled(entry(list, 3)));
        // Ascending writes across a gap keep only what stands before it.
        s.setText(entry(list, 2), "");
        // This is what happens when a list with a gap is written in order: 1, nothing, 3, 4 leaves
        // only the 1.
        s.setText(entry(list, 3), "3");
        s.setText(entry(list, 4), "4");
        QCOMPARE(s.text(entry(list, 1)), "1");
        QVERIFY(s.text(entry(list, 3)).empty() && s.text(entry(list, 4)).empty());
        QCOMPARE(listStateError(s, list), QString());
    }

    void inputTextsFollowTheFirstSmsNumber() {
        Settings s;
        const int v2 = Settings::require("memoSMSV2"), nv2 = Settings::require("memoSMSNV2");
        // The first number goes in before the texts, so that emptying it below is the change that
        // takes them away.
        s.setText("editTCV2_1", "123");
        s.setText(v2, "alarm");
        s.setText(nv2, "calm");
        s.setText("editTCV2_1", "");
        QVERIFY(s.text(v2).empty() && s.text(nv2).empty());
        // Grey is only a look for these texts: they stay enabled and can be typed into, unlike a
        // closed list entry, which is grey and disabled.
        QVERIFY(s.isEnabled(v2) && s.isGrey(v2) && s.isEnabled(nv2) && s.isGrey(nv2));
        // A text typed while grey is kept and turns white with the first number.
        s.setText(v2, "typed while grey");
        s.setText("editTCV2_1", "5");
        QCOMPARE(s.text(v2), "typed while grey");
        QVERIFY(!s.isGrey(v2) && !s.isGrey(nv2));
        // The other input's texts are untouched.
        QVERIFY(!s.isGrey(Settings::require("memoSMSV1")));
    }

    void anyChangeWithoutAFirstNumberEmptiesTheTexts() {
        Settings s;
        // Accepted with no first number, because only a change in the list empties the texts, not
        // a write to the text itself.
        s.setText("memoSMSV1", "set before");
        s.setText("editTCV1_2", "9"); // entry 1 empty: fires, is emptied, and the texts go with it
        QVERIFY(s.text("memoSMSV1").empty());
    }

    void relayTextsFollowTheFirstRingingNumber() {
        Settings s;
        const int zap2 = Settings::require("memoSMSZAP2"), vyp2 = Settings::require("memoSMSVYP2");
        fillList(s, ListId::POV2, 64);
        s.setText(zap2, "ON");
        s.setText(vyp2, "OFF");
        // Emptying entry 2 closes entries 3 to 64 as well, but entry 1 still holds 101, and that
        // alone decides about the texts.
        s.setText(entry(ListId::POV2, 2), ""); // not the first: texts stay
        QCOMPARE(s.text(zap2), "ON");
        s.setText(entry(ListId::POV2, 2), "2");
        // Fills the list again, which the cascade emptied from entry 2 on; the 2 just written
        // becomes 102.
        fillList(s, ListId::POV2, 64);
        s.setText(entry(ListId::POV2, 1), "");
        QVERIFY(s.text(zap2).empty() && s.text(vyp2).empty());
        // Unlike the input texts, the relay texts stay white after their first number is gone.
        QVERIFY(s.isEnabled(zap2) && !s.isGrey(zap2) && !s.isGrey(vyp2));
        for (int k = 2; k <= 64; ++k)
            QVERIFY(s.text(entry(ListId::POV2, k)).empty() && !s.isEnabled(entry(ListId::POV2, k)));
        QCOMPARE(listStateError(s, ListId::POV2), QString());
    }

    void handlersSeeTheirGroupOnly() {
        Settings s;
        fillList(s, ListId::PZS1, 8);
        fillList(s, ListId::PZS2, 8);
        // Emptying entry 1 is the widest cascade a list can have, so an overrun into the other
        // group would show in its last entry, which must still hold 108.
        s.setText(entry(ListId::PZS2, 1), "");
        QCOMPARE(s.text(entry(ListId::PZS1, 8)), "108");
        fillList(s, ListId::POO1, 8);
        fillList(s, ListId::POO2, 8);
        // The same for the SMS-control lists, this time starting inside the list.
        s.setText(entry(ListId::POO1, 3), "");
        QCOMPARE(s.text(entry(ListId::POO2, 8)), "108");
    }

    void listenerSeesEveryChange() {
        Settings s;
        std::vector<int> changed;
        s.setListener([&](int i) { changed.push_back(i); });
        s.setText("editPOO1_1", "7");
        QVERIFY(std::count(changed.begin(), changed.end(), Settings::require("editPOO1_1")) >= 1);
        // The text of entry 2 does not change here, it only opens. The listener is told of that
        // too, so a call does not by itself mean a new text.
        QVERIFY(std::count(changed.begin(), changed.end(), Settings::require("editPOO1_2")) >= 1);
    }

    void radioPairs() {
        Settings s;
        // Checking one button of a pair unchecks its partner.
        s.setChecked("rbVST1_2", true);
        QVERIFY(s.isChecked("rbVST1_2") && !s.isChecked("rbVST1_1"));
        QVERIFY(s.isChecked("rbVST2_1")); // the other input is separate
        // Unchecking does not check the partner in return, so code that reads a pair cannot count
        // on one of the two being set.
        s.setChecked("rbVST1_2", false);
        QVERIFY(!s.isChecked("rbVST1_1") && !s.isChecked("rbVST1_2")); // both may end unchecked
    }

    void numberFilterOverAllCodes() {
        for (int code = 0; code < 256; ++code) {
            const auto c = static_cast<unsigned char>(code);
            // Control codes below 32 pass, so that editing keys such as Backspace (8) keep
            // working. A refused key gives 0, which for code 0 itself looks the same as a kept
            // one.
            const bool kept = code < 32 || c == '+' || (c >= '0' && c <= '9');
            QCOMPARE(onlyNumbers(c), kept ? c : 0);
        }
    }

    void textFilterOverAllCodes() {
        for (int code = 0; code < 256; ++code) {
            const auto c = static_cast<unsigned char>(code);
            // Here Backspace is the only control code below 32 that passes; Tab (9) and Enter (13)
            // are refused. The upper end is 127 inclusive.
            const bool kept = code == 8 || (code >= 32 && code <= 127);
            QCOMPARE(onlyText(c), kept ? c : 0);
        }
        QCOMPARE(onlyText('~'), '~');
        QCOMPARE(onlyText(13), 0);
        QCOMPARE(onlyText(9), 0);
    }

    void spinFilterOverAllCodes() {
        for (int code = 0; code < 256; ++code) {
            const auto c = static_cast<unsigned char>(code);
            // Stricter than the number filter: neither a sign nor Backspace passes.
            QCOMPARE(onlyDigits(c), c >= '0' && c <= '9' ? c : 0);
        }
    }

    // What a stored text of each class holds: what its typing lets through but the editing keys,
    // and in an SMS text the line breaks a file brings.
    void characterClasses_data() {
        QTest::addColumn<int>("chars");
        QTest::addColumn<QByteArray>("held"); // every byte the class holds, in order
        // Line feed (10) stands before carriage return (13) because the test collects the bytes in
        // ascending order and compares them as one string.
        QByteArray sms = "\n\r";
        for (int c = 32; c <= 127; ++c)
            sms += char(c);
        QTest::newRow("phone number") << int(CharClass::PhoneNumber) << QByteArray("+0123456789");
        QTest::newRow("SMS text") << int(CharClass::SmsText) << sms;
        QTest::newRow("digits") << int(CharClass::Digits) << QByteArray("0123456789");
        QTest::newRow("none") << int(CharClass::None) << QByteArray();
    }
    void characterClasses() {
        QFETCH(int, chars);
        QFETCH(QByteArray, held);
        const auto cls = CharClass(chars);
        // Asks for all 256 byte values, so a byte held by mistake shows as well as one missing.
        QByteArray got;
        for (int code = 0; code < 256; ++code)
            if (classHolds(cls, static_cast<unsigned char>(code)))
                got += char(code);
        QCOMPARE(got, held);
        for (int code = 0; code < 256; ++code) {
            // Puts the byte between two digits, so a foreign one is found at position 1. The
            // string is built with a length, which keeps a zero byte in it.
            const std::string text = "0" + std::string(1, char(code)) + "1";
            const bool holds = classHolds(cls, static_cast<unsigned char>(code)) && classHolds(cls, '0');
            // For the class None even the leading 0 is foreign, so the answer is position 0
            // whatever the byte is; with nothing foreign it is npos.
            QCOMPARE(firstForeignByte(cls, text), holds ? std::string::npos : (classHolds(cls, '0') ? 1 : 0));
        }
        // None is the one class without a key filter, so a caller must test for null before using
        // it.
        QCOMPARE(keyFilter(cls) == nullptr, cls == CharClass::None);
    }

    void clearOnAClearFormFiresNothing() {
        Settings s;
        int notifications = 0;
        s.setListener([&](int) { ++notifications; });
        // What Clear writes equals what is there already, so neither the count moves nor the
        // listener is called.
        clearSettings(s);
        QCOMPARE(s.changeEvents(), 0);
        QCOMPARE(notifications, 0);
    }

    void clearReturnsEverySettingToStartUp() {
        Settings s;
        for (ListId list : allLists)
            fillList(s, list, numberList(list).length);
        for (int i = 0; i < Settings::count(); ++i) {
            const SettingInfo& info = Settings::info(i);
            // The x makes each text differ from empty. setText applies no character class, so a
            // code entry takes letters too.
            if (info.kind == SettingKind::TextEntry || info.kind == SettingKind::CodeEntry)
                s.setText(i, "x" + info.name);
        }
        // Spin fields may hold an empty text, a word or a number over their maximum; Clear has to
        // bring each of these back to 0.
        s.setText("spinINTERVAL", "");
        s.setText("spinCas", "word");
        s.setText("SpinCASRELE1", "999");
        s.setChecked("rbVST1_2", true);
        s.setChecked("rbVST2_2", false);
        s.setChecked("rbVST2_1", false); // both of input 2 unchecked, as a file can leave them
        const long before = s.changeEvents();
        clearSettings(s);
        const Settings fresh;
        // The look is left out of this comparison on purpose, as it may differ from start-up; it
        // is checked further down.
        for (int i = 0; i < Settings::count(); ++i) {
            QCOMPARE(s.text(i), fresh.text(i));
            QCOMPARE(s.isChecked(i), fresh.isChecked(i));
            QCOMPARE(s.isEnabled(i), fresh.isEnabled(i));
        }
        // Emptying entry 1 of each full list empties the rest at once: one event per list entry.
        long entries = 0;
        for (const NumberListInfo& list : numberLists())
            entries += list.length;
        // The texts, codes, spin fields and buttons change as well, yet the difference equals the
        // list entries alone. changeEvents therefore measures the list handlers and not the whole
        // of what Clear does.
        QCOMPARE(s.changeEvents() - before, entries);
        // Only the look differs from start-up: the input texts whose first number Clear emptied stay grey.
        QVERIFY(s.isGrey(Settings::require("memoSMSV1")) && s.isGrey(Settings::require("memoSMSNV2")));
        // The relay texts are never greyed by their lists, so they look as at start-up.
        QVERIFY(!s.isGrey(Settings::require("memoSMSZAP1")));
        for (ListId list : allLists)
            QCOMPARE(listStateError(s, list), QString());
    }

    // Every list of every handler, one entry emptied behind and in front of written entries, with
    // every other list full and every text set: only the emptied entry's list changes, from that
    // entry on, and the dependent texts follow entry 1 of the list, never the entry that changed.
    void handlerReach_data() {
        QTest::addColumn<ListId>("list");
        QTest::addColumn<int>("emptied");
        for (ListId list : allLists) {
            const int length = numberList(list).length;
            const QString name =
                QString::fromUtf8(numberList(list).prefix.data(), int(numberList(list).prefix.size()));
            for (int k : {1, 2, length / 2, length})
                QTest::newRow(qPrintable(name + QString::number(k))) << list << k;
        }
    }
    void handlerReach() {
        QFETCH(ListId, list);
        QFETCH(int, emptied);
        Settings s;
        fullForm(s);
        // A copy of the whole form, taken just before the one change, to compare the rest against.
        const Settings before = s;
        s.setText(entry(list, emptied), "");
        const QStringList dependent = dependentTexts(list);
        const bool tcv = list == ListId::TCV1 || list == ListId::TCV2;
        for (int i = 0; i < Settings::count(); ++i) {
            const SettingInfo& info = Settings::info(i);
            const QString name = QString::fromStdString(info.name);
            const ControlState& c = s.state(i);
            // For entry 32 of POV1 this branch covers entries 32 to 64: all must be empty, 32
            // still open and 33 to 64 closed.
            if (info.kind == SettingKind::NumberEntry && info.list == list && info.item >= emptied) {
                QVERIFY2(c.text.empty(), qPrintable(name));
                const bool open = info.item == emptied;
                QVERIFY2(c.enabled == open && c.grey == !open, qPrintable(name));
            } else if (dependent.contains(name) && emptied == 1) {
                QVERIFY2(c.text.empty(), qPrintable(name));
                QVERIFY2(c.enabled, qPrintable(name));
                QVERIFY2(c.grey == tcv, qPrintable(name)); // ringing lists never grey their texts
            } else {
                // The settings of the other lists, the entries in front of the emptied one, the
                // spin fields and the buttons all end up here.
                QVERIFY2(changedFrom(s, before, i).isEmpty(), qPrintable(changedFrom(s, before, i)));
            }
        }
        QCOMPARE(listStateError(s, list), QString());
    }

    // Any change of a list with dependent texts while its entry 1 is empty empties those texts,
    // also when they were written just before; the other group's texts stay.
    void changeWithoutFirstEntryEmptiesTheTexts_data() {
        QTest::addColumn<ListId>("list");
        QTest::addColumn<ListId>("other");
        QTest::newRow("editTCV1_") << ListId::TCV1 << ListId::TCV2;
        QTest::newRow("editTCV2_") << ListId::TCV2 << ListId::TCV1;
        QTest::newRow("editPOV1_") << ListId::POV1 << ListId::POV2;
        QTest::newRow("editPOV2_") << ListId::POV2 << ListId::POV1;
    }
    void changeWithoutFirstEntryEmptiesTheTexts() {
        QFETCH(ListId, list);
        QFETCH(ListId, other);
        Settings s;
        // With the lists still empty the texts can be written and stay, so the single list write
        // below is the only thing that can empty them.
        for (const char* text : allTexts)
            s.setText(text, "kept");
        s.setText(entry(list, 3), "5"); // behind an empty entry 1: fires, is emptied again
        for (const QString& text : dependentTexts(list))
            QVERIFY2(s.text(text.toStdString()).empty(), qPrintable(text));
        // Entry 1 of the other list is empty too, so its texts would go if the handler looked
        // beyond its own group.
        for (const QString& text : dependentTexts(other))
            QVERIFY2(s.text(text.toStdString()) == "kept", qPrintable(text));
        QVERIFY(s.text(entry(list, 3)).empty());
    }

    // A text typed into a greyed SMS text is kept; the first number turns both texts of the input
    // white, and a later entry doing the same for a list whose entry 1 is filled changes nothing.
    void firstNumberTurnsTheTextsWhite_data() {
        QTest::addColumn<int>("input");
        QTest::newRow("input 1") << 1;
        QTest::newRow("input 2") << 2;
    }
    void firstNumberTurnsTheTextsWhite() {
        QFETCH(int, input);
        Settings s;
        const ListId list = input == 1 ? ListId::TCV1 : ListId::TCV2;
        const std::string v = "memoSMSV" + std::to_string(input), nv = "memoSMSNV" + std::to_string(input);
        // The texts are white at start-up; writing a first number and taking it away again is what
        // turns them grey.
        s.setText(entry(list, 1), "1");
        s.setText(entry(list, 1), "");
        QVERIFY(s.isGrey(Settings::require(v)) && s.isGrey(Settings::require(nv)));
        s.setText(v, "typed");
        s.setText(nv, "also");
        // The new first number changes only the look: what was typed while grey must still be
        // there afterwards.
        s.setText(entry(list, 1), "7");
        QCOMPARE(s.text(v), "typed");
        QCOMPARE(s.text(nv), "also");
        QVERIFY(!s.isGrey(Settings::require(v)) && !s.isGrey(Settings::require(nv)));
        QVERIFY(s.isEnabled(Settings::require(v)) && s.isEnabled(Settings::require(nv)));
    }

    // Clear from a form in which every setting differs from start-up, checked setting by setting
    // against a fresh form: once with every list full, once with every list empty and the texts
    // typed while their lists were empty (no handler runs to empty those for Clear).
    void clearFromAFormUnlikeStartUp_data() {
        QTest::addColumn<bool>("listsFull");
        QTest::newRow("lists full") << true;
        QTest::newRow("lists empty, texts typed while empty") << false;
    }
    void clearFromAFormUnlikeStartUp() {
        QFETCH(bool, listsFull);
        Settings s;
        // The input texts greyed first, so their look after Clear is known in both rows.
        s.setText("editTCV1_1", "1");
        s.setText("editTCV1_1", "");
        if (listsFull)
            for (ListId list : allLists)
                fillList(s, list, numberList(list).length);
        // Comes after the filling, and with empty lists relies on a text being kept although its
        // first number is missing.
        for (int i = 0; i < Settings::count(); ++i) {
            const SettingInfo& info = Settings::info(i);
            if (info.kind == SettingKind::TextEntry || info.kind == SettingKind::CodeEntry)
                s.setText(i, "x" + info.name);
        }
        // None of these is the start text 0, so whichever spin field gets which one, it differs
        // from a fresh form.
        const char* spinTexts[] = {"", "word", "999", "1", "-3"};
        int spins = 0;
        for (int i = 0; i < Settings::count(); ++i)
            if (Settings::info(i).kind == SettingKind::SpinField)
                s.setText(i, spinTexts[spins++ % 5]);
        s.setChecked("rbVST1_2", true);
        // rbVST2_2 was never checked, so after this line neither button of input 2 is, and Clear
        // has to set rbVST2_1 again.
        s.setChecked("rbVST2_1", false); // both of input 2 unchecked, as a file can leave them
        const Settings fresh;
        // Every setting but the number entries (full or empty by the row) and rbVST2_2 (both of
        // input 2 unchecked) differs from start-up.
        for (int i = 0; i < Settings::count(); ++i) {
            const SettingInfo& info = Settings::info(i);
            // Checks the starting form itself. A setting already at its start value would pass
            // after Clear even if Clear left it out.
            if (info.kind != SettingKind::NumberEntry && info.name != "rbVST2_2")
                QVERIFY2(s.text(i) != fresh.text(i) || s.isChecked(i) != fresh.isChecked(i),
                         info.name.c_str());
        }
        // Must be read before Clear: true with empty lists, false with full ones, where the first
        // number has turned the text white.
        const bool greyV1 = s.isGrey(Settings::require("memoSMSV1"));
        clearSettings(s);
        for (int i = 0; i < Settings::count(); ++i) {
            const std::string& name = Settings::info(i).name;
            QVERIFY2(s.text(i) == fresh.text(i), (name + ": '" + s.text(i) + "'").c_str());
            QVERIFY2(s.isChecked(i) == fresh.isChecked(i), name.c_str());
            QVERIFY2(s.isEnabled(i) == fresh.isEnabled(i), name.c_str());
            // Only the input texts whose first SMS number Clear emptied are left grey.
            bool grey = fresh.isGrey(i);
            // Grey either because Clear emptied the first number or because the text was grey
            // before and Clear did not touch its look.
            if (name == "memoSMSV1" || name == "memoSMSNV1")
                grey = greyV1 || listsFull;
            // Input 2 was not greyed beforehand, so with empty lists its texts are still white.
            if (name == "memoSMSV2" || name == "memoSMSNV2")
                grey = listsFull;
            QVERIFY2(s.isGrey(i) == grey, name.c_str());
        }
    }

    // Clear writes in its fixed order: the SMS-number lists, the SMS-control lists, the texts and
    // codes, the status list, the ringing lists, the voice-call lists, the spin fields, the inputs.
    void clearWritesInItsOrder() {
        Settings s;
        // Each setting has to differ from its start value, or Clear would change nothing there and
        // the setting would be missing from the recorded order.
        fullForm(s);
        for (const char* code : {"MemoDTMFZAP1", "MemoDTMFZAP2", "MemoDTMFVYP1", "MemoDTMFVYP2"})
            s.setText(code, "12");
        for (const char* spin : {"spinINTERVAL", "spinCas", "SpinCASRELE1", "SpinCASRELE2", "spinKREDIT"})
            s.setText(spin, "5");
        // Checks the second button of both inputs, so that all four buttons change when Clear goes
        // back to the first ones.
        s.setChecked("rbVST1_2", true);
        s.setChecked("rbVST2_2", true);
        std::vector<ControlState> seen;
        for (int i = 0; i < Settings::count(); ++i)
            seen.push_back(s.state(i));
        QStringList order; // each setting's text or check change, in the order it happened
        s.setListener([&](int i) {
            ControlState& last = seen[std::size_t(i)];
            // The listener also hears of mere changes in look, such as an entry closing. Comparing
            // with the last known state keeps those out of the order.
            if (last.text != s.text(i) || last.checked != s.isChecked(i))
                order << QString::fromStdString(Settings::info(i).name);
            // Updated on each call, so one change of text is recorded once, however many calls
            // follow it.
            last = s.state(i);
        });
        clearSettings(s);
        QStringList expected;
        auto list = [&](const char* prefix, int length) {
            for (int k = 1; k <= length; ++k)
                expected << QString::fromLatin1(prefix) + QString::number(k);
        };
        // Clear empties entry 1 and the cascade empties 2 to 8 in ascending order; the two texts
        // of the input come after the whole list.
        list("editTCV1_", 8);
        expected << "memoSMSV1"
                 << "memoSMSNV1";
        list("editTCV2_", 8);
        expected << "memoSMSV2"
                 << "memoSMSNV2";
        list("editPOO1_", 8);
        list("editPOO2_", 8);
        expected << "memoSMSZAP1"
                 << "memoSMSZAP2"
                 << "memoSMSVYP1"
                 << "memoSMSVYP2"
                 << "MemoDTMFZAP1"
                 << "MemoDTMFZAP2"
                 << "MemoDTMFVYP1"
                 << "MemoDTMFVYP2";
        list("editTCZSSMS_", 8);
        // Emptying these lists would empty the relay texts too, but those are empty by now and so
        // do not appear a second time.
        list("editPOV1_", 64);
        list("editPOV2_", 64);
        list("editPZS1_", 8);
        list("editPZS2_", 8);
        expected << "spinINTERVAL"
                 << "spinCas"
                 << "SpinCASRELE1"
                 << "SpinCASRELE2"
                 << "spinKREDIT";
        // rbVST1_1 is reported before rbVST1_2: the first button is checked, then its partner
        // loses its check.
        expected << "rbVST1_1"
                 << "rbVST1_2"
                 << "rbVST2_1"
                 << "rbVST2_2";
        // Compares the full sequence, so a setting changed twice or not at all fails as surely as
        // one out of place.
        QCOMPARE(order, expected);
    }

    // The typing and paste limit and the characters of every kind of setting.
    void everySettingsLimit() {
        for (int i = 0; i < Settings::count(); ++i) {
            const SettingInfo& info = Settings::info(i);
            const QByteArray name = QByteArray::fromStdString(info.name);
            switch (info.kind) {
            case SettingKind::NumberEntry:
            case SettingKind::CodeEntry:
                // Numbers and codes share one limit and one class; what sets them apart is that
                // only the numbers belong to lists.
                QVERIFY2(info.maxLength == 14 && info.chars == CharClass::PhoneNumber, name);
                break;
            case SettingKind::TextEntry:
                QVERIFY2(info.maxLength == 127 && info.chars == CharClass::SmsText, name);
                break;
            case SettingKind::RadioButton:
                // A button has no text to type, hence limit 0 and no characters.
                QVERIFY2(info.maxLength == 0 && info.chars == CharClass::None, name);
                break;
            case SettingKind::SpinField:
                // As many digits as its maximum has; "0" at start-up.
                QVERIFY2(info.maxLength == int(std::to_string(info.spinMax).size()), name);
                // The limit checked above follows from the maximum, as 255 has three digits, so
                // changing a maximum from 99 to 100 has to change the limit as well.
                QVERIFY2(info.chars == CharClass::Digits && info.spinKind != SpinKind::None, name);
                QVERIFY2(info.initialText == "0", name);
                break;
            }
            // The other kinds must leave the spin values at None and 0.
            if (info.kind != SettingKind::SpinField)
                QVERIFY2(info.spinKind == SpinKind::None && info.spinMax == 0, name);
        }
    }

    // The five spin fields written out: typing limit, range, how the byte is coded, where it goes.
    void spinFields_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("packed");
        // The five fields take parameter bytes 2 to 6, one each; two fields with the same number
        // would write to one place.
        QTest::addColumn<int>("parameterByte");
        QTest::addColumn<bool>("visible");
        QTest::newRow("spinINTERVAL") << "spinINTERVAL" << 3 << 180 << false << 2 << true;
        // The only field of the five that is coded as PackedDecimal.
        QTest::newRow("spinCas") << "spinCas" << 2 << 23 << true << 3 << true;
        QTest::newRow("SpinCASRELE1") << "SpinCASRELE1" << 3 << 255 << false << 4 << true;
        QTest::newRow("SpinCASRELE2") << "SpinCASRELE2" << 3 << 255 << false << 5 << true;
        // The one spin field that is not visible; it still has a range and a parameter byte like
        // the others.
        QTest::newRow("spinKREDIT") << "spinKREDIT" << 1 << 9 << false << 6 << false;
    }
    void spinFields() {
        QFETCH(QString, name);
        QFETCH(int, limit);
        QFETCH(int, top);
        QFETCH(bool, packed);
        QFETCH(int, parameterByte);
        QFETCH(bool, visible);
        const SettingInfo& info = Settings::info(Settings::require(name.toStdString()));
        QCOMPARE(info.kind, SettingKind::SpinField);
        QCOMPARE(info.maxLength, limit);
        QCOMPARE(info.spinMax, top);
        QCOMPARE(info.spinKind, packed ? SpinKind::PackedDecimal : SpinKind::Byte);
        QCOMPARE(info.parameterByte, parameterByte);
        QCOMPARE(info.visible, visible);
    }

    void spinHelpers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("clamped");
        QTest::addColumn<QString>("up");
        QTest::addColumn<QString>("down");
        // A value over the maximum comes back to it in either direction: 999 - 1 is 998, which is
        // still above 255.
        QTest::newRow("999 of 255") << "999" << 255 << "255"
                                    << "255"
                                    << "255";
        QTest::newRow("0") << "0" << 255 << "0"
                           << "1"
                           << "0";
        QTest::newRow("max") << "23" << 23 << "23"
                             << "23"
                             << "22";
        // Stepping down from 181 gives 180, the maximum itself and not one less.
        QTest::newRow("one above max") << "181" << 180 << "180"
                                       << "180"
                                       << "180";
        // Clamping leaves a text without a number as it is, so a half-typed field is not filled
        // in. Stepping takes it as 0: up gives 1, down stops at 0.
        QTest::newRow("empty") << "" << 180 << ""
                               << "1"
                               << "0";
        QTest::newRow("word") << "abc" << 9 << "abc"
                              << "1"
                              << "0";
        QTest::newRow("in range") << "7" << 9 << "7"
                                  << "8"
                                  << "6";
    }
    void spinHelpers() {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(QString, clamped);
        QFETCH(QString, up);
        QFETCH(QString, down);
        // Clamping works on the text alone and stepping includes the clamp, so a caller need not
        // clamp first.
        QCOMPARE(QString::fromStdString(clampSpinText(text.toStdString(), max)), clamped);
        QCOMPARE(QString::fromStdString(stepSpinText(text.toStdString(), +1, max)), up);
        QCOMPARE(QString::fromStdString(stepSpinText(text.toStdString(), -1, max)), down);
    }

    void wholeNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qlonglong>("value");
        // Kept apart from valid so that a number too large to hold can be told from something that
        // is no number.
        QTest::addColumn<bool>("written"); // written as a whole number, however large
        QTest::newRow("0") << "0" << true << 0LL << true;
        QTest::newRow("300") << "300" << true << 300LL << true;
        QTest::newRow("-5") << "-5" << true << -5LL << true;
        // One leading sign is allowed, plus or minus; a sign alone or two signs are not a number.
        QTest::newRow("+7") << "+7" << true << 7LL << true;
        QTest::newRow("empty") << "" << false << 0LL << false;
        QTest::newRow("sign only") << "-" << false << 0LL << false;
        QTest::newRow("two signs") << "+-1" << false << 0LL << false;
        QTest::newRow("word") << "ten" << false << 0LL << false;
        QTest::newRow("digits then a word") << "12x" << false << 0LL << false;
        QTest::newRow("1.5") << "1.5" << false << 0LL << false;
        // Blanks are not skipped, unlike with strtoll, so a text must be trimmed by the caller if
        // blanks are to be let through.
        QTest::newRow("a blank before") << " 5" << false << 0LL << false;
        // Digits throughout, so it is written as a whole number, but it is beyond the range of
        // long long and parsing fails instead of wrapping or cutting it down.
        QTest::newRow("huge") << "99999999999999999999999" << false << 0LL << true;
        QTest::newRow("huge below zero") << "-99999999999999999999999" << false << 0LL << true;
    }
    void wholeNumbers() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qlonglong, value);
        QFETCH(bool, written);
        QCOMPARE(isWholeNumberText(text.toStdString()), written);
        long long v = 0;
        QCOMPARE(parseWholeNumber(text.toStdString(), v), valid);
        // After a failed parse v is not looked at, so a caller should not rely on what it holds
        // then.
        if (valid)
            QCOMPARE(v, value);
    }
};

// Runs without an application object, as nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestSettings)
#include "tst_settings.moc"
