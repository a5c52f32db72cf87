// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/SettingsInventory.h"

#include <algorithm>
#include <unordered_map>

namespace tarnel {

namespace {

// Builds the table of the main window's settings once, on first use, and answers lookups into it.
// buildInventory appends one row per control, taking a number entry's name, tag and file section
// from numberLists. settingsInventory keeps the result in a function-local static, and index
// derives from it tables by folded name, by list item and by radio pair, which hold row positions.
// findSetting, numberEntryIndex and radioPartner read those tables and give -1 where nothing
// matches. Row order therefore matters: positions, and the order of keys within a file section,
// follow it.
const char* ordinal(int n) {
    return n == 1 ? "1st" : "2nd";
}

std::string numberLabel(int k) {
    return std::to_string(k) + ". number";
}

// Ringing and SMS-control lists use the short form, with no blank from ten on: "9. num.", "10.num.".
std::string shortNumberLabel(int k) {
    return std::to_string(k) + (k < 10 ? ". num." : ".num.");
}

// Divides for both the row and the column of a ringing entry, so the two stay in step. With 21 or
// fewer rows the 64 entries would need a fourth column.
constexpr int RingingColumnRows = 22;

Place inputPlace(int n) {
    return n == 1 ? Place::Input1 : Place::Input2;
}

// The order of the appends becomes the index of each row. This runs while settingsInventory's
// static is being initialised, so it must not call settingsInventory or anything that reads it,
// such as index.
std::vector<SettingInfo> buildInventory() {
    std::vector<SettingInfo> all;
    // The rows come to 205: 40 for the inputs, 11 for the status, 10 for the output texts and 144
    // controlling numbers. Below 256 nothing reallocates, which would invalidate the references
    // the helpers return.
    all.reserve(256); // room for every row

    // Fills a number entry from its list's row and returns a reference into the vector, so that a
    // caller can adjust the placement after the append.
    auto addNumber = [&](ListId list, int k, Place place, std::string hint, std::string inherited,
                         std::string label, std::string accessible) -> SettingInfo& {
        const NumberListInfo& info = numberList(list);
        SettingInfo s;
        // List TCV1 with k = 3 gives "editTCV1_3", which is both the control's name and its key in
        // the file.
        s.name = std::string(info.prefix) + std::to_string(k);
        s.kind = SettingKind::NumberEntry;
        s.place = place;
        // Equals NumberAreaCapacity: a length of 15 in the dialer's block means an empty entry, so
        // 14 is the longest number that can be stored.
        s.maxLength = 14;
        s.chars = CharClass::PhoneNumber;
        s.tag = info.tag;
        s.list = list;
        s.item = k;
        s.hint = std::move(hint);
        s.inheritedHint = std::move(inherited);
        s.label = std::move(label);
        s.accessibleName = std::move(accessible);
        // Copied from the member because the parameter has already been moved from.
        s.caption = s.label;
        // Default placement, one entry per row from row 0; the voice-call and ringing entries
        // overwrite it.
        s.gridRow = k - 1;
        s.fileSection = info.fileSection;
        all.push_back(std::move(s));
        return all.back();
    };
    // Serves texts, codes and radio buttons. The section is kept as a view, so it has to outlive
    // the inventory, as the string literals passed here do.
    auto addControl = [&](std::string name, SettingKind kind, Place place, int maxLength, std::string hint,
                          std::string accessible, std::string_view section) -> SettingInfo& {
        SettingInfo s;
        s.name = std::move(name);
        s.kind = kind;
        s.place = place;
        s.maxLength = maxLength;
        // A spin field created here would end up with CharClass::None; addSpin sets Digits for
        // those.
        s.chars = kind == SettingKind::TextEntry   ? CharClass::SmsText
                  : kind == SettingKind::CodeEntry ? CharClass::PhoneNumber
                                                   : CharClass::None;
        s.hint = std::move(hint);
        s.accessibleName = std::move(accessible);
        s.fileSection = section;
        // DTMF codes live in the file only. Radio buttons start as true here, and the "Normal
        // open" one is switched to false below.
        s.inDialerMemory = kind != SettingKind::CodeEntry;
        all.push_back(std::move(s));
        return all.back();
    };

    // Inputs: SMS numbers, the two SMS texts, voice-call numbers, input type.
    for (int n = 1; n <= 2; ++n) {
        const std::string in = std::string(ordinal(n)) + " input";
        const ListId tcv = n == 1 ? ListId::TCV1 : ListId::TCV2;
        const ListId pzs = n == 1 ? ListId::PZS1 : ListId::PZS2;
        // These take rows 0 to 7 of the input's page; the two SMS texts follow in rows 8 and 9.
        for (int k = 1; k <= 8; ++k)
            addNumber(tcv, k, inputPlace(n),
                      "Phone number to which SMS will be sent when changing status " + in, "", numberLabel(k),
                      in + ", SMS number " + std::to_string(k));
        SettingInfo& activated =
            addControl("memoSMSV" + std::to_string(n), SettingKind::TextEntry, inputPlace(n), 127,
                       "Text message sended when " + in + " will be activated",
                       in + ", SMS text when activated", "SMSV");
        // Ties the text to the SMS numbers of the same input, not to its voice-call numbers.
        activated.recipients = tcv;
        activated.gridRow = 8;
        activated.caption = "Text SMS\nwhen input\nactivated";
        activated.textLines = 3;
        SettingInfo& deactivated =
            addControl("memoSMSNV" + std::to_string(n), SettingKind::TextEntry, inputPlace(n), 127,
                       "Text message sended when " + in + " will be deactivated",
                       in + ", SMS text when deactivated", "SMSNV");
        deactivated.recipients = tcv;
        deactivated.gridRow = 9;
        deactivated.caption = "Text SMS\nwhen input\ndeactivated";
        deactivated.textLines = 3;
        for (int k = 1; k <= 8; ++k) {
            SettingInfo& voice = addNumber(
                pzs, k, inputPlace(n),
                "Phone numbers used for playing the voice messages when " + in + " will be activated", "",
                numberLabel(k), in + ", voice call number " + std::to_string(k));
            // Overrides the k - 1 set by addNumber: entries 1 to 8 land in rows 11 to 18, below
            // the SMS texts.
            voice.gridRow = 10 + k; // row 10 holds the heading
            if (k == 1)
                voice.heading = "Ph. num. for voice messages";
        }
        // The names must end in _1 and _2, because index finds the partner by swapping that last
        // digit.
        SettingInfo& open = addControl("rbVST" + std::to_string(n) + "_1", SettingKind::RadioButton,
                                       inputPlace(n), 0, "Input will be activated by connect to 0V (GND).",
                                       in + ", input type Normal open", "AKT-DEAKT");
        open.initiallyChecked = true;
        // Has no bit of its own: the dialer holds this state as the partner's bit being clear, so
        // only "Normal close" gets a parameter byte and bit.
        open.inDialerMemory = false;
        open.label = "Normal open";
        open.gridRow = 20; // row 19 holds the heading; the pair shares one cell across the page
        open.gridColumn = 0;
        open.columnSpan = 2;
        open.heading = "Input type";
        SettingInfo& close =
            addControl("rbVST" + std::to_string(n) + "_2", SettingKind::RadioButton, inputPlace(n), 0,
                       "Input will be activated by disconnect from 0V (GND).",
                       in + ", input type Normal close", "AKT-DEAKT");
        close.label = "Normal close";
        close.parameterByte = 1; // the input types: bit 0 input 1, bit 1 input 2
        // Input 1 uses bit 0 and input 2 bit 1, so with both set to "Normal close" these two bits
        // make 3.
        close.parameterBit = n - 1;
        close.gridRow = 20;
        close.gridColumn = 0;
        close.columnSpan = 2;
    }

    // Status SMS group.
    const std::string statusGroupHint =
        "Phone number to which will be sent SMS with the status of GSM dialer";
    // The own hint stays empty, so tooltip() falls back to the group's hint.
    for (int k = 1; k <= 8; ++k)
        addNumber(ListId::TCZSSMS, k, Place::Status, "", statusGroupHint, numberLabel(k),
                  "Status SMS number " + std::to_string(k));
    // A spin field's row: its start-up value is "0" and it takes digits.
    auto addSpin = [&](SettingInfo s) {
        // Set after the caller's initializer, so the rows below need not name kind or chars, and a
        // value given there would be replaced.
        s.kind = SettingKind::SpinField;
        s.chars = CharClass::Digits;
        // A row may name its own start-up text; the spin rows here leave it empty and get "0".
        if (s.initialText.empty())
            s.initialText = "0";
        all.push_back(std::move(s));
    };
    // Designated initializers must follow the declaration order of SettingInfo. Members left out
    // keep their defaults, such as gridColumn 1 and no list. Row 8 comes right below the eight
    // status numbers.
    addSpin({.name = "spinINTERVAL",
             .place = Place::Status,
             .maxLength = 3,
             .spinKind = SpinKind::Byte,
             .spinMax = 180,
             .hint = "Interval of automatic sending messages about GSM dialer status in days",
             .inheritedHint = statusGroupHint,
             .accessibleName = "Status SMS interval in days",
             .fileSection = "INTERVAL",
             .parameterByte = 2,
             .gridRow = 8,
             .caption = "Send every",
             .unit = "(days)"});
    // Packed decimal stores hour 23 as 0x23, not as 0x17, so this byte cannot be handled like the
    // plain Byte fields around it.
    addSpin({.name = "spinCas",
             .place = Place::Status,
             .maxLength = 2,
             .spinKind = SpinKind::PackedDecimal,
             .spinMax = 23,
             .hint = "Time of automatic message sending about the GSM dialer status",
             .inheritedHint = statusGroupHint,
             .accessibleName = "Status SMS hour",
             .fileSection = "CAS",
             .parameterByte = 3,
             .gridRow = 9,
             .caption = "Time",
             .unit = "(hour)"});
    // Hidden, yet a full row: it is indexed, has a file section and owns parameter byte 6 like a
    // visible setting.
    addSpin({.name = "spinKREDIT",
             .place = Place::Status,
             .maxLength = 1,
             .spinKind = SpinKind::Byte,
             .spinMax = 9,
             .visible = false,
             .hint = "Automatické upozornenie na nedostatočný kredit ( 0 znamená, že SMS nebudú zasielané)",
             .inheritedHint = statusGroupHint,
             .accessibleName = "Low-credit warning threshold",
             .fileSection = "KREDIT",
             .parameterByte = 6,
             .gridRow = 11, // row 10 holds the heading
             .caption = "kredit nižší ako",
             .unit = "(€)",
             .heading = "Upozornenie na"});

    // Output texts, relay times and the hidden DTMF codes. Hints are UTF-8 (they are shown, never stored).
    const char* dtmfHints[2][2] = {
        {"DTMF code which will switch on the 1st output relay",
         "DTMF code which will switch off the 1st output relay"},
        {"DTMF kód, ktorým sa bude zapínať 2.výstup", "DTMF kód, ktorým sa bude vypínať 2.výstup"}};
    // Both outputs use the same grid rows, 0 to 3, because each has its own place.
    for (int m = 1; m <= 2; ++m) {
        const std::string out = std::string(ordinal(m)) + " output";
        const Place place = m == 1 ? Place::OutputTexts1 : Place::OutputTexts2;
        SettingInfo& on = addControl("memoSMSZAP" + std::to_string(m), SettingKind::TextEntry, place, 127,
                                     "Text SMS which will switch on the " + out + " relay",
                                     out + ", switch-on SMS text", "SMSZAP");
        on.gridRow = 0;
        on.caption = "Text SMS\n- switch on";
        on.textLines = 5;
        SettingInfo& off = addControl("memoSMSVYP" + std::to_string(m), SettingKind::TextEntry, place, 127,
                                      "Text SMS which will switch off the " + out + " relay",
                                      out + ", switch-off SMS text", "SMSVYP");
        off.gridRow = 1;
        off.caption = "Text SMS\n- switch off";
        off.textLines = 5;
        // 3 + m gives bytes 4 and 5, between the hour in byte 3 and the credit limit in byte 6.
        // The maximum of 255 is the most one byte can hold.
        addSpin({.name = "SpinCASRELE" + std::to_string(m),
                 .place = place,
                 .maxLength = 3,
                 .spinKind = SpinKind::Byte,
                 .spinMax = 255,
                 .hint = "Output set time in seconds, max. 255 (0=bistable mode)",
                 .accessibleName = out + ", set time in seconds",
                 .fileSection = m == 1 ? "CASRELE1" : "CASRELE2",
                 .parameterByte = 3 + m,
                 .gridRow = 2,
                 .gridColumn = 0,
                 .columnSpan = 2,
                 .caption = "Output set time (sec.)",
                 .captionInline = true});
        // The first hint index picks the output and the second picks on or off. No parameter byte
        // is given, since codes are not kept in the dialer's memory.
        SettingInfo& codeOn = addControl("MemoDTMFZAP" + std::to_string(m), SettingKind::CodeEntry, place, 14,
                                         dtmfHints[m - 1][0], out + ", DTMF switch-on code", "DTMFZAP");
        codeOn.visible = false;
        codeOn.gridRow = 3;
        codeOn.gridColumn = 0;
        SettingInfo& codeOff = addControl("MemoDTMFVYP" + std::to_string(m), SettingKind::CodeEntry, place,
                                          14, dtmfHints[m - 1][1], out + ", DTMF switch-off code", "DTMFVYP");
        codeOff.visible = false;
        // Same cell as the switch-on code, so the two would stand side by side if shown.
        codeOff.gridRow = 3;
        codeOff.gridColumn = 0;
    }

    // Controlling numbers: ringing lists and SMS-control lists.
    for (int m = 1; m <= 2; ++m) {
        const std::string out = std::string(ordinal(m)) + " output";
        const std::string tabHint = "Phone numbers which will control the " + out + " relay by ringing";
        for (int k = 1; k <= 64; ++k) {
            // Three columns of 22 entries, each entry with its caption to the left: 1-22, 23-44, 45-64.
            SettingInfo& s =
                addNumber(m == 1 ? ListId::POV1 : ListId::POV2, k, m == 1 ? Place::Ringing1 : Place::Ringing2,
                          "", tabHint, shortNumberLabel(k), out + ", ringing number " + std::to_string(k));
            // Entry 23 gives row 22 % 22 = 0 and column 2 * 1 + 1 = 3; entry 64 gives row 19 and
            // column 5. The captions take the even columns 0, 2 and 4.
            s.gridRow = (k - 1) % RingingColumnRows;
            s.gridColumn = 2 * ((k - 1) / RingingColumnRows) + 1;
        }
    }
    for (int m = 1; m <= 2; ++m) {
        const std::string out = std::string(ordinal(m)) + " output";
        // Only the first output's SMS tab carries a hint of its own.
        const std::string tabHint =
            m == 1 ? "Phone numbers which will control the 1st output relay by SMS" : "";
        // Placement stays as addNumber set it, rows 0 to 7. For the second output both hints are
        // empty, so tooltip() returns an empty text.
        for (int k = 1; k <= 8; ++k)
            addNumber(m == 1 ? ListId::POO1 : ListId::POO2, k,
                      m == 1 ? Place::SmsControl1 : Place::SmsControl2, "", tabHint, shortNumberLabel(k),
                      out + ", SMS control number " + std::to_string(k));
    }
    return all;
}

// Changes A to Z only and ignores the locale, so bytes of UTF-8 characters pass through untouched.
char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string folded(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = foldAscii(c);
    return out;
}

// Holds positions in the inventory rather than pointers or copies; -1 marks a gap or a missing
// partner.
struct Index {
    std::unordered_map<std::string, int> byFoldedName;
    // Subscripted by the ListId value itself, hence one slot more than there are lists. Slot 0,
    // for ListId::None, stays empty.
    std::array<std::vector<int>, NumberListCount + 1> entries;
    // Parallel to the inventory: one element per row, -1 for everything but radio buttons.
    std::vector<int> partner;
};

const Index& index() {
    // Initialised once, on the first lookup, and this is thread-safe in C++. The inventory does
    // not change afterwards, so the positions stay valid.
    static const Index idx = [] {
        Index i;
        const auto& inv = settingsInventory();
        i.partner.assign(inv.size(), -1);
        for (int n = 0; n < static_cast<int>(inv.size()); ++n) {
            const SettingInfo& s = inv[static_cast<std::size_t>(n)];
            // emplace keeps the first row if two names differ only in letter case; the later one
            // could not be found by name.
            i.byFoldedName.emplace(folded(s.name), n);
            if (s.kind == SettingKind::NumberEntry) {
                auto& list = i.entries[static_cast<std::size_t>(s.list)];
                // Grows to the highest item seen, so rows need not arrive in item order; an item
                // without a row would stay -1.
                if (list.size() < static_cast<std::size_t>(s.item))
                    list.resize(static_cast<std::size_t>(s.item), -1);
                list[static_cast<std::size_t>(s.item - 1)] = n;
            }
        }
        // Needs a pass of its own: when rbVST1_1 is reached in the first pass, rbVST1_2 is not in
        // the map yet.
        for (int n = 0; n < static_cast<int>(inv.size()); ++n) {
            const SettingInfo& s = inv[static_cast<std::size_t>(n)];
            if (s.kind != SettingKind::RadioButton)
                continue;
            std::string other = s.name;
            other.back() = other.back() == '1' ? '2' : '1';
            // at() throws std::out_of_range when a radio button has no counterpart, so adding only
            // one of a pair makes the first lookup fail.
            i.partner[static_cast<std::size_t>(n)] = i.byFoldedName.at(folded(other));
        }
        return i;
    }();
    return idx;
}

} // namespace

// numberList picks rows by position and does not compare the id, so the rows must keep the ListId
// order. The loops in buildInventory carry their own 64 and 8; a changed length has to be repeated
// there.
const std::array<NumberListInfo, NumberListCount>& numberLists() {
    static const std::array<NumberListInfo, NumberListCount> lists = {{
        {ListId::POV1, "editPOV1_", 64, 1, "POV", "Phone numbers controlling by ringing"},
        {ListId::POV2, "editPOV2_", 64, 2, "POV", "Phone numbers controlling by ringing"},
        {ListId::POO1, "editPOO1_", 8, 1, "POO1_", "Phone numbers controlling by SMS"},
        {ListId::POO2, "editPOO2_", 8, 2, "POO2_", "Phone numbers controlling by SMS"},
        {ListId::PZS1, "editPZS1_", 8, 1, "PZS", "Phone numbers for voice messages"},
        {ListId::PZS2, "editPZS2_", 8, 2, "PZS", "Phone numbers for voice messages"},
        {ListId::TCV1, "editTCV1_", 8, 1, "TCV", "Phone numbers for SMS"},
        {ListId::TCV2, "editTCV2_", 8, 2, "TCV", "Phone numbers for SMS"},
        {ListId::TCZSSMS, "editTCZSSMS_", 8, 0, "TCZSSMS", "Phone numbers for status SMS"},
    }};
    return lists;
}

// Also picked by position, so the rows must follow the order of Place. Places with equal part
// texts belong to one part of the dialer, as the two "1st input" and "1st output" style names show
// only through the text itself.
const PlaceInfo& placeInfo(Place place) {
    static const std::array<PlaceInfo, PlaceCount> places = {{
        {Place::Input1, "1st input"},
        {Place::Input2, "2nd input"},
        {Place::Status, "Status SMS"},
        {Place::OutputTexts1, "1st output"},
        {Place::OutputTexts2, "2nd output"},
        {Place::Ringing1, "1st output"},
        {Place::Ringing2, "2nd output"},
        {Place::SmsControl1, "1st output"},
        {Place::SmsControl2, "2nd output"},
    }};
    return places[static_cast<std::size_t>(place)];
}

// ListId::None has no row and must not be passed: subtracting 1 from 0 would index far outside the
// array.
const NumberListInfo& numberList(ListId id) {
    return numberLists()[static_cast<std::size_t>(id) - 1];
}

const std::vector<std::string_view>& fileSectionOrder() {
    static const std::vector<std::string_view> order = [] {
        std::vector<std::string_view> sections = {
            "TCV",     "POO1_", "POO2_", "SMSV",     "SMSNV", "SMSZAP",   "SMSVYP",   "DTMFZAP", "DTMFVYP",
            "TCZSSMS", "POV",   "PZS",   "INTERVAL", "CAS",   "CASRELE1", "CASRELE2", "KREDIT",  "AKT-DEAKT",
        };
        // The rows built here all use sections already listed, so this adds nothing for them. A
        // new section name goes to the end once, however many rows share it, which leaves the
        // fixed order before it intact.
        for (const SettingInfo& s : settingsInventory())
            if (std::find(sections.begin(), sections.end(), s.fileSection) == sections.end())
                sections.push_back(s.fileSection);
        return sections;
    }();
    return order;
}

// The returned reference stays valid until the program ends, and so do the positions handed out by
// the lookups.
const std::vector<SettingInfo>& settingsInventory() {
    static const std::vector<SettingInfo> inventory = buildInventory();
    return inventory;
}

// The caller's name is folded like the stored ones: "EDITPOV1_17" finds editPOV1_17.
int findSetting(std::string_view name) {
    const auto& map = index().byFoldedName;
    auto it = map.find(folded(name));
    return it == map.end() ? -1 : it->second;
}

// Returns -1 for items below 1 or past the list's end, and for ListId::None, whose slot is empty.
int numberEntryIndex(ListId list, int item) {
    const auto& entries = index().entries[static_cast<std::size_t>(list)];
    if (item < 1 || item > static_cast<int>(entries.size()))
        return -1;
    return entries[static_cast<std::size_t>(item - 1)];
}

// Accepts any integer, including the -1 of a failed findSetting, so the two calls can be chained
// without a check.
int radioPartner(int idx) {
    const auto& p = index().partner;
    return idx >= 0 && idx < static_cast<int>(p.size()) ? p[static_cast<std::size_t>(idx)] : -1;
}

} // namespace tarnel
