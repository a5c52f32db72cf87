// The main window fHlavny: a view of the settings form model, built from the settings inventory,
// with the port list and the five command buttons. Every setting control's objectName is the
// setting's name; typing goes into Settings::setText and model changes come back through the
// model's listener, so every writer (typing, Clear, Open, read frames) sees the same cascades.
#pragma once

#include "app/form/Settings.h"
#include "image/ConfigImage.h"
#include "link/ComPort.h"
#include "link/LinkSession.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace tarnel {

class PageControl;
class TransferFlow;
class TfNacitat;
class TfOdoslat;

class TfHlavny : public QWidget {
    Q_OBJECT
public:
    explicit TfHlavny(QWidget* parent = nullptr);
    ~TfHlavny() override;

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

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildFrame();
    void buildSettings();
    void buildCommands();
    QWidget* pageOf(Place place) const;
    void refresh(int index);
    void userEdited(int index, const QString& text);

    Settings m_settings;
    LinkSession m_link{m_settings, ConfigBlocks}; // after the settings, the image and the port
    std::vector<QWidget*> m_widgets;              // by inventory index
    std::vector<QLabel*> m_labels;                // by inventory index
    std::vector<QWidget*> m_pages;                // by Place
    bool m_shownOnce = false;
    std::unique_ptr<TransferFlow> m_flow; // what Send and Read do around their transfers
};

} // namespace tarnel
