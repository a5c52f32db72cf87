// SPDX-License-Identifier: GPL-3.0-or-later
// The dialer link as the main window holds it: the link state, both transfer machines, the frame
// applier's text-assembly state and the receive front end `VaCommRxChar`. No Qt: the window, its
// dialogs and the command line drive it, and tests feed it bytes and ticks directly.
//
// Wiring (GUI or command line):
//   LinkSession link(settings, ConfigBlocks);
//   Send:  auto error = link.startWrite(reopen, clockTimeNow());  // reopen: Initialize, attachPort
//          if (error) report it, show no dialog; else fOdoslat->exec(), whose showEvent calls
//          link.writeTransfer().FormShow(*fOdoslat) and whose hideEvent calls FormHide().
//   Read:  the same with startRead(reopen) and link.readTransfer(), fNacitat.
//   After a Failed outcome the message is in writeTransfer().failure() / readTransfer().failure()
//   (the host's reportFailure has already shown it).
#pragma once

#include "form/Settings.h"
#include "image/ConfigImage.h"
#include "image/FrameApplier.h"
#include "image/ImageBuilder.h"
#include "link/LinkState.h"
#include "link/ReadTransfer.h"
#include "link/SerialPort.h"
#include "link/SerialTrace.h"
#include "link/WriteTransfer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tarnel {

class LinkSession {
public:
    LinkSession(Settings& settings, ConfigImage& ConfigBlocks);
    ~LinkSession();
    LinkSession(const LinkSession&) = delete;
    LinkSession& operator=(const LinkSession&) = delete;

    // The port the link uses from now on (nullptr: none). Takes over its onReceived (-> VaCommRxChar)
    // and onFailure (-> portFailed) and lets go of the previous port's. Call it whenever the port
    // object is replaced (a reopen under another name may give a different SerialPort).
    void attachPort(SerialPort* port);
    SerialPort* port() const { return m_port; }

    // Supplied by the caller (Initialize): close the port if open, open it under the name chosen
    // in comboPort and attachPort() it. Returns the failure message, the port then closed.
    using Reopen = std::function<std::optional<std::string>()>;

    // btnOdoslatClick's work before its dialog: write mode, reopen, fill ConfigBlocks with the clock
    // `now`. Returns the failure message (reopen or fill); the dialog must then not be shown. A
    // failed fill leaves the port open, as the next reopen or the end of the program closes it.
    std::optional<std::string> startWrite(const Reopen& reopen, const ClockTime& now);
    // btnNacitatClick's work before its dialog: read mode, reopen, reset the text-assembly state.
    // The frames go into `into` when given (a scratch form: a verify, or a read the caller applies
    // only once it is complete), else into the session's form. afterWrite: the read checks a write
    // just made (a verify), so a dialer slow to answer gets the programming-mode notice.
    std::optional<std::string> startRead(const Reopen& reopen, Settings* into = nullptr,
                                         bool afterWrite = false);
    // After a read into a scratch form: frames go to the session's form again, so no late byte can
    // reach a form that is gone.
    void endScratchRead() { m_read.setSettings(m_settings); }

    // The receive front end: appends the event's bytes to RxText (those past 20 are dropped), then
    // applies the rules of the current mode once, to the whole of what has arrived. Runs whenever
    // the port delivers bytes, dialog or not.
    void VaCommRxChar(const std::uint8_t* data, int n);
    // The port failed (cable pulled): ends the transfer in progress with the message.
    void portFailed(const std::string& message);

    WriteTransfer& writeTransfer() { return m_write; }
    ReadTransfer& readTransfer() { return m_read; }
    LinkState& state() { return m_state; }
    const LinkState& state() const { return m_state; }
    FrameApplier& applier() { return m_applier; }

    // Every byte of the current (or last) transfer each way, from its startWrite or startRead on.
    // Kept in memory only; writing it to a file is the caller's choice.
    SerialTrace& trace() { return m_trace; }
    const SerialTrace& trace() const { return m_trace; }

private:
    // Between the machines and the port: records what they write, then writes it.
    class TracePort : public SerialPort {
    public:
        explicit TracePort(LinkSession& session) : m_session(session) {}
        std::optional<std::string> open(const std::string& name) override;
        void close() override;
        bool isOpen() const override;
        int write(const std::uint8_t* data, int n) override;
        std::string lastError() const override;

    private:
        LinkSession& m_session;
    };

    TransferMachine& current() { return m_state.ReadMode ? static_cast<TransferMachine&>(m_read) : m_write; }

    Settings& m_settings;
    ConfigImage& m_blocks;
    LinkState m_state;
    FrameApplier m_applier;
    WriteTransfer m_write;
    ReadTransfer m_read;
    SerialPort* m_port = nullptr;
    SerialTrace m_trace;
    TracePort m_tracePort{*this};
};

} // namespace tarnel
