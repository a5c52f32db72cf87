/* SPDX-License-Identifier: GPL-3.0-or-later */
/* INI texts that show the finer rules of the Windows profile functions: what a read of one key gives,
 * and what a write does to an existing file. Shared by the Windows probe (tests/wine/profile-probe.c,
 * which runs them through GetPrivateProfileString and WritePrivateProfileString) and the Linux test
 * of our INI layer (tests/core/tst_profilerules.cpp, which holds our results against the probe's
 * recorded output, tests/data/ini/profile-probe.txt). Plain C, so both sides compile it.
 *
 * A file is `head`, then `pad` times "x", then `tail` (for values longer than a read returns). A
 * section or key of NULL asks for the list of section or key names. Names of cases are unique and
 * hold no blank: the recorded output is keyed by them. */
#ifndef TARNEL_PROFILE_CASES_H
#define TARNEL_PROFILE_CASES_H

#include <stddef.h>

/* Expands to two initialisers, a pointer and a byte count, so one use fills two neighbouring
   fields, and parentheses around the expansion would break the rows. The size comes from sizeof
   less the closing NUL, not from strlen, because several texts hold NUL bytes: for "k=a\0b" strlen
   would give 3, this gives 5. The argument must be a string literal (or a char array); for a
   pointer, sizeof would give the pointer's own size. An empty literal gives a valid pointer and 0. */
#define PROFILE_BYTES(s) s, sizeof(s) - 1

/* One file and one question put to it. The rows are initialised by position, and PROFILE_BYTES and
   NO_TAIL each cover two fields, so head must stay directly before headSize and tail before
   tailSize; a field moved or inserted here shifts the values in the table. No expected answer is
   stored: the probe asks both the A and the W function and prints what they give. */
struct ProfileReadCase {
    /* Printed as the second word of the output line, where a blank would shift the words after it.
       "ctrl-z-at-end" stands in both tables; the leading word, read or write, keeps those lines
       apart. */
    const char* name;
    /* Raw bytes, written to the file unchanged. They may hold NUL bytes or UTF-16 text, so they
       are to be used with headSize and not as a C string. */
    const char* head;
    size_t headSize;
    /* Number of "x" bytes between head and tail, 0 for a text that head holds alone. It saves
       literals of thousands of characters. In "value-2047" the 7 bytes of head, 2047 of pad and 2
       of tail make a file of 2056 bytes. */
    size_t pad;
    /* Copied with memcpy even when tailSize is 0, so it has to be a valid pointer and not NULL;
       NO_TAIL provides one. */
    const char* tail;
    size_t tailSize;
    /* NULL and "" are different questions: NULL asks for the list of names, "" looks for a section
       whose name is empty, as in "empty-section-name". The probe widens it with the system's ANSI
       code page for the W function and hands NULL on as NULL, so bytes above 0x7F depend on that
       code page. */
    const char* section;
    /* A C string, so it cannot itself contain a NUL: "nul-in-name" has the bytes k, NUL, x as a
       name in the file but can ask only for "k". NULL with a section set asks for that section's
       key names. */
    const char* key;
};

/* The arguments of one WritePrivateProfileStringA call, without the path. In that function a NULL
   key deletes the section and a NULL value deletes the key; no row below does either, so the table
   covers replacing and adding only. */
struct ProfileWrite {
    const char* section;
    const char* key;
    /* "" writes a key with an empty value, which is not the same as NULL. Blanks, quotes and even
       a line break are passed as they stand, since how they arrive in the file is what the
       "value-with-..." rows show. */
    const char* value;
};

/* A starting file and the writes made to it in order. The writes share one file, so a later one
   meets what the earlier ones left, and the bytes are read back and printed only after the last:
   the output shows each call's result but not the states in between. */
struct ProfileWriteCase {
    const char* name;
    const char* head;
    size_t headSize;
    /* Elements a row leaves out are zeroed by C, and their NULL section ends the loop.
       "save-order" fills all four and has no such end mark, so a loop over this array must also
       stop at 4, as the probe's does; a larger array needs that bound raised with it. */
    struct ProfileWrite writes[4]; /* up to the first with a NULL section */
};

/* Fills both tail and tailSize, with "" and 0. In the row "plain", the items 0, NO_TAIL, "A", "k"
   therefore set five fields: pad, tail, tailSize, section and key. */
#define NO_TAIL PROFILE_BYTES("")

/* The probe takes the number of rows from sizeof, and the index only names the temporary file, so
   rows can be added anywhere; the recorded output then has to be made anew. The length rows
   surround a buffer of 2048 characters, which holds 2047 and the closing NUL. "quoted-value-2048"
   has 2046 "x" between two quotes: 2048 characters as written, 2046 without quotes, which shows on
   which side of the unquoting the limit falls. In "utf16le-beyond-latin1" the character U+010D is
   the bytes 0D 01, which a bytewise reader would take for a carriage return. */
static const struct ProfileReadCase profileReadCases[] = {
    {"plain", PROFILE_BYTES("[A]\r\nk=v\r\n"), 0, NO_TAIL, "A", "k"},
    {"missing-key", PROFILE_BYTES("[A]\r\nk=v\r\n"), 0, NO_TAIL, "A", "j"},
    {"missing-section", PROFILE_BYTES("[A]\r\nk=v\r\n"), 0, NO_TAIL, "B", "k"},
    {"empty-file", PROFILE_BYTES(""), 0, NO_TAIL, "A", "k"},
    /* blanks */
    {"blanks-around-name-and-value", PROFILE_BYTES("[A]\r\n  k  =  v w  \r\n"), 0, NO_TAIL, "A", "k"},
    {"tabs-around-name-and-value", PROFILE_BYTES("[A]\r\n\tk\t=\tv\t\r\n"), 0, NO_TAIL, "A", "k"},
    {"blank-inside-name", PROFILE_BYTES("[A]\r\nmy key = v\r\n"), 0, NO_TAIL, "A", "my key"},
    {"blanks-inside-brackets", PROFILE_BYTES("[ A ]\r\nk=v\r\n"), 0, NO_TAIL, "A", "k"},
    {"blanks-before-bracket", PROFILE_BYTES("  [A]\r\nk=v\r\n"), 0, NO_TAIL, "A", "k"},
    {"only-blanks-value", PROFILE_BYTES("[A]\r\nk=   \r\n"), 0, NO_TAIL, "A", "k"},
    /* quotes */
    {"double-quotes", PROFILE_BYTES("[A]\r\nk=\"v w\"\r\n"), 0, NO_TAIL, "A", "k"},
    {"single-quotes", PROFILE_BYTES("[A]\r\nk='v'\r\n"), 0, NO_TAIL, "A", "k"},
    {"quotes-keep-inner-blanks", PROFILE_BYTES("[A]\r\nk=  \" v \"  \r\n"), 0, NO_TAIL, "A", "k"},
    {"doubled-quotes", PROFILE_BYTES("[A]\r\nk=\"\"v\"\"\r\n"), 0, NO_TAIL, "A", "k"},
    {"quotes-not-matching", PROFILE_BYTES("[A]\r\nk=\"v'\r\n"), 0, NO_TAIL, "A", "k"},
    {"lone-quote", PROFILE_BYTES("[A]\r\nk=\"\r\n"), 0, NO_TAIL, "A", "k"},
    {"empty-quotes", PROFILE_BYTES("[A]\r\nk=''\r\n"), 0, NO_TAIL, "A", "k"},
    {"quote-in-front-only", PROFILE_BYTES("[A]\r\nk=\"a\r\n"), 0, NO_TAIL, "A", "k"},
    {"quote-at-end-only", PROFILE_BYTES("[A]\r\nk=a\"\r\n"), 0, NO_TAIL, "A", "k"},
    {"quote-inside-quotes", PROFILE_BYTES("[A]\r\nk=\"a\"b\"\r\n"), 0, NO_TAIL, "A", "k"},
    {"quoted-name", PROFILE_BYTES("[A]\r\n\"k\"=v\r\n"), 0, NO_TAIL, "A", "k"},
    /* comments */
    {"comment-before-key", PROFILE_BYTES("[A]\r\n;k=x\r\nk=v\r\n"), 0, NO_TAIL, "A", "k"},
    {"comment-as-key", PROFILE_BYTES("[A]\r\n;k=x\r\n"), 0, NO_TAIL, "A", ";k"},
    {"indented-comment-as-key", PROFILE_BYTES("[A]\r\n  ;k=x\r\n"), 0, NO_TAIL, "A", ";k"},
    {"hash-line", PROFILE_BYTES("[A]\r\n#k=x\r\n"), 0, NO_TAIL, "A", "#k"},
    {"semicolon-in-value", PROFILE_BYTES("[A]\r\nk=v ;c\r\n"), 0, NO_TAIL, "A", "k"},
    {"equals-in-value", PROFILE_BYTES("[A]\r\nk=a=b\r\n"), 0, NO_TAIL, "A", "k"},
    {"commented-header", PROFILE_BYTES(";[A]\r\nk=v\r\n"), 0, NO_TAIL, "A", "k"},
    {"key-list-with-comments", PROFILE_BYTES("[A]\r\n;c=1\r\nk=v\r\n; note\r\n\r\nj\r\n=w\r\n"), 0, NO_TAIL,
     "A", NULL},
    /* keys before any section */
    {"key-before-any-section", PROFILE_BYTES("k=v\r\n[A]\r\nj=w\r\n"), 0, NO_TAIL, "A", "k"},
    {"key-before-any-section-nameless", PROFILE_BYTES("k=v\r\n[A]\r\nj=w\r\n"), 0, NO_TAIL, "", "k"},
    {"section-list", PROFILE_BYTES("k=v\r\n[A]\r\nj=w\r\n[ B ]\r\n[a]\r\n[C] x\r\n"), 0, NO_TAIL, NULL, NULL},
    /* duplicates */
    {"duplicate-section-first", PROFILE_BYTES("[A]\r\nk=1\r\n[B]\r\nk=b\r\n[a]\r\nk=2\r\nj=3\r\n"), 0,
     NO_TAIL, "A", "k"},
    {"duplicate-section-later-key", PROFILE_BYTES("[A]\r\nk=1\r\n[B]\r\nk=b\r\n[a]\r\nk=2\r\nj=3\r\n"), 0,
     NO_TAIL, "A", "j"},
    {"duplicate-key", PROFILE_BYTES("[A]\r\nk=1\r\nK=2\r\n"), 0, NO_TAIL, "A", "k"},
    /* empty values and lines without "=" */
    {"empty-value", PROFILE_BYTES("[A]\r\nk=\r\nj=w\r\n"), 0, NO_TAIL, "A", "k"},
    {"empty-value-at-end", PROFILE_BYTES("[A]\r\nk="), 0, NO_TAIL, "A", "k"},
    {"line-without-equals-then-key", PROFILE_BYTES("[A]\r\nk\r\nk=v\r\n"), 0, NO_TAIL, "A", "k"},
    {"line-without-equals", PROFILE_BYTES("[A]\r\njunk\r\n"), 0, NO_TAIL, "A", "junk"},
    {"empty-name", PROFILE_BYTES("[A]\r\n=v\r\nk=w\r\n"), 0, NO_TAIL, "A", "k"},
    /* line ends */
    {"crlf", PROFILE_BYTES("[A]\r\nk=v\r\nj=w\r\n"), 0, NO_TAIL, "A", "j"},
    {"lf", PROFILE_BYTES("[A]\nk=v\nj=w\n"), 0, NO_TAIL, "A", "j"},
    {"lone-cr-first", PROFILE_BYTES("[A]\rk=v\rj=w"), 0, NO_TAIL, "A", "k"},
    {"lone-cr-second", PROFILE_BYTES("[A]\rk=v\rj=w"), 0, NO_TAIL, "A", "j"},
    {"lone-cr-after-crlf", PROFILE_BYTES("[A]\r\nk=v\rj=w\r\n"), 0, NO_TAIL, "A", "k"},
    {"lone-cr-after-crlf-second", PROFILE_BYTES("[A]\r\nk=v\rj=w\r\n"), 0, NO_TAIL, "A", "j"},
    {"mixed-ends", PROFILE_BYTES("[A]\r\nk=v\nj=w\r\nz=x"), 0, NO_TAIL, "A", "z"},
    {"lf-cr", PROFILE_BYTES("[A]\n\rk=v\n\r"), 0, NO_TAIL, "A", "k"},
    {"cr-cr-lf", PROFILE_BYTES("[A]\r\r\nk=v\r\r\n"), 0, NO_TAIL, "A", "k"},
    {"no-end-on-last-line", PROFILE_BYTES("[A]\r\nk=v"), 0, NO_TAIL, "A", "k"},
    {"ctrl-z-at-end", PROFILE_BYTES("[A]\r\nk=v\x1a"), 0, NO_TAIL, "A", "k"},
    {"blank-lines", PROFILE_BYTES("\r\n\r\n[A]\r\n\r\n\r\nk=v\r\n\r\n"), 0, NO_TAIL, "A", "k"},
    /* byte-order marks */
    {"utf8-mark", PROFILE_BYTES("\xEF\xBB\xBF[A]\r\nk=v\r\n[B]\r\nj=w\r\n"), 0, NO_TAIL, "A", "k"},
    {"utf8-mark-second-section", PROFILE_BYTES("\xEF\xBB\xBF[A]\r\nk=v\r\n[B]\r\nj=w\r\n"), 0, NO_TAIL, "B",
     "j"},
    {"utf8-mark-value", PROFILE_BYTES("\xEF\xBB\xBF[A]\r\nk=\xC3\xA9\r\n"), 0, NO_TAIL, "A", "k"},
    {"utf16le-mark", PROFILE_BYTES("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0v\0\xE9\0\r\0\n\0"), 0, NO_TAIL, "A", "k"},
    {"utf16le-beyond-latin1", PROFILE_BYTES("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\x0D\x01\r\0\n\0"), 0, NO_TAIL,
     "A", "k"},
    {"utf16be-mark", PROFILE_BYTES("\xFE\xFF\0[\0A\0]\0\r\0\n\0k\0=\0v\0\r\0\n"), 0, NO_TAIL, "A", "k"},
    /* letter case */
    {"other-case", PROFILE_BYTES("[cas]\r\nSPINCAS=999\r\n"), 0, NO_TAIL, "CAS", "spinCas"},
    {"non-ascii-case", PROFILE_BYTES("[\xC8]\r\n\xC1=v\r\n"), 0, NO_TAIL, "\xE8", "\xE1"},
    /* value length */
    {"value-2046", PROFILE_BYTES("[A]\r\nk="), 2046, PROFILE_BYTES("\r\n"), "A", "k"},
    {"value-2047", PROFILE_BYTES("[A]\r\nk="), 2047, PROFILE_BYTES("\r\n"), "A", "k"},
    {"value-2048", PROFILE_BYTES("[A]\r\nk="), 2048, PROFILE_BYTES("\r\n"), "A", "k"},
    {"value-3000", PROFILE_BYTES("[A]\r\nk="), 3000, PROFILE_BYTES("yz\r\n"), "A", "k"},
    {"value-3000-next-key", PROFILE_BYTES("[A]\r\nk="), 3000, PROFILE_BYTES("\r\nj=w\r\n"), "A", "j"},
    {"quoted-value-2047", PROFILE_BYTES("[A]\r\nk=\""), 2045, PROFILE_BYTES("\"\r\n"), "A", "k"},
    {"quoted-value-2048", PROFILE_BYTES("[A]\r\nk=\""), 2046, PROFILE_BYTES("\"\r\n"), "A", "k"},
    {"quoted-value-3000", PROFILE_BYTES("[A]\r\nk=\""), 3000, PROFILE_BYTES("\"\r\n"), "A", "k"},
    {"blank-padded-value-3000", PROFILE_BYTES("[A]\r\nk=   "), 3000, PROFILE_BYTES("   \r\n"), "A", "k"},
    /* NUL bytes */
    {"nul-in-value", PROFILE_BYTES("[A]\r\nk=a\0b\r\nj=w\r\n"), 0, NO_TAIL, "A", "k"},
    {"nul-in-quoted-value", PROFILE_BYTES("[A]\r\nk=\"a\0b\"\r\n"), 0, NO_TAIL, "A", "k"},
    {"nul-in-escaped-form", PROFILE_BYTES("[A]\r\nk='a\\n\0'\r\n"), 0, NO_TAIL, "A", "k"},
    {"nul-in-value-next-key", PROFILE_BYTES("[A]\r\nk=a\0b\r\nj=w\r\n"), 0, NO_TAIL, "A", "j"},
    {"nul-in-name", PROFILE_BYTES("[A]\r\nk\0x=v\r\nj=w\r\n"), 0, NO_TAIL, "A", "k"},
    {"nul-line-then-key", PROFILE_BYTES("[A]\r\n\0\r\nj=w\r\n"), 0, NO_TAIL, "A", "j"},
    {"nul-before-section", PROFILE_BYTES("\0[A]\r\nk=v\r\n"), 0, NO_TAIL, "A", "k"},
    {"nul-in-header", PROFILE_BYTES("[A\0]\r\nk=v\r\n"), 0, NO_TAIL, "A", "k"},
    /* section headers */
    {"text-after-bracket", PROFILE_BYTES("[A] x\r\nk=v\r\n"), 0, NO_TAIL, "A", "k"},
    {"two-closing-brackets", PROFILE_BYTES("[A] x ] y\r\nk=v\r\n"), 0, NO_TAIL, "A", "k"},
    {"two-closing-brackets-long-name", PROFILE_BYTES("[A] x ] y\r\nk=v\r\n"), 0, NO_TAIL, "A] x", "k"},
    {"header-without-bracket", PROFILE_BYTES("[A\r\nk=v\r\n"), 0, NO_TAIL, "A", "k"},
    {"header-without-bracket-keeps-section", PROFILE_BYTES("[A]\r\nk=v\r\n[B\r\nj=w\r\n"), 0, NO_TAIL, "A",
     "j"},
    {"empty-section-name", PROFILE_BYTES("[]\r\nk=v\r\n"), 0, NO_TAIL, "", "k"},
    {"header-and-key-on-one-line", PROFILE_BYTES("[A]k=v\r\nj=w\r\n"), 0, NO_TAIL, "A", "k"},
    {"bracket-in-key-line", PROFILE_BYTES("[A]\r\nk[1]=v\r\n"), 0, NO_TAIL, "A", "k[1]"},
    /* which characters count as blanks */
    {"vertical-tab-and-form-feed", PROFILE_BYTES("[A]\r\nk=\v\fv\v\f\r\n"), 0, NO_TAIL, "A", "k"},
    {"ctrl-z-around-value", PROFILE_BYTES("[A]\r\nk=\x1av\x1a\r\n"), 0, NO_TAIL, "A", "k"},
    {"ctrl-z-quoted", PROFILE_BYTES("[A]\r\nk=\"v\x1a\"\r\n"), 0, NO_TAIL, "A", "k"},
    {"ctrl-z-in-name", PROFILE_BYTES("[A]\r\n\x1ak\x1a=v\r\n"), 0, NO_TAIL, "A", "k"},
    {"no-break-space-around-value", PROFILE_BYTES("[A]\r\nk=\xa0v\xa0\r\n"), 0, NO_TAIL, "A", "k"},
    {"byte-85-around-value", PROFILE_BYTES("[A]\r\nk=\x85v\x85\r\n"), 0, NO_TAIL, "A", "k"},
    {"control-bytes-around-value", PROFILE_BYTES("[A]\r\nk=\x01\x1c\x1f\x7fv\x01\x1c\x1f\x7f\r\n"), 0,
     NO_TAIL, "A", "k"},
    {"vertical-tab-before-bracket", PROFILE_BYTES("\v[A]\r\nk=v\r\n"), 0, NO_TAIL, "A", "k"},
    {"blank-before-quote-inside", PROFILE_BYTES("[A]\r\nk=\" v\" \r\n"), 0, NO_TAIL, "A", "k"},
    /* Windows-1250 bytes */
    {"cp1250-value", PROFILE_BYTES("[A]\r\nk=\x80\x81\x83\x88\x8A\x90\x98\x9A\xA0\xA9\xC8\xE8\xF0\xFF\r\n"),
     0, NO_TAIL, "A", "k"},
    {"cp1250-names", PROFILE_BYTES("[\xC8\xC1]\r\n\xE8\x9A=v\r\n"), 0, NO_TAIL, "\xC8\xC1", "\xE8\x9A"},
};

/* Each result is judged by the whole file's bytes, not by reading the key back, so changes to
   neighbouring lines, blanks, line ends or a byte-order mark show too. In "replace-two-brackets"
   the header can be read as "A" or as "A] x"; writing to both names shows which one finds the
   existing line. In the UTF-16 row the digit 1 is spelt \x31 because "\01" would be read as one
   octal escape. A \x escape likewise takes in all hex digits that follow it, so a new text must
   not put one directly behind. */
static const struct ProfileWriteCase profileWriteCases[] = {
    {"replace-in-place", PROFILE_BYTES("; mine\r\n[A]\r\n  k = old ; x \r\nz=1\r\n"), {{"A", "k", "new"}}},
    {"replace-quoted", PROFILE_BYTES("[A]\r\nk=\"old\"\r\n"), {{"A", "k", "new"}}},
    {"replace-same-value", PROFILE_BYTES("[A]\r\n k = \"v\" \r\n"), {{"A", "k", "v"}}},
    {"replace-other-case", PROFILE_BYTES("[tcv]\r\nEDITTCV1_1=1\r\n"), {{"TCV", "editTCV1_1", "2"}}},
    {"replace-empty", PROFILE_BYTES("[A]\r\nk=\r\nz=1\r\n"), {{"A", "k", "5"}}},
    {"replace-with-empty", PROFILE_BYTES("[A]\r\nk=1\r\n"), {{"A", "k", ""}}},
    {"replace-first-duplicate", PROFILE_BYTES("[A]\r\nk=1\r\nk=2\r\n"), {{"A", "k", "3"}}},
    {"replace-in-duplicate-section", PROFILE_BYTES("[A]\r\nk=1\r\n[A]\r\nj=2\r\n"), {{"A", "j", "5"}}},
    {"replace-line-without-equals", PROFILE_BYTES("[A]\r\nk\r\nz=1\r\n"), {{"A", "k", "v"}}},
    {"replace-beside-comment", PROFILE_BYTES("[A]\r\n;k=x\r\nz=1\r\n"), {{"A", "k", "v"}}},
    {"replace-at-end-without-line-end", PROFILE_BYTES("[A]\r\nk="), {{"A", "k", "v"}}},
    {"replace-lf", PROFILE_BYTES("[A]\nk=1\nz=2\n"), {{"A", "k", "9"}}},
    {"replace-lone-cr", PROFILE_BYTES("[A]\rk=1\rz=2"), {{"A", "k", "9"}}},
    {"replace-after-text-after-bracket", PROFILE_BYTES("[A] x\r\nk=1\r\n"), {{"A", "k", "2"}}},
    {"replace-keeps-other-lines",
     PROFILE_BYTES("; head\r\n\r\n[A]\r\n; c\r\n  x = 1 \r\n\r\nk=1\r\n\r\n[B]\r\nz=\"q\"\r\n"),
     {{"A", "k", "2"}}},
    {"replace-keeps-other-bytes",
     PROFILE_BYTES("[A]\r\nx=\xff\x80\r\nk=1\r\n\x01\x02 junk\r\n"),
     {{"A", "k", "\xe9"}}},
    {"add-key-before-next-section",
     PROFILE_BYTES("[A]\r\nk=1\r\n\r\n; note\r\n[B]\r\nz=2\r\n"),
     {{"A", "j", "3"}}},
    {"add-key-section-at-end-blank-lines", PROFILE_BYTES("[A]\r\nk=1\r\n\r\n\r\n"), {{"A", "j", "3"}}},
    {"add-key-section-without-keys", PROFILE_BYTES("[A]\r\n; only\r\n[B]\r\n"), {{"a", "k", "v"}}},
    {"add-key-empty-section-before-next", PROFILE_BYTES("[A]\r\n[B]\r\nz=1\r\n"), {{"A", "k", "v"}}},
    {"add-key-last-line-without-end", PROFILE_BYTES("[A]\r\nk=1"), {{"A", "j", "2"}}},
    {"add-key-header-last-without-end", PROFILE_BYTES("[A]"), {{"A", "j", "2"}}},
    {"add-key-first-duplicate-section", PROFILE_BYTES("[A]\r\nk=1\r\n[A]\r\nz=2\r\n"), {{"A", "j", "5"}}},
    {"add-key-blanks-in-brackets", PROFILE_BYTES("[ A ]\r\nk=1\r\n"), {{"A", "j", "2"}}},
    {"add-key-lf", PROFILE_BYTES("[A]\nk=1\n[B]\nz=2\n"), {{"A", "j", "3"}}},
    {"add-section", PROFILE_BYTES("[A]\r\nk=1\r\n"), {{"B", "j", "2"}}},
    {"add-section-last-line-without-end", PROFILE_BYTES("[A]\r\nk=1"), {{"B", "j", "2"}}},
    {"add-section-after-blank-lines", PROFILE_BYTES("[A]\r\nk=1\r\n\r\n"), {{"B", "j", "2"}}},
    {"add-section-after-comment", PROFILE_BYTES("; c"), {{"B", "j", ""}}},
    {"add-section-lf", PROFILE_BYTES("[A]\nk=1\n"), {{"B", "j", "2"}}},
    {"add-section-empty-file", PROFILE_BYTES(""), {{"B", "j", "2"}}},
    {"add-section-keys-before-any", PROFILE_BYTES("k=v\r\n[A]\r\nj=w\r\n"), {{"B", "z", "1"}}},
    {"value-with-blanks", PROFILE_BYTES("[A]\r\nk=1\r\n"), {{"A", "k", " on "}, {"A", "j", "\t"}}},
    {"value-with-quotes", PROFILE_BYTES("[A]\r\nk=1\r\n"), {{"A", "k", "\"on\""}, {"A", "j", "'x'"}}},
    {"value-cp1250", PROFILE_BYTES("[A]\r\nk=1\r\n"), {{"A", "k", "\x8A\x9A\xC8\xE8"}}},
    {"utf8-mark-replace", PROFILE_BYTES("\xEF\xBB\xBF[A]\r\nk=1\r\n"), {{"A", "k", "2"}}},
    {"utf16le-replace-and-add",
     PROFILE_BYTES("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\x31\0\r\0\n\0"),
     {{"A", "k", "\xe9"}, {"A", "j", "2"}, {"B", "z", ""}}},
    {"save-order",
     PROFILE_BYTES("[A]\r\nk=1\r\n\r\n[B]\r\nz=1\r\n"),
     {{"B", "y", "new"}, {"A", "j", "2"}, {"A", "i", "3"}, {"C", "c1", "x"}}},
    {"ctrl-z-at-end", PROFILE_BYTES("[A]\r\nk=1\r\n\x1a"), {{"A", "j", "2"}}},
    {"value-with-ctrl-z", PROFILE_BYTES("[A]\r\nk=1\r\n"), {{"A", "k", "v\x1a"}, {"A", "j", "\v"}}},
    {"value-with-line-break", PROFILE_BYTES("[A]\r\nk=1\r\n"), {{"A", "k", "a\r\nb=c"}}},
    {"add-key-after-comment-before-blank",
     PROFILE_BYTES("[A]\r\nk=1\r\n; c\r\n\r\n[B]\r\n"),
     {{"A", "j", "2"}}},
    {"add-key-after-line-without-equals",
     PROFILE_BYTES("[A]\r\nk=1\r\njunk\r\n\r\n[B]\r\n"),
     {{"A", "j", "2"}}},
    {"replace-header-without-bracket",
     PROFILE_BYTES("[A]\r\nk=1\r\n[B\r\nj=1\r\n"),
     {{"A", "j", "2"}, {"B", "z", "3"}}},
    {"replace-two-brackets", PROFILE_BYTES("[A] x ] y\r\nk=1\r\n"), {{"A] x", "k", "2"}, {"A", "k", "3"}}},
    {"replace-nul-in-value", PROFILE_BYTES("[A]\r\nk=a\0b\r\nj=1\r\n"), {{"A", "j", "2"}}},
};

#endif
