// SPDX-License-Identifier: GPL-3.0-or-later
// The main window fHlavny: the settings form (FormHost) above the command row (CommandRow), the
// document (the current file, the title, the unsaved-changes question), the link to the dialer and
// the command handlers. Every setting control's objectName is the setting's name; typing goes into
// Settings::setText and model changes come back through the model's listener, so every writer
// (typing, Clear, Open, read frames) sees the same cascades.
#pragma once

#include "app/PortCombo.h"
#include "form/Settings.h"
#include "image/ConfigImage.h"
#include "link/LinkSession.h"
#include "sim/ComPort.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;

namespace tarnel {

class CommandRow;
class Document;
class FormHost;
class InstallerTools;
class PageControl;
class TransferFlow;
class TfNacitat;
class TfOdoslat;

class TfHlavny : public QWidget {
    Q_OBJECT
public:
    explicit TfHlavny(QWidget* parent = nullptr);
    ~TfHlavny() override;

    // The size the window's content needs in the current font; the window opens at it.
    QSize sizeHint() const override;

    // The settings form. Write through settings().setText / setChecked: the window follows. The
    // window owns the model's listener; do not replace it.
    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }

    // The control of a setting, letter case ignored ("spinCAS" finds spinCas); nullptr when unknown.
    QWidget* settingWidget(std::string_view name) const;
    QWidget* settingWidget(int index) const;
    // The label standing beside a setting control (its buddy is that control); nullptr when none.
    QLabel* settingLabel(int index) const;

    // Handlers.
    void FormCreate();
    void btnVycistitClick();
    void btnUlozitClick();
    void btnOtvoritClick();
    void btnNacitatClick();
    void btnOdoslatClick();
    void comboPortChange();

    // Reopens the port under the name shown in comboPort (closed first if open). Returns the open
    // failure's message, the port then closed. Each transfer's start does the same.
    std::optional<std::string> Initialize();

    // The bare name of the port chosen in comboPort ("ttyUSB0", a path, the demo dialer).
    QString currentPortName() const;

    // The document: the current file (empty while untitled), whether the form differs from it,
    // opening a file (as Open does) or the start-up's file (a file that cannot be read gives
    // "Unable to read FILE"), and the Open button's recent-files menu.
    Document& document() { return *m_document; }
    const QString& currentFile() const;
    bool isFormModified() const;
    void openFile(const QString& path);
    void openStartupFile(const QString& path);
    QMenu* recentFilesMenu();

    // The configuration image a write transfer sends.
    ConfigImage ConfigBlocks;

    // The serial port for the whole run: the device named in comboPort, or the demo dialer. Its
    // receive events go to the link's VaCommRxChar whenever it is open, dialog or not.
    ComPort VaComm;

    // The link state, both transfer machines and the receive front end.
    LinkSession& link() { return m_link; }
    // What Send and Read do around their transfers; Compare reads the dialer through it too.
    TransferFlow& transferFlow() { return *m_flow; }

    // The two progress dialogs, created by the start-up after the main window.
    TfOdoslat* fOdoslat = nullptr;
    TfNacitat* fNacitat = nullptr;

    // The command row's controls.
    PortCombo* comboPort = nullptr;
    QPushButton* btnVycistit = nullptr;
    QPushButton* btnUlozit = nullptr;
    QPushButton* btnOtvorit = nullptr;
    QPushButton* btnNacitat = nullptr;
    QPushButton* btnOdoslat = nullptr;
    QCheckBox* chkVerify = nullptr;       // "Verify after sending", remembered
    QPushButton* btnOpenBackup = nullptr; // "Open backup...": the backups folder in the open dialog

    // The form's group boxes and page controls.
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QGroupBox* GroupBox5 = nullptr;
    QGroupBox* GroupBox6 = nullptr;
    PageControl* PageControl1 = nullptr; // inputs
    PageControl* PageControl2 = nullptr; // output texts
    PageControl* PageControl3 = nullptr; // controlling numbers

    // Lists to and from CSV, compare with the dialer, the printed sheet, pasting several numbers.
    InstallerTools* installerTools() const { return m_installer; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTabOrder();
    void buildShortcuts();
    void fitToScreen();
    bool transferRunning() const;

    Settings m_settings;
    LinkSession m_link{m_settings, ConfigBlocks}; // after the settings, the image and the port
    QScrollArea* m_scroll = nullptr;              // around the form; the command row is below it
    QWidget* m_content = nullptr;                 // the form in the scroll area
    FormHost* m_form = nullptr;
    CommandRow* m_row = nullptr;
    Document* m_document = nullptr;
    InstallerTools* m_installer = nullptr;
    std::unique_ptr<TransferFlow> m_flow; // what Send and Read do around their transfers
    bool m_shownOnce = false;
};

} // namespace tarnel
