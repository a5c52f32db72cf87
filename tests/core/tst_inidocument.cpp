// SPDX-License-Identifier: GPL-3.0-or-later
// The INI document: reading by the Windows profile functions' rules, our stored form for values those
// functions cannot hold, and writing that keeps every byte it does not change.
#include "files/IniDocument.h"

#include <QtTest>

#include <string>

using namespace tarnel;

namespace {

// Built from pointer and size, so a NUL inside the array does not end the copy: the three bytes a,
// NUL, b of the "NUL" row arrive as three.
std::string bytes(const QByteArray& a) {
    return std::string(a.constData(), static_cast<std::size_t>(a.size()));
}
// The way back, again by length. An empty string gives an empty array that is not null, and Qt's
// == takes null and empty as equal, so a comparison through this helper cannot tell a missing
// value from an empty one.
QByteArray qbytes(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// UTF-16LE with its mark, from Latin-1 text plus the given extra code units.
QByteArray utf16(const QString& text) {
    // The mark is given with its length and goes in front, since it decides how the document takes
    // the bytes that follow.
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : text) {
        // Low byte first: U+010D becomes 0D 01. A code unit is split by shifting, so the result
        // does not depend on the byte order of the machine running the test.
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}

// The same text with each code unit's high byte first, U+010D becoming 01 0D, behind the mark FE
// FF. Tests use the pair to show that byte order changes nothing but the bytes.
QByteArray utf16be(const QString& text) {
    QByteArray out("\xFE\xFF", 2);
    for (QChar c : text) {
        out.append(static_cast<char>(c.unicode() >> 8));
        out.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return out;
}

// How the Windows functions read a stored value: trimmed of space, tab, vertical tab, form feed and
// Ctrl-Z, one pair of matching quotes removed.
std::string windowsRead(std::string_view v) {
    // The no-break space 0xA0 is not in this set, so a value that begins or ends with it needs no
    // quotes to survive.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a'; };
    while (!v.empty() && blank(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && blank(v.back()))
        v.remove_suffix(1);
    // Trimming comes first, so blanks outside the quotes go and blanks inside stay. The size check
    // keeps a lone quote, which is its own front and back: without it, size 1 minus 2 would wrap
    // and the value would read as empty. Just one pair goes, so ""v"" leaves "v" with its quotes.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// QByteArray("") in the same column means the key is found with an empty value. The two must stay
// apart, which is why read() asks isNull() and not isEmpty().
const QByteArray Missing; // a null array: the key must not be found

} // namespace

// Qt Test runs a slot once for each row of the slot named like it with _data, and once if there is
// none. Every test builds its own document, so rows and tests can run alone or in any order.
class TestIniDocument : public QObject {
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void readBool_data();
    void readBool();
    void storedForm_data();
    void storedForm();
    void write_data();
    void write();
    void newFile();
    void repeatedWrites();
    void utf16Writes_data();
    void utf16Writes();
    void largeFiles();
};

// Each row is one file, one lookup and its result. The column names and types must match the
// QFETCH lines in read(), which finds them by name at run time.
void TestIniDocument::read_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("CR LF") << QByteArray("[A]\r\nk=v\r\nj=w\r\n") << QByteArray("A") << QByteArray("j")
                           << QByteArray("w");
    QTest::newRow("LF") << QByteArray("[A]\nk=v\nj=w\n") << QByteArray("A") << QByteArray("k")
                        << QByteArray("v");
    // The last line has no ending at all and still counts as a line, so j is found.
    QTest::newRow("CR only") << QByteArray("[A]\rk=v\rj=w") << QByteArray("A") << QByteArray("j")
                             << QByteArray("w");
    QTest::newRow("mixed endings") << QByteArray("[A]\r\nk=v\rj=w\nz=x") << QByteArray("A") << QByteArray("z")
                                   << QByteArray("x");
    QTest::newRow("blank lines") << QByteArray("\n\n[A]\n\n\nk=v\n\n") << QByteArray("A") << QByteArray("k")
                                 << QByteArray("v");
    // Blanks are trimmed around the header, the key and the value, but the one between v and w
    // belongs to the value.
    QTest::newRow("blanks around names and =") << QByteArray(" \t[A]\n \t k \t= \t v w \t\n")
                                               << QByteArray("A") << QByteArray("k") << QByteArray("v w");
    QTest::newRow("blanks inside brackets")
        << QByteArray("[ A ]\nk=v\n") << QByteArray("A") << QByteArray("k") << QByteArray("v");
    // A semicolon opens a comment even after leading blanks. Were either line taken for a key, x
    // or y would come back, as the first k wins.
    QTest::newRow("comment line") << QByteArray("[A]\n;k=x\n  ; k=y\nk=v\n") << QByteArray("A")
                                  << QByteArray("k") << QByteArray("v");
    QTest::newRow("comment is no key")
        << QByteArray("[A]\n;k=x\n") << QByteArray("A") << QByteArray(";k") << Missing;
    QTest::newRow("double quotes") << QByteArray("[A]\nk=\"v w\"\n") << QByteArray("A") << QByteArray("k")
                                   << QByteArray("v w");
    QTest::newRow("single quotes") << QByteArray("[A]\nk='v'\n") << QByteArray("A") << QByteArray("k")
                                   << QByteArray("v");
    // Order matters here: the outer blanks are trimmed, then the quotes are removed, and what they
    // held is not trimmed again.
    QTest::newRow("quotes keep blanks")
        << QByteArray("[A]\nk=  \" v \"  \n") << QByteArray("A") << QByteArray("k") << QByteArray(" v ");
    QTest::newRow("one pair only") << QByteArray("[A]\nk=\"\"v\"\"\n") << QByteArray("A") << QByteArray("k")
                                   << QByteArray("\"v\"");
    QTest::newRow("quotes not matching")
        << QByteArray("[A]\nk=\"v'\n") << QByteArray("A") << QByteArray("k") << QByteArray("\"v'");
    QTest::newRow("lone quote") << QByteArray("[A]\nk=\"\n") << QByteArray("A") << QByteArray("k")
                                << QByteArray("\"");
    QTest::newRow("empty quotes") << QByteArray("[A]\nk=''\n") << QByteArray("A") << QByteArray("k")
                                  << QByteArray("");
    // Section names are compared without regard to letter case, so [a] is a second A. Its k=2 is
    // ignored although [B] stands between the two.
    QTest::newRow("duplicate section: first wins") << QByteArray("[A]\nk=1\n[B]\nk=b\n[a]\nk=2\nj=3\n")
                                                   << QByteArray("A") << QByteArray("k") << QByteArray("1");
    // The later section is not merged into the first: j exists only there and so is not found.
    QTest::newRow("duplicate section: its keys are not read")
        << QByteArray("[A]\nk=1\n[a]\nj=3\n") << QByteArray("A") << QByteArray("j") << Missing;
    QTest::newRow("duplicate key: first wins")
        << QByteArray("[A]\nk=1\nK=2\n") << QByteArray("A") << QByteArray("k") << QByteArray("1");
    QTest::newRow("other letter case") << QByteArray("[cas]\nSPINCAS=999\n") << QByteArray("CAS")
                                       << QByteArray("spinCas") << QByteArray("999");
    QTest::newRow("text after ]") << QByteArray("[A] x\nk=v\n") << QByteArray("A") << QByteArray("k")
                                  << QByteArray("v");
    // The name runs from the opening bracket to the last closing one on the line: "[A] x ] y"
    // names the section "A] x", and the rest after that bracket is ignored.
    QTest::newRow("name up to the last ]")
        << QByteArray("[A] x ] y\nk=v\n") << QByteArray("A] x") << QByteArray("k") << QByteArray("v");
    QTest::newRow("not up to the first ]")
        << QByteArray("[A] x ] y\nk=v\n") << QByteArray("A") << QByteArray("k") << Missing;
    QTest::newRow("header without ] opens no section")
        << QByteArray("[A\nk=v\n") << QByteArray("A") << QByteArray("k") << Missing;
    // A broken header is just a line without a meaning, so the section before it goes on and j
    // still belongs to A.
    QTest::newRow("header without ] ends no section")
        << QByteArray("[A]\nk=v\n[B\nj=w\n") << QByteArray("A") << QByteArray("j") << QByteArray("w");
    // The bare k is the first line with that name, and the first one wins even though it holds no
    // value. The search stops there, so the k=v below is not reached.
    QTest::newRow("line without = hides the key")
        << QByteArray("[A]\nk\nk=v\n") << QByteArray("A") << QByteArray("k") << Missing;
    QTest::newRow("line without = hides no other key")
        << QByteArray("[A]\nk\nj=v\n") << QByteArray("A") << QByteArray("j") << QByteArray("v");
    QTest::newRow("line without = is no key")
        << QByteArray("[A]\njunk\n") << QByteArray("A") << QByteArray("junk") << Missing;
    // The line is split at its first =, and a semicolon after it is plain text, so nothing in a
    // value starts a comment.
    QTest::newRow("= and ; in the value")
        << QByteArray("[A]\nk=a=b ;c\n") << QByteArray("A") << QByteArray("k") << QByteArray("a=b ;c");
    QTest::newRow("empty value") << QByteArray("[A]\nk=\n") << QByteArray("A") << QByteArray("k")
                                 << QByteArray("");
    QTest::newRow("empty value at the end")
        << QByteArray("[A]\nk=") << QByteArray("A") << QByteArray("k") << QByteArray("");
    // The value handed out is cut to 2047 bytes, but the document still holds all 3000: read()
    // compares text() with the file afterwards.
    QTest::newRow("3000 characters") << QByteArray("[A]\nk=") + QByteArray(3000, 'x') + "\n"
                                     << QByteArray("A") << QByteArray("k") << QByteArray(2047, 'x');
    QByteArray high;
    // The counter is an int because an unsigned char can never exceed 0xFF, and the loop would not
    // end.
    for (int c = 0x80; c <= 0xFF; ++c)
        high.append(static_cast<char>(c));
    QTest::newRow("bytes 0x80-0xFF") << QByteArray("[A]\nk=") + high + "\n"
                                     << QByteArray("A") << QByteArray("k") << high;
    // The literal is split after \x7f because a hex escape takes in all hex digits that follow,
    // and the b is one.
    QTest::newRow("control bytes pass") << QByteArray("[A]\nk=a\x01\x7f"
                                                      "b\n")
                                        << QByteArray("A") << QByteArray("k")
                                        << QByteArray("a\x01\x7f"
                                                      "b");
    QTest::newRow("high bytes in names")
        << QByteArray("[\xe9]\n\xe8=v\n") << QByteArray("\xe9") << QByteArray("\xe8") << QByteArray("v");
    QTest::newRow("UTF-16LE") << utf16(QString::fromUtf8("[A]\r\nk=v\u00e9\r\n")) << QByteArray("A")
                              << QByteArray("k") << QByteArray("v\xe9");
    // Values come out as Windows-1250 bytes whatever the file's encoding: U+010D is E8, U+0160 is
    // 8A and the euro sign is 80.
    QTest::newRow("UTF-16LE in the code page")
        << utf16(QString::fromUtf8("[A]\r\nk=\u010d\u0160\u20ac\r\n")) << QByteArray("A") << QByteArray("k")
        << QByteArray("\xe8\x8a\x80");
    // U+00E8 has no place in Windows-1250, so its Latin-1 byte E8 is used, the same byte that
    // U+010D gives. Reading can therefore map two characters to one byte, and the file's text
    // cannot be rebuilt from values that were read.
    QTest::newRow("UTF-16LE Latin-1 beyond the code page")
        << utf16(QString::fromUtf8("[A]\r\nk=\u00e8\r\n")) << QByteArray("A") << QByteArray("k")
        << QByteArray("\xe8");
    // U+0175 is in neither set and reads as a question mark.
    QTest::newRow("UTF-16LE beyond both") << utf16(QString::fromUtf8("[A]\r\nk=\u0175\r\n"))
                                          << QByteArray("A") << QByteArray("k") << QByteArray("?");
    QTest::newRow("UTF-16BE") << utf16be(QString::fromUtf8("[A]\r\nk=\u010d\r\n")) << QByteArray("A")
                              << QByteArray("k") << QByteArray("\xe8");
    // The mark must be skipped before the first line is examined, or that line would not begin
    // with a bracket and section A would not open.
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF[A]\nk=v\n") << QByteArray("A") << QByteArray("k")
                                << QByteArray("v");
    QTest::newRow("key before any section")
        << QByteArray("k=v\n[A]\nj=w\n") << QByteArray("A") << QByteArray("k") << Missing;
    QTest::newRow("missing section") << QByteArray("[A]\nk=v\n") << QByteArray("B") << QByteArray("k")
                                     << Missing;
    QTest::newRow("empty file") << QByteArray() << QByteArray("A") << QByteArray("k") << Missing;
    // Text in single quotes is unescaped to a, CR, LF, b, backslash, c, NUL: seven bytes. The
    // length is given because the constructor would otherwise stop at the NUL and lose it.
    QTest::newRow("our escaped form") << QByteArray("[A]\nk='a\\r\\nb\\\\c\\0'\n") << QByteArray("A")
                                      << QByteArray("k") << QByteArray("a\r\nb\\c\0", 7);
    // Decoding is all or nothing. One escape that is not ours, \q, leaves the whole value as text,
    // so the \n before it stays a backslash and an n.
    QTest::newRow("not our form: unknown escape")
        << QByteArray("[A]\nk='a\\nb\\q'\n") << QByteArray("A") << QByteArray("k") << QByteArray("a\\nb\\q");
    // Each escape here is valid, but none stands for a line break or a NUL. Our form is used only
    // for those, so a path another program put in single quotes keeps both backslashes.
    QTest::newRow("not our form: no line break") << QByteArray("[A]\nk='C:\\\\dir'\n") << QByteArray("A")
                                                 << QByteArray("k") << QByteArray("C:\\\\dir");
    QTest::newRow("double quotes never decode")
        << QByteArray("[A]\nk=\"a\\nb\"\n") << QByteArray("A") << QByteArray("k") << QByteArray("a\\nb");
}

void TestIniDocument::read() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);
    const IniDocument doc(bytes(file));
    const std::optional<std::string> v = doc.value(bytes(section), bytes(key));
    // Presence is checked before the value, because comparing a null array with an empty one would
    // succeed and hide the difference.
    QCOMPARE(v.has_value(), !expected.isNull());
    if (v)
        QCOMPARE(qbytes(*v), expected);
    QCOMPARE(qbytes(doc.text()), file); // reading changes nothing
}

void TestIniDocument::readBool_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("expected");
    // In the rows with a number that decides, the fallback is the opposite of the expected result,
    // so returning the fallback by mistake fails the row.
    QTest::newRow("1") << QByteArray("[A]\nk=1") << false << true;
    QTest::newRow("any non-zero") << QByteArray("[A]\nk=7") << false << true;
    QTest::newRow("negative") << QByteArray("[A]\nk=-1") << false << true;
    QTest::newRow("quoted 1") << QByteArray("[A]\nk=\"1\"") << false << true;
    QTest::newRow("0") << QByteArray("[A]\nk=0") << true << false;
    // Zero is judged as a number and not as the text "0".
    QTest::newRow("00") << QByteArray("[A]\nk=00") << true << false;
    // This row and the next differ only in the fallback, and the result follows it: text that is
    // no number counts as if the key were missing.
    QTest::newRow("a word") << QByteArray("[A]\nk=yes") << false << false;
    QTest::newRow("a word, fallback") << QByteArray("[A]\nk=yes") << true << true;
    QTest::newRow("empty") << QByteArray("[A]\nk=") << false << false;
    // 4294967296 is 2 to the power of 32, not zero as a wider number, and still reads as false
    // here.
    QTest::newRow("beyond 32 bits") << QByteArray("[A]\nk=4294967296") << false << false;
    QTest::newRow("missing") << QByteArray("[A]\n") << false << false;
    QTest::newRow("missing, fallback") << QByteArray("[A]\n") << true << true;
}

void TestIniDocument::readBool() {
    QFETCH(QByteArray, file);
    QFETCH(bool, fallback);
    QFETCH(bool, expected);
    const IniDocument doc(bytes(file));
    QCOMPARE(doc.readBool("A", "k", fallback), expected);
}

// Every value reads back exactly; values the Windows functions hold are stored as they store them,
// and values wrapped only in double quotes still read right there.
void TestIniDocument::storedForm_data() {
    // The rows walk through the three stored forms: the value as it is, the value in double quotes
    // when trimming or quote removal would change it, and the escaped text in single quotes when
    // it holds a line break or a NUL.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("windowsReadsIt"); // the Windows functions read the stored form as the value

    QTest::newRow("plain") << QByteArray("ALARM 1") << QByteArray("ALARM 1") << true;
    QTest::newRow("empty") << QByteArray("") << QByteArray("") << true;
    QTest::newRow("inner quotes") << QByteArray("say \"hi\" now") << QByteArray("say \"hi\" now") << true;
    // A quote on one side only is not removed on reading, so nothing has to protect it.
    QTest::newRow("one quote in front") << QByteArray("\"hi") << QByteArray("\"hi") << true;
    QTest::newRow("lone quote") << QByteArray("'") << QByteArray("'") << true;
    // Backslashes alone need no escaping, because a value outside our single-quoted form is not
    // decoded.
    QTest::newRow("backslashes") << QByteArray("a\\nb\\") << QByteArray("a\\nb\\") << true;
    QTest::newRow("= and ;") << QByteArray("=;[x]") << QByteArray("=;[x]") << true;
    QTest::newRow("leading blank") << QByteArray(" on") << QByteArray("\" on\"") << true;
    QTest::newRow("trailing tab") << QByteArray("on\t") << QByteArray("\"on\t\"") << true;
    QTest::newRow("trailing Ctrl-Z") << QByteArray("on\x1a") << QByteArray("\"on\x1a\"") << true;
    QTest::newRow("leading vertical tab") << QByteArray("\von") << QByteArray("\"\von\"") << true;
    QTest::newRow("trailing form feed") << QByteArray("on\f") << QByteArray("\"on\f\"") << true;
    QTest::newRow("no-break space is no blank")
        << QByteArray("\xa0on\xa0") << QByteArray("\xa0on\xa0") << true;
    // Without the quotes, trimming would leave nothing of it.
    QTest::newRow("only blanks") << QByteArray("  ") << QByteArray("\"  \"") << true;
    // One pair is removed on reading, so a value that already has a pair gets another around it
    // and comes back with its own.
    QTest::newRow("enclosing double quotes") << QByteArray("\"on\"") << QByteArray("\"\"on\"\"") << true;
    QTest::newRow("enclosing single quotes") << QByteArray("'on'") << QByteArray("\"'on'\"") << true;
    QTest::newRow("two double quotes") << QByteArray("\"\"") << QByteArray("\"\"\"\"") << true;
    // Stored as it is, this text would decode to a real line break. Double quotes prevent that, as
    // what they hold is not decoded.
    QTest::newRow("looks like our escaped form")
        << QByteArray("'a\\nb'") << QByteArray("\"'a\\nb'\"") << true;
    // A real line break would end the line in the file, so it is escaped. The Windows functions
    // then see the backslashes and letters, hence false in the last column.
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << QByteArray("'a\\r\\nb'") << false;
    QTest::newRow("lone LF") << QByteArray("a\nb") << QByteArray("'a\\nb'") << false;
    QTest::newRow("lone CR at the end") << QByteArray("a\r") << QByteArray("'a\\r'") << false;
    // The value is C:, a backslash, an n and a line feed. Doubling the backslash keeps its n from
    // being decoded as a second line break.
    QTest::newRow("line break and backslash") << QByteArray("C:\\n\n") << QByteArray("'C:\\\\n\\n'") << false;
    QTest::newRow("line break and blanks") << QByteArray(" a\n ") << QByteArray("' a\\n '") << false;
    // The value's own quotes are not escaped: decoding takes away just the outermost pair, and the
    // inner two are left.
    QTest::newRow("line break and quotes") << QByteArray("'\n'") << QByteArray("''\\n''") << false;
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << QByteArray("'a\\0b'") << false;
}

void TestIniDocument::storedForm() {
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, stored);
    QFETCH(bool, windowsReadsIt);
    QCOMPARE(qbytes(IniDocument::encodeValue(bytes(value))), stored);
    QCOMPARE(qbytes(IniDocument::decodeValue(bytes(stored))), value);
    // Compared as two booleans, so a row also fails if the Windows functions could read a form
    // that is marked as unreadable to them.
    QCOMPARE(windowsRead(bytes(stored)) == bytes(value), windowsReadsIt);

    IniDocument doc;
    doc.writeString("S", "k", bytes(value));
    const std::string text = doc.text();
    // An empty document gets its section header and its key, both ended with CR LF.
    QCOMPARE(qbytes(text), "[S]\r\nk=" + stored + "\r\n");
    // A second document parses the written text, so the check covers the file and not what the
    // first one remembers.
    const IniDocument back(text);
    // The fallback "-" is no value in the table, so a key that was not found cannot pass for an
    // empty value.
    QCOMPARE(qbytes(back.readString("S", "k", "-")), value);
}

void TestIniDocument::write_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");

    // Everything up to and including the = is kept, even the blank before it. All after it was the
    // old value, the "; x" and the trailing blank too, and is replaced.
    QTest::newRow("replaced in place")
        << QByteArray("; mine\r\n[A]\r\n  k = old ; x \r\nz=1\r\n") << QByteArray("A") << QByteArray("k")
        << QByteArray("new") << QByteArray("; mine\r\n[A]\r\n  k =new\r\nz=1\r\n");
    // The new value is compared with what the line reads as, not with its raw text. As "v" in
    // quotes reads as v, the line keeps its quotes and blanks.
    QTest::newRow("equal value leaves the line")
        << QByteArray("[A]\n k = \"v\" \n") << QByteArray("A") << QByteArray("k") << QByteArray("v")
        << QByteArray("[A]\n k = \"v\" \n");
    QTest::newRow("name spelling kept")
        << QByteArray("[tcv]\nEDITTCV1_1=1\n") << QByteArray("TCV") << QByteArray("editTCV1_1")
        << QByteArray("2") << QByteArray("[tcv]\nEDITTCV1_1=2\n");
    QTest::newRow("CR only endings kept") << QByteArray("[A]\rk=1\rz=2") << QByteArray("A") << QByteArray("k")
                                          << QByteArray("9") << QByteArray("[A]\rk=9\rz=2");
    QTest::newRow("empty value at the end") << QByteArray("[A]\nk=") << QByteArray("A") << QByteArray("k")
                                            << QByteArray("v") << QByteArray("[A]\nk=v");
    QTest::newRow("emptied") << QByteArray("[A]\nk=1\n") << QByteArray("A") << QByteArray("k")
                             << QByteArray("") << QByteArray("[A]\nk=\n");
    QTest::newRow("first duplicate key replaced")
        << QByteArray("[A]\nk=1\nk=2\n") << QByteArray("A") << QByteArray("k") << QByteArray("3")
        << QByteArray("[A]\nk=3\nk=2\n");
    QTest::newRow("replaced with our form") << QByteArray("[A]\nk=1\n") << QByteArray("A") << QByteArray("k")
                                            << QByteArray("a\nb") << QByteArray("[A]\nk='a\\nb'\n");
    // A new key goes below the section's last line with text, here a comment, so the blank lines
    // still separate it from [B]. Its own line ends with CR LF even where the file uses LF.
    QTest::newRow("new key after the last line that is not blank")
        << QByteArray("[A]\nk=1\n; note\n\n\n[B]\nz=2\n") << QByteArray("A") << QByteArray("j")
        << QByteArray("3") << QByteArray("[A]\nk=1\n; note\nj=3\r\n\n\n[B]\nz=2\n");
    QTest::newRow("new key after a comment before the next section")
        << QByteArray("[A]\nk=1\n\n; note\n[B]\nz=2\n") << QByteArray("A") << QByteArray("j")
        << QByteArray("3") << QByteArray("[A]\nk=1\n\n; note\nj=3\r\n[B]\nz=2\n");
    // The section is found as "a" and its header stays [A], while a new key is spelled as the
    // caller gives it.
    QTest::newRow("new key in a section without keys")
        << QByteArray("[A]\n; only\n[B]\n") << QByteArray("a") << QByteArray("k") << QByteArray("v")
        << QByteArray("[A]\n; only\nk=v\r\n[B]\n");
    QTest::newRow("new key before blank lines at the end")
        << QByteArray("[A]\nk=1\n\n\n") << QByteArray("A") << QByteArray("j") << QByteArray("3")
        << QByteArray("[A]\nk=1\nj=3\r\n\n\n");
    // The whole line, with its blanks, is kept and "=v" is put at its end. Adding a second k below
    // would not work, because the bare one would hide it from reading.
    QTest::newRow("key without = gets its value")
        << QByteArray("[A]\n k \nz=1\n") << QByteArray("A") << QByteArray("k") << QByteArray("v")
        << QByteArray("[A]\n k =v\nz=1\n");
    // Even an empty value changes the line: without the = the key would still read as missing.
    QTest::newRow("key without = at the end") << QByteArray("[A]\nk") << QByteArray("A") << QByteArray("K")
                                              << QByteArray("") << QByteArray("[A]\nk=");
    QTest::newRow("key in a section after a header without ]")
        << QByteArray("[A]\nk=1\n[B\nj=1\n") << QByteArray("A") << QByteArray("j") << QByteArray("2")
        << QByteArray("[A]\nk=1\n[B\nj=2\n");
    QTest::newRow("new key in a section named up to the last ]")
        << QByteArray("[A] x ] y\nk=1\n") << QByteArray("a] X") << QByteArray("j") << QByteArray("2")
        << QByteArray("[A] x ] y\nk=1\nj=2\r\n");
    // The last line first gets the CR LF it lacks, or the new key would become part of the value
    // of k.
    QTest::newRow("new key, last line without ending")
        << QByteArray("[A]\nk=1") << QByteArray("A") << QByteArray("j") << QByteArray("2")
        << QByteArray("[A]\nk=1\r\nj=2\r\n");
    QTest::newRow("new key, header last without ending")
        << QByteArray("[A]") << QByteArray("A") << QByteArray("j") << QByteArray("2")
        << QByteArray("[A]\r\nj=2\r\n");
    // Reading looks only in the first of the two sections, so the key is added there, although the
    // second already has a j.
    QTest::newRow("new key goes to the first of duplicate sections")
        << QByteArray("[A]\nk=1\n[A]\nj=2\n") << QByteArray("A") << QByteArray("j") << QByteArray("5")
        << QByteArray("[A]\nk=1\nj=5\r\n[A]\nj=2\n");
    QTest::newRow("new section at the end") << QByteArray("[A]\nk=1\n") << QByteArray("B") << QByteArray("j")
                                            << QByteArray("2") << QByteArray("[A]\nk=1\n[B]\r\nj=2\r\n");
    QTest::newRow("new section, last line without ending")
        << QByteArray("[A]\nk=1") << QByteArray("B") << QByteArray("j") << QByteArray("2")
        << QByteArray("[A]\nk=1\r\n[B]\r\nj=2\r\n");
    QTest::newRow("new section after a comment") << QByteArray("; c") << QByteArray("B") << QByteArray("j")
                                                 << QByteArray("") << QByteArray("; c\r\n[B]\r\nj=\r\n");
    QTest::newRow("UTF-8 mark kept") << QByteArray("\xEF\xBB\xBF[A]\nk=1\n") << QByteArray("A")
                                     << QByteArray("k") << QByteArray("2")
                                     << QByteArray("\xEF\xBB\xBF[A]\nk=2\n");
    // Bytes that are no text in any sensible encoding, and a line that is no key, pass through as
    // they are, before and behind the changed line.
    QTest::newRow("other bytes kept")
        << QByteArray("[A]\nx=\xff\x80\nk=1\n\x01\x02 junk\n") << QByteArray("A") << QByteArray("k")
        << QByteArray("\xe9") << QByteArray("[A]\nx=\xff\x80\nk=\xe9\n\x01\x02 junk\n");
}

void TestIniDocument::write() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);
    IniDocument doc(bytes(file));
    doc.writeString(bytes(section), bytes(key), bytes(value));
    QCOMPARE(qbytes(doc.text()), expected);
    // Read once from the edited document and once from its text parsed anew: the index kept while
    // editing must agree with what a later load finds.
    QCOMPARE(qbytes(doc.readString(bytes(section), bytes(key), "-")), value);
    const IniDocument back(doc.text());
    QCOMPARE(qbytes(back.readString(bytes(section), bytes(key), "-")), value);
}

void TestIniDocument::newFile() {
    IniDocument doc;
    doc.writeString("TCV", "editTCV1_1", "0901");
    doc.writeString("TCV", "editTCV1_2", "");
    doc.writeString("AKT-DEAKT", "rbVST1_1", "x");
    // Replaces the x written just before, in the same place: the result has one rbVST1_1 line with
    // 1.
    doc.writeBool("AKT-DEAKT", "rbVST1_1", true);
    doc.writeBool("AKT-DEAKT", "rbVST1_2", false);
    QCOMPARE(
        qbytes(doc.text()),
        QByteArray("[TCV]\r\neditTCV1_1=0901\r\neditTCV1_2=\r\n[AKT-DEAKT]\r\nrbVST1_1=1\r\nrbVST1_2=0\r\n"));
}

// Several writes into one document: replaced, added and re-added keys keep their places.
void TestIniDocument::repeatedWrites() {
    IniDocument doc(std::string("[A]\nk=1\n\n[B]\nz=1\n"));
    doc.writeString("B", "y", "new"); // after z
    doc.writeString("A", "j", "2");   // after k
    doc.writeString("A", "i", "3");   // after j
    doc.writeString("C", "c1", "x");  // new section
    doc.writeString("D", "d1", "x");  // another
    // Finds the section C that exists only since the write above, in the other letter case, and so
    // must know sections added in memory as well as those from the file.
    doc.writeString("c", "C2", "y");  // into C, before D
    doc.writeString("A", "J", "22");  // the added key again
    doc.writeString("A", "k", "11");  // the original again
    doc.writeString("A", "k", "111");
    // The keys i and j stand in the order they were added, and j kept its first spelling when
    // written as J. The file's lines still end in LF and the added ones in CR LF.
    QCOMPARE(qbytes(doc.text()), QByteArray("[A]\nk=111\nj=22\r\ni=3\r\n\n[B]\nz=1\ny=new\r\n"
                                            "[C]\r\nc1=x\r\nC2=y\r\n[D]\r\nd1=x\r\n"));
    doc.writeString("A", "k", "1"); // back to the file's own value: the line as it was
    QVERIFY(doc.text().starts_with("[A]\nk=1\n"));
}

// New text in a UTF-16 file is written in the file's byte order, the code page's bytes as their
// characters (0xE8 is c with caron, 0x8A S with caron); the lines left alone keep their bytes.
void TestIniDocument::utf16Writes_data() {
    QTest::addColumn<bool>("bigEndian");
    QTest::newRow("FF FE") << false;
    QTest::newRow("FE FF") << true;
}

void TestIniDocument::utf16Writes() {
    QFETCH(bool, bigEndian);
    // Builds input and expected output from one text in the row's byte order, so the two rows
    // differ in nothing else.
    const auto encode = [&](const char* text) {
        return bigEndian ? utf16be(QString::fromUtf8(text)) : utf16(QString::fromUtf8(text));
    };
    // The comment line holds U+00E8, which would turn into U+010D if the line went through the
    // code page and back. The comparison below passes only if its bytes are left alone.
    IniDocument doc(bytes(encode("; \u010d\u00e9\u00e8\r\n[A]\r\nk=1\r\n")));
    QVERIFY(doc.isUtf16());
    doc.writeString("A", "k", "\xe9\xe8\x8a");
    doc.writeString("A", "j", "2");
    doc.writeString("B", "z", "");
    // The line ends and headers that are added must be two-byte units too; a single-byte CR LF
    // would shift everything after it.
    QCOMPARE(qbytes(doc.text()),
             encode("; \u010d\u00e9\u00e8\r\n[A]\r\nk=\u00e9\u010d\u0160\r\nj=2\r\n[B]\r\nz=\r\n"));
    const IniDocument back(doc.text());
    QCOMPARE(qbytes(back.readString("A", "k", "-")), QByteArray("\xe9\xe8\x8a"));
}

// A million lines and 100,000 sections: a quadratic index would not finish within the test's limit.
void TestIniDocument::largeFiles() {
    std::string lines = "[A]\r\n";
    for (int i = 0; i < 1000000; ++i)
        lines += "key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    IniDocument many(lines);
    // The last of a million keys, asked for in capitals, needs an index that ignores letter case.
    QCOMPARE(qbytes(many.readString("A", "KEY999999", "-")), QByteArray("999999"));
    const int keys = 205; // as many as a save of the first file format writes
    for (int i = 0; i < keys; ++i)
        many.writeString("A", "new" + std::to_string(i), "v");
    many.writeString("A", "key5", "five");
    const std::string text = many.text();
    // Each new key follows the one added before it, so the last one ends the file and new0 comes
    // right after the file's own last line.
    QVERIFY(text.ends_with("new" + std::to_string(keys - 1) + "=v\r\n"));
    QVERIFY(text.find("key999999=999999\r\nnew0=v\r\nnew1=v\r\n") != std::string::npos);
    QVERIFY(text.find("\r\nkey5=five\r\nkey6=6\r\n") != std::string::npos);

    std::string sections;
    for (int i = 0; i < 100000; ++i)
        sections += "[S" + std::to_string(i) + "]\nk=" + std::to_string(i) + "\n";
    IniDocument wide(sections);
    // A step of 997 samples 101 sections across the whole file, from 0 to 99700.
    for (int i = 0; i < 100000; i += 997)
        QCOMPARE(wide.readString("s" + std::to_string(i), "K", "-"), std::to_string(i));
    // Adds a key in the middle of the text for each section, which would be slow if every
    // insertion moved the rest of the file.
    for (int i = 0; i < 100000; ++i)
        wide.writeString("S" + std::to_string(i), "j", "x");
    const IniDocument back(wide.text());
    QCOMPARE(back.readString("S99999", "j", "-"), std::string("x"));
    QCOMPARE(back.readString("S99999", "k", "-"), std::string("99999"));
}

// Supplies a main() without an application object, since nothing here needs an event loop. The moc
// output is included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestIniDocument)
#include "tst_inidocument.moc"
