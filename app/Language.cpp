// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace tarnel {

namespace {

struct Translators {
    std::unique_ptr<QTranslator> plurals; // English, always, below the others
    std::unique_ptr<QTranslator> qt;
    std::unique_ptr<QTranslator> qtGaps; // what Qt's own translation lacks, asked before it
    std::unique_ptr<QTranslator> program;
};

Translators& installed() {
    static Translators t;
    return t;
}

} // namespace

void installPluralForms() {
    Translators& t = installed();
    if (t.plurals)
        return;
    auto plurals = std::make_unique<QTranslator>();
    if (plurals->load(QStringLiteral(":/i18n/tarnel_en.qm")) &&
        QCoreApplication::installTranslator(plurals.get()))
        t.plurals = std::move(plurals);
}

bool installTranslators(const QLocale& locale) {
    removeTranslators();
    installPluralForms(); // first, so that a translation installed after it is asked first
    Translators& t = installed();
    // Qt's own texts from the system's Qt translations; the program's from its resources.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(qt.get()))
        t.qt = std::move(qt);
    auto gaps = std::make_unique<QTranslator>();
    if (locale.language() != QLocale::English &&
        gaps->load(locale, QStringLiteral("tarnel_qt"), QStringLiteral("_"), QStringLiteral(":/i18n")) &&
        QCoreApplication::installTranslator(gaps.get()))
        t.qtGaps = std::move(gaps);
    // English is the program's own language (its plural forms are installed above).
    auto program = std::make_unique<QTranslator>();
    if (locale.language() != QLocale::English &&
        program->load(locale, QStringLiteral("tarnel"), QStringLiteral("_"), QStringLiteral(":/i18n")) &&
        QCoreApplication::installTranslator(program.get()))
        t.program = std::move(program);
    return t.program != nullptr;
}

void removeTranslators() {
    Translators& t = installed();
    for (auto* translator : {&t.program, &t.qtGaps, &t.qt}) {
        if (*translator)
            QCoreApplication::removeTranslator(translator->get());
        translator->reset();
    }
}

} // namespace tarnel
