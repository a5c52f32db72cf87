// SPDX-License-Identifier: GPL-3.0-or-later
// minimal_qtcore with Qt SerialPort linked and loaded too, the libraries the tarnel tool needs.
#include <QCoreApplication>
#include <QSerialPort>

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    const QSerialPort port; // the library is loaded and used, the port never opened
    return port.isOpen() ? 1 : 0;
}
