// SPDX-License-Identifier: GPL-3.0-or-later
// The least a Qt command-line program does: Qt Core loaded and its application object made, nothing
// else. bench_startup measures the tarnel tool against it.
#include <QCoreApplication>

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    return 0;
}
