// SPDX-License-Identifier: GPL-3.0-or-later
// Our INI layer against the Windows profile functions, case by case (tests/wine/profile-cases.h):
// what a read of one key gives, and where a write puts a key or section in an existing file. The
// functions' answers are the recorded output of the Windows probe (tests/wine/profile-probe.c, run
// under Wine with the code page Windows-1250; tests/data/ini/profile-probe.txt). Where we answer
// otherwise on purpose, the case names our own answer and the reason. On Windows the test also asks
// the functions themselves: every read case, and every file our writer produced, key by key.
#include "files/ConfigFile.h"
#include "files/IniDocument.h"
#include "form/CodePage.h"
#include "wine/profile-cases.h"

#include <QtTest>

#include <map>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace tarnel;

namespace {

QByteArray qbytes(std::string_view s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}
std::string bytes(const QByteArray& a) {
    return std::string(a.constData(), static_cast<std::size_t>(a.size()));
}

std::string fileOf(const ProfileReadCase& c) {
    return std::string(c.head, c.headSize) + std::string(c.pad, 'x') + std::string(c.tail, c.tailSize);
}

// The probe's escapes undone: \\, \xHH, and c\*N for N times c.
std::string unescape(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out.push_back(s[i]);
        } else if (s[i + 1] == '\\') {
            out.push_back('\\');
            ++i;
        } else if (s[i + 1] == 'x' && i + 3 < s.size() + 0) {
            out.push_back(static_cast<char>(std::stoi(std::string(s.substr(i + 2, 2)), nullptr, 16)));
            i += 3;
        } else if (s[i + 1] == '*' && !out.empty()) {
            std::size_t end = i + 2;
            while (end < s.size() && s[end] >= '0' && s[end] <= '9')
                ++end;
            const std::size_t n = std::stoul(std::string(s.substr(i + 2, end - i - 2)));
            out.append(n - 1, out.back());
            i = end - 1;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

struct Recording {
    std::map<std::string, std::optional<std::string>> reads; // the A function's answer; nullopt: default
    std::map<std::string, std::string> writes;               // the file's bytes after the writes
};

const Recording& recording() {
    static const Recording r = [] {
        Recording rec;
        QFile f(qEnvironmentVariable("TARNEL_TEST_DATA") + QStringLiteral("/ini/profile-probe.txt"));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("missing the probe's recorded output tests/data/ini/profile-probe.txt");
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const std::string line = bytes(raw);
            if (line.starts_with("read ")) {
                // read NAME A N =VALUE | read NAME A N default
                const std::size_t nameEnd = line.find(' ', 5);
                const std::string name = line.substr(5, nameEnd - 5);
                if (line.compare(nameEnd + 1, 2, "A ") != 0)
                    continue;
                const std::size_t answer = line.find(' ', nameEnd + 3) + 1;
                rec.reads[name] = line.compare(answer, std::string::npos, "default") == 0
                                      ? std::nullopt
                                      : std::optional<std::string>(unescape(line.substr(answer + 1)));
            } else if (line.starts_with("write ")) {
                // write NAME R,R BYTES
                const std::size_t nameEnd = line.find(' ', 6);
                const std::size_t results = line.find(' ', nameEnd + 1);
                rec.writes[line.substr(6, nameEnd - 6)] = unescape(line.substr(results + 1));
            }
        }
        return rec;
    }();
    return r;
}

// Reads where we answer otherwise than the functions, on purpose. None of them touches a file that
// the functions wrote or a key that the configuration has.
struct OwnRead {
    const char* name;
    std::optional<std::string> ours;
    const char* why;
};
const OwnRead OwnReads[] = {
    {"comment-as-key", std::nullopt,
     "a line starting with \";\" is a comment; no key of ours starts with \";\""},
    {"indented-comment-as-key", std::nullopt, "as comment-as-key"},
    {"key-before-any-section-nameless", std::nullopt,
     "keys above the first section belong to none; the configuration has no nameless section"},
    {"empty-section-name", std::string("v"),
     "\"[]\" names the section \"\"; the functions see the nameless "
     "one above the first header there"},
    {"utf8-mark-value", std::string("\xC3\xA9"),
     "the text after a UTF-8 mark is taken byte for byte; Windows does not decode UTF-8 files either"},
};

// Writes where our file differs from the functions' (beyond the lines they rewrite in their own
// layout), with our bytes.
struct OwnWrite {
    const char* name;
    const char* ours;
    const char* why;
};
const OwnWrite OwnWrites[] = {
    {"value-with-blanks", "[A]\r\nk=\" on \"\r\nj=\"\t\"\r\n",
     "blanks at a value's ends are kept in quotes, which the functions remove on reading"},
    {"value-with-ctrl-z", "[A]\r\nk=\"v\x1a\"\r\nj=\"\v\"\r\n", "as value-with-blanks"},
    {"value-with-quotes", "[A]\r\nk=\"\"on\"\"\r\nj=\"'x'\"\r\n",
     "a value in quotes gets a pair more, which the functions remove on reading, so its own stay"},
    {"value-with-line-break", "[A]\r\nk='a\\r\\nb=c'\r\n",
     "a line break is stored in our escaped form; written raw it would end the value and add a key"},
};

const OwnRead* ownRead(std::string_view name) {
    for (const OwnRead& o : OwnReads)
        if (name == o.name)
            return &o;
    return nullptr;
}
const OwnWrite* ownWrite(std::string_view name) {
    for (const OwnWrite& o : OwnWrites)
        if (name == o.name)
            return &o;
    return nullptr;
}

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a';
}
std::string_view trim(std::string_view s) {
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A file's lines as a reader sees them, in order: blank lines left out, headers and key lines in one
// layout ("[name]", "name=value" with the value as read), every other line trimmed. Two files with
// the same outline read the same, and new keys and sections stand in the same places in both.
QByteArrayList outline(const std::string& file) {
    std::string text = file;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(file[i]); };
    if (file.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
        const bool big = byte(0) == 0xFE;
        text.clear();
        for (std::size_t i = 2; i + 1 < file.size(); i += 2) {
            const unsigned unit = big ? byte(i) << 8 | byte(i + 1) : byte(i) | byte(i + 1) << 8;
            const int b = unicodeToCodePage(unit);
            text.push_back(static_cast<char>(b >= 0 ? b : unit <= 0xFF ? static_cast<int>(unit) : '?'));
        }
    } else if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    QByteArrayList lines;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view lead = trim(std::string_view(text).substr(pos, end - pos));
        const std::size_t close = lead.rfind(']');
        const std::size_t eq = lead.find('=');
        if (lead.empty()) {
        } else if (lead.front() == '[' && close != std::string_view::npos) {
            lines << "[" + qbytes(trim(lead.substr(1, close - 1))) + "]";
        } else if (lead.front() != ';' && eq != std::string_view::npos) {
            lines << qbytes(trim(lead.substr(0, eq))) + "=" +
                         qbytes(IniDocument::decodeValue(lead.substr(eq + 1)));
        } else {
            lines << qbytes(lead);
        }
        if (end == text.size())
            break;
        pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

#ifdef _WIN32
// The file at a fresh path of its own (the functions keep files they read in a cache).
QString windowsFile(const std::string& content) {
    static int serial = 0;
    const QString path = QDir::temp().filePath(QStringLiteral("tarnel-profilerules-%1-%2.ini")
                                                   .arg(QCoreApplication::applicationPid())
                                                   .arg(++serial));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    f.write(qbytes(content));
    return QDir::toNativeSeparators(path);
}

std::optional<std::string> windowsRead(const QString& path, const char* section, const char* key) {
    static const char Default[] = "\x7f(default)";
    char buffer[2048] = {};
    const DWORD n = GetPrivateProfileStringA(section, key, Default, buffer, sizeof buffer,
                                             path.toLocal8Bit().constData());
    if (std::string_view(buffer) == Default)
        return std::nullopt;
    return std::string(buffer, n);
}
#endif

} // namespace

Q_DECLARE_METATYPE(std::optional<std::string>)

class TestProfileRules : public QObject {
    Q_OBJECT

private slots:
    void recordingHoldsEveryCase();
    void reads_data();
    void reads();
    void writes_data();
    void writes();
    void savedConfigurationReadsAlike();
};

// The recording is what the other tests compare with: a case added without recording it again
// would go untested.
void TestProfileRules::recordingHoldsEveryCase() {
    for (const ProfileReadCase& c : profileReadCases)
        QVERIFY2(recording().reads.count(c.name), c.name);
    for (const ProfileWriteCase& c : profileWriteCases)
        QVERIFY2(recording().writes.count(c.name), c.name);
}

void TestProfileRules::reads_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("asWindows"); // our answer is the functions' answer
    for (const ProfileReadCase& c : profileReadCases) {
        if (!c.section || !c.key) // lists of names: shown by the probe, not a rule of ours
            continue;
        const auto recorded = recording().reads.find(c.name);
        if (recorded == recording().reads.end())
            continue; // recordingHoldsEveryCase() fails
        const OwnRead* own = ownRead(c.name);
        const std::optional<std::string>& expected = own ? own->ours : recorded->second;
        QTest::newRow(c.name) << qbytes(fileOf(c)) << QByteArray(c.section) << QByteArray(c.key)
                              << expected.has_value() << qbytes(expected.value_or("")) << (own == nullptr);
    }
}

void TestProfileRules::reads() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(bool, found);
    QFETCH(QByteArray, expected);
    QFETCH(bool, asWindows);
    const IniDocument doc(bytes(file));
    const std::optional<std::string> v = doc.value(bytes(section), bytes(key));
    QCOMPARE(v.has_value(), found);
    if (v)
        QCOMPARE(qbytes(*v), expected);
    QCOMPARE(qbytes(doc.readString(bytes(section), bytes(key), "\x7f")),
             found ? expected : QByteArray("\x7f"));
#ifdef _WIN32
    // The functions themselves, where their answer does not hang on the system's code page.
    const bool codePageText = file.startsWith("\xFF\xFE") || file.startsWith("\xFE\xFF");
    if (asWindows && (!codePageText || GetACP() == 1250)) {
        const std::optional<std::string> w =
            windowsRead(windowsFile(bytes(file)), section.constData(), key.constData());
        QCOMPARE(w.has_value(), found);
        if (w)
            QCOMPARE(qbytes(*w), expected);
    }
#else
    Q_UNUSED(asWindows)
#endif
}

void TestProfileRules::writes_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < static_cast<int>(sizeof profileWriteCases / sizeof profileWriteCases[0]); ++i)
        QTest::newRow(profileWriteCases[i].name) << i;
}

// Our file after the same writes: the functions' outline (they lay out every line anew, so only the
// outline compares), or our own bytes where we differ on purpose; every value written reads back.
void TestProfileRules::writes() {
    QFETCH(int, index);
    const ProfileWriteCase& c = profileWriteCases[index];
    IniDocument doc(std::string(c.head, c.headSize));
    for (const ProfileWrite& w : c.writes)
        if (w.section)
            doc.writeString(w.section, w.key, w.value);
    const std::string ours = doc.text();
    if (const OwnWrite* own = ownWrite(c.name)) {
        QCOMPARE(qbytes(ours), QByteArray(own->ours));
    } else {
        const auto recorded = recording().writes.find(c.name);
        QVERIFY(recorded != recording().writes.end());
        QCOMPARE(outline(ours), outline(recorded->second));
    }
    const IniDocument back(ours);
#ifdef _WIN32
    const QString path = windowsFile(ours);
#endif
    for (const ProfileWrite& w : c.writes) {
        if (!w.section)
            break;
        bool last = true; // a later write of the same key wins
        for (const ProfileWrite* later = &w + 1; later < std::end(c.writes) && later->section; ++later)
            last = last && !(QByteArray(later->section).compare(w.section, Qt::CaseInsensitive) == 0 &&
                             QByteArray(later->key).compare(w.key, Qt::CaseInsensitive) == 0);
        if (!last)
            continue;
        QCOMPARE(qbytes(back.readString(w.section, w.key, "\x7f")), QByteArray(w.value));
#ifdef _WIN32
        const std::string value(w.value);
        if (value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos &&
            (!doc.isUtf16() || GetACP() == 1250))
            QCOMPARE(qbytes(windowsRead(path, w.section, w.key).value_or("\x7f")), QByteArray(w.value));
#endif
    }
}

// A whole Save onto a file the functions wrote (the fixture), with values that need our quoting:
// every key reads back as written, with our reader and (on Windows) with the functions.
void TestProfileRules::savedConfigurationReadsAlike() {
    QFile f(qEnvironmentVariable("TARNEL_TEST_DATA") + QStringLiteral("/ini/windows-written.tnl"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const std::string fixture = bytes(f.readAll());
    Settings settings;
    loadConfig(IniDocument(fixture), settings);
    settings.setText("memoSMSV1", " \x8A\x9A\xC8\xE8 \"alarm\" ");
    settings.setText("MemoDTMFZAP1", "'12'");
    for (const bool ontoTheFile : {false, true}) {
        const std::string saved = configFileText(settings, ontoTheFile ? fixture : std::string());
        const IniDocument back(saved);
#ifdef _WIN32
        const QString path = windowsFile(saved);
#endif
        int keys = 0;
        for (const ConfigFileSection& section : configFileSections())
            for (int index : section.keys) {
                const SettingInfo& info = Settings::info(index);
                const std::string expected = info.kind == SettingKind::RadioButton
                                                 ? (settings.isChecked(index) ? "1" : "0")
                                                 : settings.text(index);
                QCOMPARE(qbytes(back.readString(section.name, info.name, "\x7f")), qbytes(expected));
#ifdef _WIN32
                QCOMPARE(qbytes(windowsRead(path, section.name.c_str(), info.name.c_str()).value_or("\x7f")),
                         qbytes(expected));
#endif
                ++keys;
            }
        QCOMPARE(keys, 205);
    }
}

QTEST_APPLESS_MAIN(TestProfileRules)
#include "tst_profilerules.moc"
