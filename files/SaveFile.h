// Writing a whole file atomically, so a failed save leaves the old file as it was, and reading one
// with a bound, so a huge file, a directory or a device cannot hang or exhaust the program.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarnel {

class SaveFile {
public:
    enum class Stage { Open, Write, Commit };
    // Test seam: asked before each stage; true makes that stage fail as the system would (a failing
    // write puts the first half of the text into the temporary file first).
    using Hook = std::function<bool(Stage stage)>;

    // Writes the bytes to a temporary file beside path and renames it over path. On any failure the
    // message "Unable to write to <path>", and path is left as it was.
    static std::optional<std::string> write(const QString& path, std::string_view bytes);

    static void setHook(Hook hook);

    // The failure message for path.
    static std::string failureMessage(const QString& path);
};

// Bigger files are not read: no configuration file comes near this.
constexpr qint64 MaxReadSize = 64 * 1024 * 1024;

struct FileRead {
    enum class Status { Read, Missing, Unreadable };
    Status status = Status::Missing;
    std::string bytes;
};

// Reads a regular file of at most MaxReadSize bytes. A path that is not there is Missing; a
// directory, a device or pipe, a file that cannot be opened or is too big is Unreadable.
FileRead readFileBounded(const QString& path, qint64 maxSize = MaxReadSize);

} // namespace tarnel
