#include "cli/CliCommand.h"

#include <QFile>

#include <cstdio>

namespace tarnel {

int cliFailure(std::string_view message) {
    std::fprintf(stderr, "tarnel: %.*s\n", static_cast<int>(message.size()), message.data());
    return ExitFailure;
}

int cliUsageError(const CliCommand& command, std::string_view message) {
    std::fprintf(stderr, "tarnel %s: %.*s (see 'tarnel %s --help')\n", command.name,
                 static_cast<int>(message.size()), message.data(), command.name);
    return ExitUsage;
}

void cliWrite(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

QString cliPath(const std::string& arg) {
    return QFile::decodeName(QByteArray::fromStdString(arg));
}

} // namespace tarnel
