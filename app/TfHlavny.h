// The main window fHlavny: a view of the settings form model, built from the settings inventory,
// with the port list and the five command buttons. Every setting control's objectName is the
// setting's name; typing goes into Settings::setText and model changes come back through the
// model's listener, so every writer (typing, Clear, Open, read frames) sees the same cascades.
#pragma once

#include "form/FormSnapshot.h"
#include "form/Settings.h"
#include "image/ConfigImage.h"
#include "link/LinkSession.h"
#include "link/PortChoice.h"
#include "sim/ComPort.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;

namespace tarnel {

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

    // The file the form was last opened from or saved to; empty while untitled.
    const QString& currentFile() const { return m_currentFile; }
    // True while the form's texts or checked states differ from that file (or, untitled, from the
    // form at start-up); the title then carries the mark.
    bool isFormModified() const;
    // Opens a file into the form as Open does and makes it the current file (no question asked).
    void openFile(const QString& path);
    // The start-up's FILE argument: like openFile, but a file that is missing or cannot be read
    // gives "Unable to read FILE" and leaves the form as it is.
    void openStartupFile(const QString& path);
    // The Open button's right-click menu (the Menu key too): the recent files, a missing one
    // greyed. Rebuilt from the stored list each time it is asked for.
    QMenu* recentFilesMenu();

    // The configuration image a write transfer sends.
    ConfigImage ConfigBlocks;

    // The serial port for the whole run: the device named in comboPort, or the demo dialer. Its
    // receive events go to the link's VaCommRxChar whenever it is open, dialog or not.
    ComPort VaComm;

    // The link state, both transfer machines and the receive front end.
    LinkSession& link() { return m_link; }

    // The two progress dialogs, created by the start-up after the main window.
    TfOdoslat* fOdoslat = nullptr;
    TfNacitat* fNacitat = nullptr;

    QComboBox* comboPort = nullptr;
    QPushButton* btnVycistit = nullptr;
    QPushButton* btnUlozit = nullptr;
    QPushButton* btnOtvorit = nullptr;
    QPushButton* btnNacitat = nullptr;
    QPushButton* btnOdoslat = nullptr;
    QCheckBox* chkVerify = nullptr;       // "Verify after sending", remembered
    QPushButton* btnOpenBackup = nullptr; // "Open backup...": the backups folder in the open dialog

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

private:
    void buildFrame();
    void buildSettings();
    void buildCommands();
    void buildTabOrder();
    void fitToScreen();
    void buildInstallerTools(); // in InstallerTools.cpp
    QWidget* pageOf(Place place) const;
    void refresh(int index);
    void userEdited(int index, const QString& text);

    // Unsaved work: the title, the mark and the question before the form is replaced or left.
    QString documentName() const;
    void updateUnsavedMark();
    void scheduleUnsavedMark();
    void setCurrentFile(const QString& path);
    // Asks "Save changes to NAME?" when the form differs from its file; false when the user
    // cancelled or the save failed.
    bool maySetFormAside();
    bool saveForm();                      // to the current file, or through the Save dialog
    bool saveFormTo(const QString& path); // reports a failure
    bool transferRunning() const;
    void setUpRecentFiles();

    // The port list: the system's ports (read again whenever the list opens), the demo dialer, the
    // paths typed under "Other...", then "Other..." itself. An entry shows what the system knows of
    // the port; its data is the bare name that is opened and stored.
    void setUpPortList();
    std::vector<PortInfo> fillPortList();
    void refreshPortList();
    void fitPortList();
    QString portName(int index) const;
    bool isOtherEntry(int index) const;
    void selectPort(const QString& name);
    void portChosen(int index, bool fromList);

public:
    // The bare name of the port chosen in comboPort ("ttyUSB0", a path, the demo dialer).
    QString currentPortName() const;

private:
    void openRecentFile(const QString& path);

    Settings m_settings;
    LinkSession m_link{m_settings, ConfigBlocks}; // after the settings, the image and the port
    std::vector<QWidget*> m_widgets;              // by inventory index
    std::vector<QLabel*> m_labels;                // by inventory index
    std::vector<QWidget*> m_pages;                // by Place
    std::vector<QGridLayout*> m_grids;            // by Place: the page's grid
    QWidget* m_content = nullptr;                 // everything but the scroll area around it
    bool m_shownOnce = false;
    QString m_currentFile;
    FormSnapshot m_fileState; // the form as the current file holds it
    bool m_markPending = false;
    QMenu* m_recentMenu = nullptr;
    QStringList m_typedPorts; // paths given under "Other...", kept for the run
    QString m_chosenPort;     // the last choice, where a cancelled "Other..." goes back to
    InstallerTools* m_installer = nullptr;
    std::unique_ptr<TransferFlow> m_flow; // what Send and Read do around their transfers
};

} // namespace tarnel
