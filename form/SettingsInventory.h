// SPDX-License-Identifier: GPL-3.0-or-later
// The inventory of every setting control of the main window: names (which are also the
// configuration-file keys), kinds, typing limits, tags, initial states, hints and places.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnel {

enum class SettingKind : std::uint8_t {
    NumberEntry, // single-line phone number, cascading lists
    TextEntry,   // SMS text (memo)
    CodeEntry,   // hidden DTMF code
    SpinField,   // integer spin edit that keeps its text
    RadioButton, // one button of an input-type pair
};

// What a setting's text is made of: the one rule the key filters, the paste, the checks before a
// write and the file readers apply (form/KeyFilters.h).
enum class CharClass : std::uint8_t {
    None,        // radio buttons: no text
    PhoneNumber, // digits and '+': the number entries and the DTMF codes
    SmsText,     // codes 32 to 127: the SMS texts (which also keep line breaks a file brings)
    Digits,      // the spin fields
};

// How a spin field's number goes into its byte of the dialer's parameters block.
enum class SpinKind : std::uint8_t {
    None,          // not a spin field
    Byte,          // the whole number's low eight bits; a text that is no whole number stops the build
    PackedDecimal, // the hour: its two decimal digits as the two halves of the byte ("23" is 0x23)
};

// The nine number lists, in the order the dialer's list-counts block and memory map use.
enum class ListId : std::uint8_t { None, POV1, POV2, POO1, POO2, PZS1, PZS2, TCV1, TCV2, TCZSSMS };

constexpr int NumberListCount = 9;

struct NumberListInfo {
    ListId id;
    std::string_view prefix;      // entry k is prefix + k, e.g. "editPOV1_" + "17"
    int length;                   // 8 or 64
    int tag;                      // the Tag of every entry: group number, 0 for the status list
    std::string_view fileSection; // the configuration file's section of its entries
    std::string_view title;       // what the list is, as the configuration sheet heads it
};

// In ListId order (index = static_cast<int>(id) - 1).
const std::array<NumberListInfo, NumberListCount>& numberLists();
const NumberListInfo& numberList(ListId id);

// Where a control sits in the window; the window is laid out from this.
enum class Place : std::uint8_t {
    Input1,       // "Ph. num. for SMS " group, tab "1st input"
    Input2,       // tab "2nd input"
    Status,       // "Ph. numbers for status SMS" group
    OutputTexts1, // "SMS for otputs contolling" group, tab "1st output"
    OutputTexts2, // tab "2nd output"
    Ringing1,     // "Ph. numbers for controlling outputs", tab "1st output - ringing"
    Ringing2,     // tab "2nd output - ringing"
    SmsControl1,  // tab "1st output - SMS"
    SmsControl2,  // tab "2nd output - SMS"
};

constexpr int PlaceCount = static_cast<int>(Place::SmsControl2) + 1;

struct PlaceInfo {
    Place place;
    // The part of the dialer the place's controls set (an input, the status SMS, an output). The
    // configuration sheet gives each part a section, in the order the parts first appear in the
    // inventory, and the places of one part share it.
    std::string_view part;
};

const PlaceInfo& placeInfo(Place place);

// One setting, with every fact the program knows of it. Adding a setting is adding its row here (and
// its texts' translation); every part of the program takes what it needs from the row.
struct SettingInfo {
    std::string name{}; // exact spelling: control name and file key
    SettingKind kind{};
    Place place{};
    // What its text may hold and how long it may be: the typing limit, which is also the most the
    // dialer's area for it holds (the checks before a write and the image build refuse longer
    // texts). 0 and CharClass::None for radio buttons.
    int maxLength = 0;
    CharClass chars = CharClass::None;
    SpinKind spinKind = SpinKind::None; // spin fields: how the byte is coded; their range is 0 ... spinMax
    int spinMax = 0;
    int tag = 0;
    ListId list = ListId::None; // number entries only
    int item = 0;               // 1-based item in its list (number entries)
    bool visible = true;
    std::string initialText{}; // "" or "0" for spin fields
    bool initiallyChecked = false;
    std::string hint{};           // the control's own hint; may be empty
    std::string inheritedHint{};  // the hint of the nearest enclosing tab or group box that has one
    std::string label{};          // visible label beside a number entry ("3. number", "10.num."), else ""
    std::string accessibleName{}; // unique in the window, says what the control is

    // Where the setting is kept besides the form. The configuration file: its section (within a
    // section the keys go in inventory order). The dialer's memory: number entries and texts by
    // their list or text area in the memory map, spin fields and the input types by their byte of
    // the parameters block.
    std::string_view fileSection{};
    bool inDialerMemory = true;       // false: kept in the file only (the DTMF codes, the "Normal open"
                                      // buttons, which the dialer knows as their partner's bit clear)
    int parameterByte = 0;            // 1 ... 16 in the parameters block; 0 for none
    int parameterBit = -1;            // input types: the bit of parameterByte that is set when checked
    ListId recipients = ListId::None; // an input's SMS texts: the list whose numbers the dialer sends them to
    // Added after the first file format: an older file has no key for it, and Open then gives it
    // its start-up value (a key missing from a file of the first format reads as an empty text or
    // an unchecked button, as it always has).
    bool addedAfterFirstFormat = false;
    const std::string& tooltip() const { return hint.empty() ? inheritedHint : hint; }

    // Where the window places the control, in no unit of length: the cell (gridRow, gridColumn) of
    // its page's grid, spanning rowSpan x columnSpan cells. Its caption (lines split at '\n')
    // stands in the cell to the left, or before it in its own cell when captionInline; a unit
    // ("(days)") follows it in its cell; a heading takes the row above, across the page. Controls
    // given the same cell stand side by side in it. The captions of a hidden control are hidden
    // with it.
    int gridRow = 0;
    int gridColumn = 1;
    int rowSpan = 1;
    int columnSpan = 1;
    std::string caption{};
    bool captionInline = false;
    std::string unit{};
    std::string heading{};
    int textLines = 0; // a text entry's height in lines of text
};

// Every setting control, in the order of the window's tabs (the first file format's 205: 184 number
// entries, 8 texts, 4 codes, 5 spins, 4 radio buttons).
const std::vector<SettingInfo>& settingsInventory();

// The configuration file's sections in the order they are written and read: the first file
// format's 18, then any other section a setting names, in inventory order. The order matters: Open
// runs the cascades key by key, and the texts of "SMSV" and "SMSNV" come after "TCV", whose change
// handler would empty them. Clear puts the settings back in this order too.
const std::vector<std::string_view>& fileSectionOrder();

// Index into settingsInventory() of the named control, letter case ignored; -1 when unknown.
int findSetting(std::string_view name);

// Index of entry `item` (1-based) of a number list.
int numberEntryIndex(ListId list, int item);

// The radio button that forms a pair with the given one (rbVST1_1 <-> rbVST1_2); -1 otherwise.
int radioPartner(int index);

} // namespace tarnel
