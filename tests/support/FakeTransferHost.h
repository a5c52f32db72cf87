// SPDX-License-Identifier: GPL-3.0-or-later
// A progress dialog for tests: keeps what the machine showed and which timers run, and hides
// itself (calling FormHide) when the machine closes it, as the real dialog does.
#pragma once

#include "link/TransferHost.h"
#include "link/TransferMachine.h"

#include <optional>
#include <string>
#include <vector>

namespace tarnel::test {

class FakeTransferHost : public TransferHost {
public:
    explicit FakeTransferHost(TransferMachine& machine) : m_machine(machine) {}

    void setStatus(const std::string& text) override { status = text; }
    void setGaugeMax(int max) override { gaugeMax = max; }
    void setGauge(int value) override { gauge = value; }
    void setCancelVisible(bool visible) override { cancelVisible = visible; }
    void startPollTimer(int intervalMs) override {
        pollRunning = true;
        pollIntervalMs = intervalMs;
    }
    void stopPollTimer() override { pollRunning = false; }
    void startSilenceTimer(int ms) override {
        silenceRunning = true;
        silenceMs = ms;
        ++silenceStarts;
    }
    void stopSilenceTimer() override { silenceRunning = false; }
    void startQuietTimer(int ms) override {
        quietRunning = true;
        quietMs = ms;
    }
    void stopQuietTimer() override { quietRunning = false; }
    void showNotice(const std::string& text) override { notices.push_back(text); }
    void showWritingNotComplete() override { ++writingNotComplete; }
    void reportFailure(const std::string& message) override { failures.push_back(message); }
    void closeDialog(TransferOutcome result) override {
        outcomes.push_back(result);
        m_machine.FormHide();
    }

    // The line went quiet: the quiet timer, when it runs, expires (once).
    void fireQuiet() {
        if (!quietRunning)
            return;
        quietRunning = false;
        m_machine.quietTimedOut();
    }

    std::string status;
    int gaugeMax = -1;
    int gauge = -1;
    int pollIntervalMs = 0;
    bool cancelVisible = false;
    bool pollRunning = false;
    bool silenceRunning = false;
    int silenceMs = 0;
    int silenceStarts = 0;
    bool quietRunning = false;
    int quietMs = 0;
    int writingNotComplete = 0;
    std::vector<std::string> notices;
    std::vector<std::string> failures;
    std::vector<TransferOutcome> outcomes;

private:
    TransferMachine& m_machine;
};

} // namespace tarnel::test
