// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a fuzz target over files without libFuzzer, so every build replays the seed corpus and
// every finding that joined it.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Turns each argument into a list of regular files and hands each file's bytes, as one input, to
// the target linked in; a target that finds a broken invariant aborts, so the process ends there
// and later inputs are not run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    int runs = 0;
    for (int a = 1; a < argc; ++a) {
        const std::filesystem::path root(argv[a]);
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(root)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
        } else if (std::filesystem::is_regular_file(root)) {
            files.push_back(root);
        } else {
            // Arguments are handled in order, so those before a bad path have already been
            // replayed; the rest are skipped and no total is printed.
            std::fprintf(stderr, "%s: no such corpus file or folder\n", argv[a]);
            return 1;
        }
        for (const auto& file : files) {
            std::ifstream in(file, std::ios::binary);
            // The extra parentheses keep this from parsing as a function declaration.
            const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++runs;
        }
    }
    std::printf("%d inputs replayed\n", runs);
    // No arguments, or only empty folders, gives 0 runs and exit code 1, so a replay that tested
    // nothing does not pass.
    return runs > 0 ? 0 : 1;
}
