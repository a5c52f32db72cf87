// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/InstallerTools.h"

#include "app/CoreTexts.h"
#include "app/Document.h"
#include "app/FileDialogs.h"
#include "app/MessageBoxes.h"
#include "app/NumberEdit.h"
#include "app/PortCombo.h"
#include "app/TfHlavny.h"
#include "app/TfNacitat.h"
#include "app/TransferFlow.h"
#include "files/ConfigSheet.h"
#include "files/DisplayText.h"
#include "files/ListsCsv.h"
#include "files/SaveFile.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QToolButton>

#include <optional>

namespace tarnel {

namespace {} // namespace

InstallerTools::InstallerTools(TfHlavny& window) : QObject(&window), m_window(window) {
    // In the command row, between the port list and the five buttons (the window places it).
    btnMore = new QToolButton(window.comboPort->parentWidget());
    btnMore->setObjectName(QStringLiteral("btnMore"));
    btnMore->setText(tr("&More..."));
    btnMore->setToolTip(tr("Lists to and from a spreadsheet, compare with the dialer, print (Alt+M)"));
    btnMore->setPopupMode(QToolButton::InstantPopup);
    menu = new QMenu(btnMore);
    menu->addAction(tr("&Export lists..."), this, &InstallerTools::exportLists);
    menu->addAction(tr("&Import lists..."), this, &InstallerTools::importLists);
    menu->addSeparator();
    menu->addAction(tr("&Compare with dialer..."), this, &InstallerTools::compareWithDialer);
    menu->addSeparator();
    menu->addAction(tr("&Print...") + QStringLiteral("\tCtrl+P"), this, &InstallerTools::printSheet);
    btnMore->setMenu(menu);

    for (int i = 0; i < Settings::count(); ++i)
        if (auto* edit = qobject_cast<NumberEdit*>(window.settingWidget(i)))
            connect(edit, &NumberEdit::multiLinePaste, this,
                    [this, i](const QString& text) { pasteIntoList(i, text); });
}

QString InstallerTools::chooseFile(bool save) {
    FileRequest request;
    request.save = save;
    request.parent = &m_window;
    request.filters = {tr("CSV files (*.csv)"), tr("All files (*)")};
    request.suffix = QStringLiteral("csv");
    request.mustExist = !save;
    // In the open file's folder (a site's lists beside its configuration), else where the last
    // lists file was, else the last folder.
    const Document& document = m_window.document();
    if (!document.currentFile().isEmpty() && !document.isBackup()) {
        request.folder = QFileInfo(document.currentFile()).absolutePath();
        request.name = QFileInfo(m_lastCsv).fileName();
    } else if (!m_lastCsv.isEmpty()) {
        request.name = m_lastCsv;
    } else {
        request.folder = document.lastFolder();
    }
    return FileDialogs::current().chooseFile(request);
}

void InstallerTools::exportLists() {
    const QString name = chooseFile(true);
    if (name.isEmpty())
        return;
    m_lastCsv = name;
    if (const auto failure = SaveFile::write(name, listsCsvText(m_window.settings())))
        reportError(&m_window, *failure);
}

void InstallerTools::importLists() {
    const QString name = chooseFile(false);
    if (name.isEmpty())
        return;
    m_lastCsv = name;
    const FileRead file = readFileBounded(name);
    if (file.status != FileRead::Status::Read) {
        reportError(&m_window, tr("Unable to read %1").arg(name));
        return;
    }
    const ListsCsvImport import = readListsCsv(file.bytes);
    if (!import.problems.empty()) {
        reportError(&m_window, tr("%1 has %n bad row(s); nothing was changed.", nullptr,
                                  static_cast<int>(import.problems.size()))
                                       .arg(QFileInfo(name).fileName()) +
                                   QStringLiteral("\n\n") +
                                   coreText(listsCsvReport(import.problems)).trimmed());
        return;
    }
    // A spreadsheet that took numbers for values drops their + and leading zeros: shown before
    // anything changes, and Cancel leaves the form as it is.
    const auto warnings = listsCsvWarnings(import, m_window.settings());
    if (!warnings.empty()) {
        Message m;
        m.parent = &m_window;
        m.icon = QMessageBox::Warning;
        m.text =
            tr("%1: a spreadsheet may have taken numbers for values and dropped their leading + or zeros:")
                .arg(QFileInfo(name).fileName()) +
            QStringLiteral("\n\n") + coreText(listsCsvReport(warnings)).trimmed() + QStringLiteral("\n\n") +
            tr("Import the lists as they are?");
        m.buttons = {Answer::Ok, Answer::Cancel};
        m.defaultAnswer = Answer::Cancel;
        m.escapeAnswer = Answer::Cancel;
        if (ask(m) != Answer::Ok)
            return;
    }
    m_window.document().replace(Document::Source::Merge, [&]() -> std::optional<QString> {
        applyListsCsv(import, m_window.settings());
        return QString();
    });
}

void InstallerTools::pasteIntoList(int index, const QString& text) {
    const PasteReport report = pasteNumbers(m_window.settings(), index, fromDisplayText(text));
    if (report.problems.empty())
        return;
    QString message = tr("%n number(s) put in from entry %1 on. Not put in:", nullptr, report.written)
                          .arg(report.firstItem) +
                      QStringLiteral("\n");
    for (const std::string& p : report.problems)
        message += QStringLiteral("\n") + coreText(toDisplayText(p));
    showMessage(&m_window, QMessageBox::Warning, applicationTitle(), message);
}

void InstallerTools::compareWithDialer() {
    if (!m_window.fNacitat)
        return;
    // The dialer is read into a form of its own: the window's form stays as it is.
    Settings dialer;
    TransferFlow& flow = m_window.transferFlow();
    const auto outcome = flow.readDialer(m_window.fNacitat, dialer, false);
    if (outcome == TransferOutcome::Failed)
        reportError(&m_window, flow.readFailure());
    if (outcome != TransferOutcome::Completed)
        return;
    const auto differences = compareForms(m_window.settings(), dialer, CompareScope::DialerMemory);
    Message m;
    m.parent = &m_window;
    m.caption = tr("Compare with dialer");
    m.text = differences.empty() ? tr("The dialer holds what the form holds.")
                                 : tr("%n setting(s) differ between the form and the dialer:", nullptr,
                                      static_cast<int>(differences.size()));
    m.columns = {tr("Setting"), tr("In the form"), tr("In the dialer")};
    for (const SettingDifference& d : differences) {
        const SettingInfo& info = Settings::info(d.index);
        m.rows.push_back({settingCaption(d.index), toDisplayText(d.left), toDisplayText(d.right)});
        m.rowTips << QString::fromStdString(info.name); // the file key, as tarnel diff prints it
    }
    m.buttons = {Answer::Close};
    if (!differences.empty())
        m.buttons.insert(m.buttons.begin(), Answer::TakeDialerValues);
    // Enter and Escape change nothing.
    m.defaultAnswer = Answer::Close;
    m.escapeAnswer = Answer::Close;
    if (ask(m) != Answer::TakeDialerValues)
        return;
    // The dialer's values replace the form's (through the document's door: its question first).
    m_window.document().replace(Document::Source::Merge, [&]() -> std::optional<QString> {
        // Lists first, each entry in ascending order, so the cascades keep them; then the rest, so
        // the texts a list's change would empty stand.
        Settings& form = m_window.settings();
        for (int pass = 0; pass < 2; ++pass)
            for (const SettingDifference& d : differences) {
                const SettingInfo& info = Settings::info(d.index);
                if ((info.kind == SettingKind::NumberEntry) != (pass == 0))
                    continue;
                if (info.kind == SettingKind::RadioButton) {
                    // The dialer knows an input type as one bit: take the pair as the read gave it.
                    for (int b : {d.index, radioPartner(d.index)})
                        if (dialer.isChecked(b))
                            form.setChecked(b, true);
                } else {
                    form.setText(d.index, dialer.text(d.index));
                }
            }
        return QString();
    });
}

SheetHeader InstallerTools::sheetHeader() const {
    // The file the form comes from ("not saved" on the sheet when none), and whether the form still
    // matches it.
    return {QFileInfo(m_window.currentFile()).fileName(), QDate::currentDate().toString(Qt::ISODate),
            m_window.document().isModified()};
}

void InstallerTools::printSheet() {
    const SheetHeader header = sheetHeader();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(tr("Tarnel configuration sheet"));
    if (!FileDialogs::current().choosePrinter(&m_window, printer))
        return;
    if (paintConfigSheet(printer, m_window.settings(), header) == 0)
        reportError(&m_window, tr("Unable to print the configuration sheet"));
}

} // namespace tarnel
