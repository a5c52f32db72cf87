// SPDX-License-Identifier: GPL-3.0-or-later
// An INI file read and written by the rules of the Windows profile functions, so files written on
// Windows open here and files written here open there, key by key; every byte we do not change stays.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tarnel {

// Reading: lines end at CR LF, LF or CR; a line whose first non-blank character is "[" and that holds
// a "]" opens a section named up to its last "]" (a "[" line without one is an ordinary line); ";"
// starts a comment line; a key line splits at its first "="; a line without "=" names a key that has
// no value (it reads as missing, and hides later lines of its name); names and values are trimmed of
// blanks (space, tab, vertical tab, form feed, Ctrl-Z) and end at a NUL byte; one pair of matching
// outer quotes is removed; section and key names match without regard to ASCII letter case; the
// first of duplicate sections or keys wins. A file that starts with a UTF-16 mark (FF FE or FE FF) is UTF-16
// text, its characters taken as the bytes of the dialer's code page, Windows-1250 ("?" where it has none); a
// UTF-8 mark is skipped; any other file is single-byte text taken byte for byte.
//
// Writing: a key's value is replaced on its own line (the line up to its "=" and its line ending are
// kept); a missing key goes after the last line of its section that is not blank (so blank lines
// before the next section stay there); a missing section goes at the end. New lines end in CR LF.
// Values the profile functions cannot hold are stored in our own form (see encodeValue); every
// other value is stored exactly as those functions store it.
//
// The document indexes a section's keys the first time the section is used, so reading or writing
// a key costs the same in a file of a million lines as in a small one. Not thread-safe.
class IniDocument {
public:
    static constexpr std::size_t MaxValueLength = 2047; // characters a read returns at most

    IniDocument() = default;                 // an empty file
    explicit IniDocument(std::string bytes); // the file's bytes as they are on disk

    IniDocument(const IniDocument&) = delete; // the index points into the document's own storage
    IniDocument& operator=(const IniDocument&) = delete;
    IniDocument(IniDocument&&) = delete;
    IniDocument& operator=(IniDocument&&) = delete;

    // The value read by the rules above, our own stored form decoded; nullopt when the section or
    // the key is missing.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key, std::string_view fallback) const;
    // The value taken as a 32-bit integer: non-zero is true, zero false; a missing key or a text that
    // is not such a number gives the fallback.
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;

    // The key name and the section name are written as given when they are new; they must not hold
    // a line break or NUL, and a key must not hold "=". A key standing without "=" gets "=" and the
    // value on its line.
    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeBool(std::string_view section, std::string_view key, bool flag) {
        writeString(section, key, flag ? "1" : "0");
    }

    // Every section and its keys that have a value, as a reader finds them (first occurrences only),
    // in no particular order: for tools and tests that walk a whole file.
    std::vector<std::pair<std::string, std::vector<std::string>>> sectionsAndKeys() const;

    // The whole file as it would be written: the original bytes with the changes made so far, in the
    // file's own encoding (UTF-16 files stay UTF-16, in their byte order).
    std::string text() const;
    bool isUtf16() const { return m_utf16; }

    // How a value is stored after "=". A value the profile functions hold as it is stays as it is.
    // One with a blank at either end, or enclosed in one pair of matching quotes, is wrapped in
    // double quotes (which those functions remove again). One holding CR, LF or NUL is wrapped in
    // single quotes with "\" written "\\", CR "\r", LF "\n" and NUL "\0".
    static std::string encodeValue(std::string_view value);
    // The reading rules for the text after "=": trim, end at a NUL byte, remove one pair of matching
    // quotes, decode a single-quoted text that is our escaped form (valid escapes only, and the
    // result holds CR, LF or NUL: our writer uses the form for nothing else), cut to MaxValueLength.
    static std::string decodeValue(std::string_view stored);
    // A value read as readBool reads it.
    static bool boolValue(std::string_view value, bool fallback);

private:
    struct AddedKey {
        std::string key;
        std::string stored; // the encoded value
    };
    struct KeyEntry {
        std::size_t valueBegin = 0; // existing line: the value's range in m_narrow
        std::size_t valueEnd = 0;
        AddedKey* added = nullptr; // a key line this document added
        bool bare = false;         // a line without "=": the key is there, its value is not
    };
    struct FoldHash {
        std::size_t operator()(std::string_view s) const;
    };
    struct FoldEqual {
        bool operator()(std::string_view a, std::string_view b) const;
    };
    using KeyIndex = std::unordered_map<std::string_view, KeyEntry, FoldHash, FoldEqual>;
    struct Section {
        std::size_t headerEnd = 0; // existing section: its body is [headerEnd, bodyEnd) of m_narrow
        std::size_t bodyEnd = 0;
        bool added = false;
        std::string addedName;            // added section only
        std::vector<AddedKey*> addedKeys; // added section only: its key lines in order
        bool indexed = false;
        std::size_t anchor = 0; // existing section: where a new key line goes
        KeyIndex keys;
    };
    struct Replacement {
        std::size_t valueEnd;
        std::string stored;
        bool bare; // "=" goes in front: the line had none
    };

    void parse();
    Section* findSection(std::string_view name) const;
    void indexSection(Section& section) const;
    const KeyEntry* findKey(std::string_view section, std::string_view key) const;
    bool hasValue(const KeyEntry& entry) const;
    std::string storedValue(const KeyEntry& entry) const;

    std::string m_mark;   // a byte-order mark in front of the text, kept as it was
    std::string m_narrow; // the text as read: one byte per character
    std::string m_source; // UTF-16 files only: the bytes as given, for the lines left alone
    bool m_utf16 = false;
    bool m_bigEndian = false; // UTF-16 with the mark FE FF

    mutable std::deque<Section> m_sections;
    mutable std::unordered_map<std::string_view, Section*, FoldHash, FoldEqual> m_sectionIndex;
    std::deque<AddedKey> m_addedKeys;
    std::vector<Section*> m_addedSections;
    std::map<std::size_t, Replacement> m_replaced;              // by valueBegin
    std::map<std::size_t, std::vector<AddedKey*>> m_insertions; // by the position they go in front of
};

} // namespace tarnel
