// SPDX-License-Identifier: GPL-3.0-or-later
// The lists CSV reader fed any bytes: no crash, no undefined behaviour; a file with problems changes
// nothing, and a valid one, once applied, exports to a file that reads back to the same lists.
#include "files/ListsCsv.h"
#include "form/FormCompare.h"

#include <cstdio>
#include <cstdlib>

using namespace tarnel;

namespace {

[[noreturn]] void violated(const char* what) {
    std::fprintf(stderr, "invariant violated: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const ListsCsvImport import = readListsCsv(bytes);
    Settings settings;
    const Settings before = settings;
    applyListsCsv(import, settings);
    if (!import.problems.empty()) {
        if (!import.lists.empty() || !compareForms(before, settings, CompareScope::EverySetting).empty())
            violated("a file with problems changed the form");
        for (const ListsCsvProblem& p : import.problems)
            if (p.line < 1)
                violated("a problem without a line");
        return 0;
    }
    for (const auto& [id, numbers] : import.lists)
        for (std::size_t k = 0; k < numbers.size(); ++k)
            if (settings.text(numberEntryIndex(id, static_cast<int>(k) + 1)) != numbers[k])
                violated("a valid list did not reach the form whole");
    const ListsCsvImport again = readListsCsv(listsCsvText(settings));
    if (!again.problems.empty())
        violated("an exported file does not read back");
    Settings reread;
    applyListsCsv(again, reread);
    for (const NumberListInfo& list : numberLists())
        for (int k = 1; k <= list.length; ++k)
            if (reread.text(numberEntryIndex(list.id, k)) != settings.text(numberEntryIndex(list.id, k)))
                violated("an exported list reads back differently");
    return 0;
}
