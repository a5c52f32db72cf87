#include "link/ProgressDialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace tarnel {

ProgressDialog::ProgressDialog(const QString& caption, int pollIntervalMs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(caption);
    setFixedSize(241, 72);
    setModal(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 5, 225, 16);

    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(8, 23, 225, 20);
    Gauge1->setMinimum(0);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(true);
    Gauge1->setAlignment(Qt::AlignCenter);
    QPalette p = Gauge1->palette();
    p.setColor(QPalette::Highlight, QColor(0, 0, 128)); // navy bar
    p.setColor(QPalette::Base, Qt::white);
    Gauge1->setPalette(p);

    btnStorno = new QPushButton(QStringLiteral("Cancel"), this);
    btnStorno->setObjectName(QStringLiteral("btnStorno"));
    btnStorno->setGeometry(83, 47, 75, 22);
    btnStorno->setAutoDefault(false);

    timerStart = new QTimer(this);
    timerStart->setObjectName(QStringLiteral("timerStart"));
    timerStart->setInterval(pollIntervalMs);
}

void ProgressDialog::reject() {
    if (btnStorno->isVisibleTo(this))
        QDialog::reject();
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    if (btnStorno->isVisibleTo(this))
        QDialog::closeEvent(event);
    else
        event->ignore();
}

} // namespace tarnel
