// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration sheet an installer hands over: every filled list, the texts, the input types,
// the relay times and the status schedule on A4 pages, with the file name, the date and a line for
// a signature. One layout for the window's Print... and for tarnel sheet.
#pragma once

#include "form/Settings.h"

#include <QString>

#include <optional>
#include <string>

class QPagedPaintDevice;

namespace tarnel {

struct SheetHeader {
    QString fileName; // shown on every page; may be empty (a form never saved)
    QString date;     // the day it was printed, as the reader expects it
    // The form differs from that file: the sheet says so, or it would vouch for a file that holds
    // other values.
    bool unsavedChanges = false;
};

// Lays the sheet out on the device (a printer or a PDF writer set to A4) and paints it. Returns the
// number of pages, 0 when the device could not be painted on.
int paintConfigSheet(QPagedPaintDevice& device, const Settings& settings, const SheetHeader& header);

// The sheet as the bytes of a PDF file. The failure message.
std::optional<std::string> configSheetPdf(const Settings& settings, const SheetHeader& header,
                                          std::string& pdf, int* pages = nullptr);

// The sheet as a PDF file, written as SaveFile::write does (whole or not at all). The failure message.
std::optional<std::string> writeConfigSheetPdf(const QString& path, const Settings& settings,
                                               const SheetHeader& header, int* pages = nullptr);

} // namespace tarnel
