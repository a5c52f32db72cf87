// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/IniDocument.h"

#include "form/CodePage.h"
#include "form/WholeNumber.h"

#include <cstdint>
#include <limits>

namespace tarnel {

namespace {

// The characters the profile functions trim from names and values: space, tab, vertical tab, form
// feed, and the DOS end-of-file mark Ctrl-Z (which old editors leave at a file's end).
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a';
}

// A name ends at a NUL byte, as the C string it is compared as.
std::string_view upToNul(std::string_view s) {
    // With no NUL, find gives npos and substr takes that as "to the end", so the whole view comes
    // back.
    return s.substr(0, s.find('\0'));
}

// Folds A to Z only and leaves bytes above 0x7F alone, whatever the locale. FoldHash and FoldEqual
// must both go through it, or the indexes would miss names that differ only in case.
char foldChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The result is a view into the caller's text, not a copy. Text that is all blanks gives an empty
// view, because the second loop stops where the first one ended.
std::string_view trimmed(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

bool enclosedInQuotes(std::string_view s) {
    // The size test keeps a lone quote character from counting as both its own opening and closing
    // quote.
    return s.size() >= 2 && isQuote(s.front()) && s.back() == s.front();
}

// The length is given because a plain literal would end at its NUL, and NUL would then not be
// searched for.
constexpr std::string_view BreakBytes("\r\n\0", 3);

// Our escaped form inside single quotes. False when the text is not that form, so it reads as the
// profile functions read it.
bool unescape(std::string_view inner, std::string& out) {
    // encodeValue uses the single-quoted form only for a value with CR, LF or NUL, and each of
    // those is written with a backslash. Text without one cannot be ours.
    if (inner.find('\\') == std::string_view::npos)
        return false;
    out.clear();
    out.reserve(inner.size());
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (i + 1 == inner.size())
            return false;
        switch (inner[++i]) {
        case '\\':
            out.push_back('\\');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case '0':
            out.push_back('\0');
            break;
        default:
            return false;
        }
    }
    // Valid escapes are not enough: 'a\\b' would decode to a\b, which holds no break byte, so
    // encodeValue would not have written it that way. It is refused and the caller keeps both
    // backslashes.
    return out.find_first_of(BreakBytes) != std::string::npos;
}

// One line of m_narrow: [begin, contentEnd) is its text, [contentEnd, next) its ending.
struct LineSpan {
    std::size_t begin;
    std::size_t contentEnd;
    std::size_t next;
};

// For "a=1\r\nb" from 0 this gives contentEnd 3 and next 5; a lone CR or LF counts as one byte.
// While pos is inside the text, next is greater than pos, so the loops that step by it end.
LineSpan lineAt(std::string_view text, std::size_t pos) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos)
        end = text.size();
    std::size_t next = end;
    if (next < text.size())
        next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
    return {pos, end, next};
}

} // namespace

std::size_t IniDocument::FoldHash::operator()(std::string_view s) const {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : s) {
        // The cast to unsigned char matters where char is signed: a byte above 0x7F would
        // otherwise widen to a negative number and flip the upper bits of the hash.
        h ^= static_cast<unsigned char>(foldChar(c));
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}

bool IniDocument::FoldEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldChar(a[i]) != foldChar(b[i]))
            return false;
    return true;
}

IniDocument::IniDocument(std::string bytes) {
    // Bytes are compared as unsigned, since a signed char never equals 0xFF.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const bool little = bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE;
    if (little || (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF)) {
        m_utf16 = true;
        m_bigEndian = !little;
        m_mark = bytes.substr(0, 2);
        // Rounds down, so the last byte of an odd-sized file gets no place in m_narrow; text()
        // puts it back from m_source.
        const std::size_t units = (bytes.size() - 2) / 2;
        m_narrow.resize(units);
        // Both offsets already step over the two-byte mark: in little-endian order unit 0 has its
        // low byte at 2 and its high byte at 3.
        const std::size_t low = m_bigEndian ? 3 : 2;
        const std::size_t high = m_bigEndian ? 2 : 3;
        for (std::size_t i = 0; i < units; ++i) {
            const unsigned unit = byte(low + 2 * i) | byte(high + 2 * i) << 8;
            // The code page's byte; a character it lacks but Latin-1 has, that byte, as files that
            // earlier versions wrote have it (they stored bytes as Latin-1); any other, "?".
            const int b = unicodeToCodePage(unit);
            // Exactly one byte per 16-bit unit, even for half of a surrogate pair, so index i of
            // m_narrow is always at 2 + 2 * i in m_source. text() copies untouched ranges by that
            // rule.
            m_narrow[i] = static_cast<char>(b >= 0 ? b : unit <= 0xFF ? static_cast<int>(unit) : '?');
        }
        m_source = std::move(bytes);
    } else if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
        m_mark = bytes.substr(0, 3);
        m_narrow = bytes.substr(3);
    } else {
        m_narrow = std::move(bytes);
    }
    // Comes last because the section and key indexes hold views into m_narrow, which must not
    // change from here on.
    parse();
}

// Finds the sections (first occurrence of each name only); their keys are indexed when first used.
void IniDocument::parse() {
    const std::string_view text(m_narrow);
    Section* current = nullptr;
    for (std::size_t pos = 0; pos < text.size();) {
        const LineSpan line = lineAt(text, pos);
        std::size_t first = line.begin;
        while (first < line.contentEnd && isBlank(text[first]))
            ++first;
        const std::string_view rest = text.substr(first, line.contentEnd - first);
        // The last "]" closes the name, so "[a]b] x" opens section "a]b" and the rest of the line
        // is ignored.
        const std::size_t close = rest.starts_with('[') ? rest.rfind(']') : std::string_view::npos;
        if (close != std::string_view::npos) {
            // Any header ends the section before it, a repeated one too. After a repeated header
            // current stays null, so the lines below it belong to no section and their keys are
            // not found.
            if (current)
                current->bodyEnd = line.begin;
            current = nullptr;
            const std::string_view name = trimmed(upToNul(rest.substr(1, close - 1)));
            if (m_sectionIndex.find(name) == m_sectionIndex.end()) {
                // A deque does not move its elements when it grows at the end, so the Section
                // pointers in the index stay good.
                Section& s = m_sections.emplace_back();
                s.headerEnd = line.next;
                // Provisional: the next header, if there is one, pulls this back to its own start.
                s.bodyEnd = text.size();
                // A section with no lines of its own gets its first new key directly under the
                // header.
                s.anchor = line.next;
                m_sectionIndex.emplace(name, &s);
                current = &s;
            }
        }
        pos = line.next;
    }
}

IniDocument::Section* IniDocument::findSection(std::string_view name) const {
    const auto it = m_sectionIndex.find(name);
    return it == m_sectionIndex.end() ? nullptr : it->second;
}

void IniDocument::indexSection(Section& section) const {
    section.indexed = true;
    const std::string_view text(m_narrow);
    for (std::size_t pos = section.headerEnd; pos < section.bodyEnd;) {
        const LineSpan line = lineAt(text, pos);
        pos = line.next;
        const std::string_view content = text.substr(line.begin, line.contentEnd - line.begin);
        const std::string_view lead = trimmed(content);
        if (lead.empty())
            continue;
        // In "[s]\na=1\n\n[t]" the anchor of s ends up at 8, before the blank line. Comment lines
        // move it as well, since this runs before they are skipped.
        section.anchor = line.next; // a new key goes after the section's last line that is not blank
        if (lead.front() == ';')
            continue;
        // Searched in content, not in the trimmed lead, so that eq counts from line.begin and
        // gives the right valueBegin below.
        const std::size_t eq = content.find('=');
        // The empty range at the line's end marks where text() later puts "=" and the value.
        // try_emplace leaves an existing entry alone, which makes the first of duplicate keys win.
        if (eq == std::string_view::npos) // a key without a value: it hides later lines of its name
            section.keys.try_emplace(trimmed(upToNul(lead)),
                                     KeyEntry{line.contentEnd, line.contentEnd, nullptr, true});
        else
            section.keys.try_emplace(trimmed(upToNul(content.substr(0, eq))),
                                     KeyEntry{line.begin + eq + 1, line.contentEnd});
    }
}

const IniDocument::KeyEntry* IniDocument::findKey(std::string_view section, std::string_view key) const {
    Section* s = findSection(section);
    if (!s)
        return nullptr;
    if (!s->indexed)
        indexSection(*s);
    const auto it = s->keys.find(key);
    return it == s->keys.end() ? nullptr : &it->second;
}

std::vector<std::pair<std::string, std::vector<std::string>>> IniDocument::sectionsAndKeys() const {
    std::vector<std::pair<std::string, std::vector<std::string>>> all;
    all.reserve(m_sectionIndex.size());
    for (const auto& [name, section] : m_sectionIndex) {
        if (!section->indexed)
            indexSection(*section);
        auto& [sectionName, keys] = all.emplace_back(std::string(name), std::vector<std::string>());
        keys.reserve(section->keys.size());
        for (const auto& entry : section->keys)
            if (hasValue(entry.second))
                keys.emplace_back(entry.first);
    }
    return all;
}

bool IniDocument::hasValue(const KeyEntry& entry) const {
    // A bare key gains a value once writeString has recorded a replacement at its position.
    return !entry.bare || entry.added || m_replaced.count(entry.valueBegin);
}

std::string IniDocument::storedValue(const KeyEntry& entry) const {
    // Must be tested before m_replaced: an added key has no place in the file and its valueBegin
    // is just 0.
    if (entry.added)
        return entry.added->stored;
    const auto it = m_replaced.find(entry.valueBegin);
    if (it != m_replaced.end())
        return it->second.stored;
    return m_narrow.substr(entry.valueBegin, entry.valueEnd - entry.valueBegin);
}

std::optional<std::string> IniDocument::value(std::string_view section, std::string_view key) const {
    const KeyEntry* entry = findKey(section, key);
    if (!entry || !hasValue(*entry))
        return std::nullopt;
    // Written values are decoded from their stored form too, so a read after a write gives what a
    // reload of the saved text would give, the length limit included.
    return decodeValue(storedValue(*entry));
}

std::string IniDocument::readString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
    std::optional<std::string> v = value(section, key);
    return v ? std::move(*v) : std::string(fallback);
}

bool IniDocument::readBool(std::string_view section, std::string_view key, bool fallback) const {
    const std::optional<std::string> v = value(section, key);
    return v ? boolValue(*v, fallback) : fallback;
}

bool IniDocument::boolValue(std::string_view value, bool fallback) {
    long long number = 0;
    // number is compared only once the parse has succeeded. "2" gives true and "0" false, while
    // "4294967296" is outside 32 bits and gives the fallback.
    if (!parseWholeNumber(value, number) || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        return fallback;
    return number != 0;
}

void IniDocument::writeString(std::string_view section, std::string_view key, std::string_view value) {
    // Nothing in m_narrow is edited: a write is recorded as a replacement, an insertion or an
    // added section, and text() merges them. The offsets in the indexes therefore stay valid
    // through any number of writes.
    std::string stored = encodeValue(value);
    Section* s = findSection(section);
    if (!s) {
        s = &m_sections.emplace_back();
        s->added = true;
        s->indexed = true;
        // The name is stored in the Section before it is indexed, because the index key is a view
        // of addedName and not of the caller's text.
        s->addedName.assign(section);
        m_sectionIndex.emplace(s->addedName, s);
        m_addedSections.push_back(s);
    }
    if (!s->indexed)
        indexSection(*s);
    const auto it = s->keys.find(key);
    if (it != s->keys.end()) {
        KeyEntry& e = it->second;
        // A key added earlier has one AddedKey that the output lists already point to, so changing
        // its text is enough and no second line appears.
        if (e.added)
            e.added->stored = std::move(stored);
        else if (!hasValue(e) || decodeValue(storedValue(e)) != value) // an equal value leaves its line
            m_replaced.insert_or_assign(e.valueBegin, Replacement{e.valueEnd, std::move(stored), e.bare});
        return;
    }
    AddedKey& added = m_addedKeys.emplace_back(AddedKey{std::string(key), std::move(stored)});
    // Keyed by the copy in m_addedKeys, which stays in place, since the caller's key may be gone
    // after this call.
    s->keys.emplace(added.key, KeyEntry{0, 0, &added});
    if (s->added)
        s->addedKeys.push_back(&added);
    else
        m_insertions[s->anchor].push_back(&added);
}

std::string IniDocument::text() const {
    std::string out;
    out.reserve(m_mark.size() + (m_utf16 ? m_source.size() : m_narrow.size()) + 64);
    out += m_mark;
    bool lineOpen = false; // the output's last line has no ending yet
    const auto emitOriginal = [&](std::size_t from, std::size_t to) {
        if (from >= to)
            return;
        if (m_utf16)
            out.append(m_source, 2 + 2 * from, 2 * (to - from));
        else
            out.append(m_narrow, from, to - from);
        // m_narrow answers for both encodings, since its index matches the UTF-16 unit just
        // copied.
        const char last = m_narrow[to - 1];
        lineOpen = last != '\n' && last != '\r';
    };
    const auto emitNew = [&](std::string_view s) {
        if (m_utf16) {
            for (char c : s) {
                const char32_t unit = codePageToUnicode(static_cast<std::uint8_t>(c));
                const char low = static_cast<char>(unit & 0xFF);
                const char high = static_cast<char>(unit >> 8);
                out.push_back(m_bigEndian ? high : low);
                out.push_back(m_bigEndian ? low : high);
            }
        } else {
            out.append(s);
        }
    };
    const auto emitLine = [&](std::string_view a, std::string_view b, std::string_view c) {
        // A file may end without a line break: adding b=2 to "[s]\r\na=1" needs CR LF first, or
        // the result would be a=1b=2.
        if (lineOpen)
            emitNew("\r\n");
        emitNew(a);
        emitNew(b);
        emitNew(c);
        emitNew("\r\n");
        lineOpen = false;
    };

    std::size_t pos = 0;
    auto rep = m_replaced.begin();
    auto ins = m_insertions.begin();
    while (rep != m_replaced.end() || ins != m_insertions.end()) {
        // At equal positions the replacement goes first. In "[s]\nk" both the value of bare key k
        // and a new key m belong at 5; writing k=1 and m=2 gives k=1 on its own line, then m=2.
        if (rep != m_replaced.end() && (ins == m_insertions.end() || rep->first <= ins->first)) {
            emitOriginal(pos, rep->first);
            if (rep->second.bare)
                emitNew("=");
            emitNew(rep->second.stored);
            // The old line ending has not been copied yet. If the file has none, the next emitLine
            // supplies it.
            lineOpen = true;
            pos = rep->second.valueEnd;
            ++rep;
        } else {
            emitOriginal(pos, ins->first);
            pos = ins->first;
            for (const AddedKey* a : ins->second)
                emitLine(a->key, "=", a->stored);
            ++ins;
        }
    }
    emitOriginal(pos, m_narrow.size());
    for (const Section* s : m_addedSections) {
        emitLine("[", s->addedName, "]");
        for (const AddedKey* a : s->addedKeys)
            emitLine(a->key, "=", a->stored);
    }
    // Appended after everything else, so that the stray byte does not shift the two-byte units of
    // the added lines.
    if (m_utf16 && m_source.size() > 2 + 2 * m_narrow.size())
        out.append(m_source, 2 + 2 * m_narrow.size()); // a stray last byte of an odd-sized file
    return out;
}

std::string IniDocument::encodeValue(std::string_view value) {
    // Tested before the blanks and quotes below, because double quotes alone cannot keep a line
    // break inside one line.
    if (value.find_first_of(BreakBytes) != std::string_view::npos) {
        std::string out = "'";
        for (char c : value) {
            switch (c) {
            // Doubled so that a backslash of the value is not read back as an escape. A value with
            // no break byte, such as C:\new, does not come here and keeps its single backslash.
            case '\\':
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                out.push_back(c);
            }
        }
        out.push_back('\'');
        return out;
    }
    // Reading removes one outer pair, so "x" with its quotes is stored as ""x"" and comes back
    // whole. Double quotes also keep decodeValue from trying escapes on a value that itself looks
    // like the single-quoted form.
    if (!value.empty() && (isBlank(value.front()) || isBlank(value.back()) || enclosedInQuotes(value)))
        return "\"" + std::string(value) + "\"";
    return std::string(value);
}

std::string IniDocument::decodeValue(std::string_view stored) {
    // A NUL byte ends the value (the functions hand it over as a C string) before quotes count.
    const std::string_view v = upToNul(trimmed(stored));
    std::string out;
    if (enclosedInQuotes(v)) {
        const std::string_view inner = v.substr(1, v.size() - 2);
        // unescape may have filled part of out before it gave up; assign replaces that with the
        // literal text between the quotes.
        if (v.front() != '\'' || !unescape(inner, out))
            out.assign(inner);
    } else {
        out.assign(v);
    }
    // Cut after decoding, so the limit counts the characters of the value and not its quotes or
    // escapes.
    if (out.size() > MaxValueLength)
        out.resize(MaxValueLength);
    return out;
}

} // namespace tarnel
