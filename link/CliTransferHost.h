// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's stand-in for a progress dialog: the machine's two timers as QTimers, a
// progress bar on stderr when it is a terminal, and a wait for the handshake, since a command line
// has no Cancel button.
#pragma once

#include "link/TransferHost.h"
#include "link/TransferMachine.h"

#include <QEventLoop>
#include <QTimer>

#include <optional>
#include <string>

namespace tarnel {

class CliTransferHost : public TransferHost {
public:
    struct Options {
        int handshakeWaitMs = 0; // give up when no handshake answer came within this
        std::string portName;    // for the message when it did not
        bool progress = false;   // draw the bar (stderr is a terminal)
        int columns = 80;        // the terminal's width, which the bar's line fits
    };

    // One drawing of the bar: the status, the bar and the count, filling columns - 1 characters
    // (a character in the last column would wrap the line on many terminals). The status is cut
    // short where the line would not fit otherwise.
    static std::string progressLine(const std::string& status, int gauge, int gaugeMax, int columns);

    CliTransferHost(TransferMachine& machine, Options options);

    // Shows the dialog (FormShow) and runs the event loop until the machine closes it. The outcome;
    // message() says why when it is not Completed.
    TransferOutcome run();
    const std::string& message() const { return m_message; }

    void setStatus(const std::string& text) override;
    void setGaugeMax(int max) override { m_gaugeMax = max; }
    void setGauge(int value) override;
    void setCancelVisible(bool visible) override;
    void startPollTimer(int intervalMs) override { m_poll.start(intervalMs); }
    void stopPollTimer() override { m_poll.stop(); }
    void startSilenceTimer(int ms) override { m_silence.start(ms); }
    void stopSilenceTimer() override { m_silence.stop(); }
    void startQuietTimer(int ms) override { m_quiet.start(ms); }
    void stopQuietTimer() override { m_quiet.stop(); }
    void showNotice(const std::string& text) override; // a line of its own on stderr
    void showWritingNotComplete() override;
    void reportFailure(const std::string& message) override { m_message = message; }
    void closeDialog(TransferOutcome outcome) override;

private:
    void draw();
    void handshakeWaitOver();

    TransferMachine& m_machine;
    Options m_options;
    QTimer m_poll;
    QTimer m_silence;
    QTimer m_quiet;
    QTimer m_wait;
    QEventLoop m_loop;
    std::optional<TransferOutcome> m_outcome;
    std::string m_message;
    std::string m_status;
    int m_gauge = 0;
    int m_gaugeMax = 0;
    bool m_drawn = false;
};

} // namespace tarnel
