#include "app/InstallerTools.h"

#include "app/Dialogs.h"
#include "app/FileDialogs.h"
#include "app/NumberEdit.h"
#include "app/TfHlavny.h"
#include "app/TfNacitat.h"
#include "files/ConfigSheet.h"
#include "files/DisplayText.h"
#include "files/ListsCsv.h"
#include "files/SaveFile.h"

#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace tarnel {

namespace {

std::optional<QString> nextFileName;
std::function<void(CompareDialog&)> compareHook;

QString qs(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

} // namespace

// Built from the constructor of the main window, after its command row.
void TfHlavny::buildInstallerTools() {
    m_installer = new InstallerTools(*this);
}

CompareDialog::CompareDialog(const std::vector<SettingDifference>& differences, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("CompareDialog"));
    setWindowTitle(QStringLiteral("Compare with dialer"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        differences.empty()
            ? QStringLiteral("The dialer holds what the form holds.")
            : QStringLiteral("%1 settings differ between the form and the dialer:").arg(differences.size()),
        this));
    table = new QTableWidget(static_cast<int>(differences.size()), 3, this);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Setting"), QStringLiteral("In the form"), QStringLiteral("In the dialer")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < static_cast<int>(differences.size()); ++row) {
        const SettingDifference& d = differences[static_cast<std::size_t>(row)];
        const SettingInfo& info = Settings::info(d.index);
        auto* name = new QTableWidgetItem(qs(info.accessibleName));
        name->setToolTip(qs(info.name)); // the file key, as tarnel diff prints it
        table->setItem(row, 0, name);
        table->setItem(row, 1, new QTableWidgetItem(toDisplayText(d.left)));
        table->setItem(row, 2, new QTableWidgetItem(toDisplayText(d.right)));
    }
    table->resizeColumnsToContents();
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox(this);
    btnTake = buttons->addButton(QStringLiteral("Take the dialer's values"), QDialogButtonBox::AcceptRole);
    btnClose = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    btnTake->setEnabled(!differences.empty());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 400);
}

InstallerTools::InstallerTools(TfHlavny& window) : QObject(&window), m_window(window) {
    // In the command row, between the port list and the five buttons (the window places it).
    btnMore = new QToolButton(window.comboPort->parentWidget());
    btnMore->setObjectName(QStringLiteral("btnMore"));
    btnMore->setText(QStringLiteral("&More..."));
    btnMore->setToolTip(
        QStringLiteral("Lists to and from a spreadsheet, compare with the dialer, print (Alt+M)"));
    btnMore->setPopupMode(QToolButton::InstantPopup);
    menu = new QMenu(btnMore);
    menu->addAction(QStringLiteral("&Export lists..."), this, &InstallerTools::exportLists);
    menu->addAction(QStringLiteral("&Import lists..."), this, &InstallerTools::importLists);
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Compare with dialer..."), this, &InstallerTools::compareWithDialer);
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Print..."), this, &InstallerTools::printSheet);
    btnMore->setMenu(menu);

    for (int i = 0; i < Settings::count(); ++i)
        if (auto* edit = qobject_cast<NumberEdit*>(window.settingWidget(i)))
            connect(edit, &NumberEdit::multiLinePaste, this,
                    [this, i](const QString& text) { pasteIntoList(i, text); });
}

void InstallerTools::setNextFileName(const QString& name) {
    nextFileName = name;
}

void InstallerTools::setCompareHook(std::function<void(CompareDialog&)> hook) {
    compareHook = std::move(hook);
}

QString InstallerTools::chooseFile(bool save, const QString& filter, const QString& suffix) {
    if (nextFileName) {
        const QString name = *nextFileName;
        nextFileName.reset();
        return name;
    }
    QFileDialog dialog(&m_window);
    dialog.setNameFilters({filter, QStringLiteral("All files (*)")});
    dialog.setDefaultSuffix(suffix);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!m_lastCsv.isEmpty() && suffix == QLatin1String("csv"))
        dialog.selectFile(m_lastCsv);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

void InstallerTools::exportLists() {
    const QString name = chooseFile(true, QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
    if (name.isEmpty())
        return;
    m_lastCsv = name;
    if (const auto failure = SaveFile::write(name, listsCsvText(m_window.settings())))
        reportError(&m_window, *failure);
}

void InstallerTools::importLists() {
    const QString name = chooseFile(false, QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
    if (name.isEmpty())
        return;
    m_lastCsv = name;
    const FileRead file = readFileBounded(name);
    if (file.status != FileRead::Status::Read) {
        reportError(&m_window, "Unable to read " + name.toStdString());
        return;
    }
    const ListsCsvImport import = readListsCsv(file.bytes);
    if (!import.problems.empty()) {
        reportError(&m_window, QStringLiteral("%1 has %2 bad rows; nothing was changed.\n\n")
                                       .arg(QFileInfo(name).fileName())
                                       .arg(import.problems.size()) +
                                   qs(listsCsvReport(import.problems)));
        return;
    }
    applyListsCsv(import, m_window.settings());
}

void InstallerTools::pasteIntoList(int index, const QString& text) {
    const PasteReport report = pasteNumbers(m_window.settings(), index, fromDisplayText(text));
    if (report.problems.empty())
        return;
    QString message = QStringLiteral("%1 numbers were put in from entry %2 on. Not put in:\n")
                          .arg(report.written)
                          .arg(report.firstItem);
    for (const std::string& p : report.problems)
        message += QStringLiteral("\n") + toDisplayText(p);
    Dialogs::showMessage(&m_window, QMessageBox::Warning, ApplicationTitle, message);
}

void InstallerTools::compareWithDialer() {
    if (!m_window.fNacitat)
        return;
    // The dialer is read into a form of its own: the window's form stays as it is.
    Settings dialer;
    ConfigImage blocks;
    auto scratch = std::make_unique<LinkSession>(dialer, blocks);
    const auto error = scratch->startRead([this, &scratch] {
        const auto failure = m_window.Initialize();
        scratch->attachPort(&m_window.VaComm);
        return failure;
    });
    if (!error) {
        m_window.fNacitat->setMachine(&scratch->readTransfer());
        m_window.fNacitat->exec();
        m_window.fNacitat->setMachine(&m_window.link().readTransfer());
    }
    scratch->attachPort(nullptr);
    m_window.link().attachPort(&m_window.VaComm);
    if (error) {
        reportError(&m_window, *error);
        return;
    }
    if (m_window.fNacitat->outcome() != TransferOutcome::Completed)
        return; // the read dialog has said why
    const auto differences = compareForms(m_window.settings(), dialer, CompareScope::DialerMemory);
    CompareDialog dialog(differences, &m_window);
    int result = QDialog::Rejected;
    if (compareHook) {
        connect(&dialog, &QDialog::finished, &dialog, [&result](int r) { result = r; });
        compareHook(dialog);
    } else {
        result = dialog.exec();
    }
    if (result != QDialog::Accepted)
        return;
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
}

void InstallerTools::printSheet() {
    const SheetHeader header{QFileInfo(FileDialogs::lastSaveFileName().isEmpty()
                                           ? FileDialogs::lastOpenFileName()
                                           : FileDialogs::lastSaveFileName())
                                 .fileName(),
                             QDate::currentDate().toString(Qt::ISODate)};
    if (nextFileName) {
        // Test seam: the sheet as a PDF, without the print dialog.
        const QString name = chooseFile(true, {}, QStringLiteral("pdf"));
        if (!name.isEmpty())
            if (const auto failure = writeConfigSheetPdf(name, m_window.settings(), header))
                reportError(&m_window, *failure);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(QStringLiteral("Tarnel configuration sheet"));
    QPrintDialog dialog(&printer, &m_window);
    dialog.setWindowTitle(QStringLiteral("Print configuration sheet"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (paintConfigSheet(printer, m_window.settings(), header) == 0)
        reportError(&m_window, std::string("Unable to print the configuration sheet"));
}

} // namespace tarnel
