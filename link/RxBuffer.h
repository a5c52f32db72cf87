// SPDX-License-Identifier: GPL-3.0-or-later
// The receive buffer of the link (`RxText`): the bytes received since it was last emptied, in
// arrival order. It holds at most 20 bytes; a byte that arrives when it is full is dropped.
#pragma once

#include <array>
#include <cstdint>

namespace tarnel {

constexpr int RxTextCapacity = 20;

class RxBuffer {
public:
    // Appends the n bytes one by one; those that find the buffer full are dropped.
    void append(const std::uint8_t* data, int n) {
        for (int i = 0; i < n && m_size < RxTextCapacity; ++i)
            m_bytes[static_cast<std::size_t>(m_size++)] = data[i];
    }
    void clear() { m_size = 0; }
    int size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // Byte 1 ... size(), counted as the protocol counts them.
    std::uint8_t at(int position) const { return m_bytes[static_cast<std::size_t>(position - 1)]; }
    const std::uint8_t* data() const { return m_bytes.data(); }

private:
    std::array<std::uint8_t, RxTextCapacity> m_bytes{};
    int m_size = 0;
};

} // namespace tarnel
