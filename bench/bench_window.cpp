// SPDX-License-Identifier: GPL-3.0-or-later
// How long the window takes to follow the heaviest cascade: entry 1 of a full ringing list
// emptied (63 nested runs), and Clear after every list was filled, with every widget refreshed.
#include "app/MessageBoxes.h"
#include "app/TfHlavny.h"

#include <QApplication>

#include <chrono>
#include <cstdio>

using namespace tarnel;

namespace {

template <typename F>
double millis(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void fillAll(Settings& s) {
    for (const NumberListInfo& list : numberLists())
        for (int k = 1; k <= list.length; ++k)
            s.setText(numberEntryIndex(list.id, k), "0905123456");
}

// Clear over the filled form asks whether to save it first: the answer is to go on.
class Discarding : public MessageBoxes {
public:
    Answer ask(const Message&) override { return Answer::Discard; }
    std::optional<QString> askText(QWidget*, const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double build = millis([] { TfHlavny w; });
    TfHlavny w;
    w.show();
    Discarding boxes;
    MessageBoxes::install(&boxes);
    constexpr int Rounds = 20;
    double fill = 0, empty = 0, clear = 0;
    for (int r = 0; r < Rounds; ++r) {
        fill += millis([&] { fillAll(w.settings()); });
        empty += millis([&] { w.settings().setText("editPOV1_1", ""); });
        clear += millis([&] { w.btnVycistitClick(); });
    }
    std::printf("window built (%d controls):                 %8.2f ms\n", Settings::count(), build);
    std::printf("all 184 number entries filled in order:      %8.2f ms\n", fill / Rounds);
    std::printf("editPOV1_1 of a full list emptied (63 deep): %8.2f ms\n", empty / Rounds);
    std::printf("Clear after every list but one was full:     %8.2f ms\n", clear / Rounds);
    MessageBoxes::install(nullptr);
    return 0;
}
