// The files a command names on its command line: opening a configuration FILE into a form, and
// reading a whole input file (a CSV). The one place an argument becomes a file's contents.
#pragma once

#include "form/Settings.h"

#include <optional>
#include <string>

namespace tarnel {

// Opens FILE into the form as the Open command does. A FILE that is missing or cannot be read is a
// failure ("Unable to read FILE"), never an empty form: sending or printing one by a typing slip
// would wipe a dialer or hide the mistake.
std::optional<std::string> cliOpen(const std::string& file, Settings& settings);

// Opens FILE into the form as the Open command does; a FILE that is not there starts the form
// afresh (edit, lists import: they make the file).
void cliOpenOrNew(const std::string& file, Settings& settings);

// The whole of FILE into bytes; the failure message ("Unable to read FILE").
std::optional<std::string> cliRead(const std::string& file, std::string& bytes);

} // namespace tarnel
