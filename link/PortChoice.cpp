#include "link/PortChoice.h"

namespace tarnel {

int rememberedPortIndex(const std::vector<std::string>& names, const std::optional<StoredPort>& stored) {
    if (names.empty())
        return -1;
    if (!stored || stored->COM.empty() || stored->COMI < 0 ||
        stored->COMI >= static_cast<std::int64_t>(names.size()))
        return 0;
    return names[static_cast<std::size_t>(stored->COMI)] == stored->COM ? stored->COMI : 0;
}

} // namespace tarnel
