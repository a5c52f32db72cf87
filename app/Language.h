// SPDX-License-Identifier: GPL-3.0-or-later
// The program's language: Qt's translation of its own texts (dialog buttons, file dialogs) and the
// program's translation, both chosen for the user's locale; English needs neither.
#pragma once

#include <QLocale>

namespace tarnel {

// Installs Qt's and the program's translations for `locale` into the application, replacing any
// installed before. Returns whether the program has a translation for it.
bool installTranslators(const QLocale& locale = QLocale::system());

// Back to the English texts.
void removeTranslators();

// The English plural forms of the program's texts ("1 setting differs", "2 settings differ"),
// installed below any other translation; every window makes sure of them. Idempotent.
void installPluralForms();

} // namespace tarnel
