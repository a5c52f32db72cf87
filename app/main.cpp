// The programmer's start-up: the main window first, then the send and read dialogs, then the
// message loop; closing the main window ends the program.
#include "app/TfHlavny.h"
#include "link/TfNacitat.h"
#include "link/TfOdoslat.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tarnel::TfHlavny fHlavny;
    fHlavny.fOdoslat = new tarnel::TfOdoslat(&fHlavny);
    fHlavny.fNacitat = new tarnel::TfNacitat(&fHlavny);
    fHlavny.show();
    return app.exec();
}
