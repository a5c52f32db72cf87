// SPDX-License-Identifier: GPL-3.0-or-later
// What a transfer machine needs from its progress dialog: the dialog's controls, its two timers and
// its closing. The send and read dialogs implement it, and so does the command line's progress view.
#pragma once

#include <string>

namespace tarnel {

enum class TransferOutcome {
    Completed, // the last block was confirmed or the last frame acknowledged
    Cancelled, // Cancel while polling (or the command line's handshake wait ran out)
    Failed,    // a time-out, a resend bound, an answer that can never match, a port failure
};

// Every call comes on the GUI thread from inside a machine operation. The machine calls the host
// only between its FormShow and its FormHide.
class TransferHost {
public:
    virtual ~TransferHost() = default;

    virtual void setStatus(const std::string& text) = 0; // Label1
    virtual void setGaugeMax(int max) = 0;               // Gauge1's maximum, set by FormShow (251 or 257)
    virtual void setGauge(int value) = 0;                // Gauge1's progress
    virtual void setCancelVisible(bool visible) = 0;     // btnStorno; hidden once the handshake is answered

    // timerStart: repeating, every intervalMs (the machine's pollIntervalMs()); each tick calls the
    // machine's timerStartTimer(). Started by FormShow, stopped at the handshake.
    virtual void startPollTimer(int intervalMs) = 0;
    virtual void stopPollTimer() = 0;

    // silenceTimer: single shot; its expiry calls the machine's silenceTimedOut(). start restarts
    // it from the full interval (it is restarted on every receive event of the transfer phase).
    virtual void startSilenceTimer(int ms) = 0;
    virtual void stopSilenceTimer() = 0;

    // quietTimer: single shot; its expiry calls the machine's quietTimedOut(). The write transfer
    // uses it to wait for a quiet line before it drops bytes that cannot be an echo and sends the
    // block again. A host without one loses only that recovery: the silence timer still ends the
    // transfer.
    virtual void startQuietTimer(int ms) { (void)ms; }
    virtual void stopQuietTimer() {}

    // A notice for the user while the machine polls (ReadTransfer's programming-mode notice), given
    // once; the status line says it too from then on. A dialog may add it as a tool tip, the command
    // line prints it as a line of its own.
    virtual void showNotice(const std::string& text) { (void)text; }

    // The message box owned by the dialog: text "Writing not complete!", caption "Error", error
    // icon, one OK button. It may run a nested event loop; the dialog stays open with Cancel.
    virtual void showWritingNotComplete() = 0;

    // A transfer ended by a failure: show the message (the machine has already stopped both timers,
    // closed the port and switched its rules off), then closeDialog(Failed) follows at once.
    virtual void reportFailure(const std::string& message) = 0;

    // Ends the modal dialog. The dialog must call the machine's FormHide() when it hides; it may do
    // so from inside this call. Nothing else may close the dialog while Cancel is hidden (no
    // title-bar buttons, Escape ignored).
    virtual void closeDialog(TransferOutcome outcome) = 0;
};

} // namespace tarnel
