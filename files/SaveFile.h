// SPDX-License-Identifier: GPL-3.0-or-later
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
    // write puts the first half of the text into the temporary file first). Commit is asked once
    // the whole text is in the temporary file, under its name beside the file when one replaces
    // an existing file, just before the rename.
    using Hook = std::function<bool(Stage stage)>;

    // The one way a whole output is written (saves, exports, -o). A regular file, or a path that
    // is not there yet, gets the bytes in a temporary file beside it that replaces it once
    // complete: on any failure the message "Unable to write to <path>", and path is left as it was.
    // A kill at any moment leaves the old file or the new one. On Linux the temporary file has no
    // name while it is written (O_TMPFILE); a new file is then linked under its name at once, and
    // one that replaces an existing file gets the name ".NAME.tarnel-save-PID" for the moment of
    // the rename (a file cannot be linked over another). Should the program be killed in that
    // moment, the next save of the file removes what it left. Symbolic links are followed: the
    // file they lead to is replaced, and its permissions are kept. On Windows the temporary file
    // is the hidden ".NAME.tarnel-save-PID" from the start, marked for deletion while it is
    // written (a kill then leaves nothing) and flushed to the disk before MoveFileExW renames it
    // over the file; what a save killed just before the rename left, the next save removes. The
    // file's attributes and the time it was made are kept.
    // A FIFO or a character device (a pipe, a terminal, /dev/null; NUL or CON on Windows) is
    // written straight through, as a shell's redirection would: never replaced by a file. A
    // folder or anything else (a socket, a block device) is refused with a message that says what
    // is there.
    static std::optional<std::string> write(const QString& path, std::string_view bytes);

    // What is at path, as write sees it.
    enum class Target { File, Stream, Folder, Other };
    static Target target(const QString& path);

    static void setHook(Hook hook);

    // The failure message for path.
    static std::string failureMessage(const QString& path);

    // The name a save's temporary file may have for the moment it replaces `fileName` (".NAME.
    // tarnel-save-"), followed by the saving process's id.
    static QString temporaryPrefix(const QString& fileName);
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
