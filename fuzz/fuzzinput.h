#pragma once
// Helpers shared by the fuzz targets: slicing one input into the arguments of a call.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace vx::fuzz {

// The input, read front to back.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    template <typename T>
    T take()
    {
        T v{};
        const std::size_t n = std::min(sizeof(T), m_size - m_at);
        std::memcpy(&v, m_data + m_at, n);
        m_at += n;
        return v;
    }
    // Bytes up to the next NUL (dropped) or to the end.
    QByteArray part()
    {
        const std::size_t from = m_at;
        while (m_at < m_size && m_data[m_at] != 0) ++m_at;
        QByteArray b(reinterpret_cast<const char*>(m_data + from), qsizetype(m_at - from));
        if (m_at < m_size) ++m_at;
        return b;
    }
    QString text() { return QString::fromUtf8(part()); }
    QByteArray rest()
    {
        QByteArray b(reinterpret_cast<const char*>(m_data + m_at), qsizetype(m_size - m_at));
        m_at = m_size;
        return b;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

} // namespace vx::fuzz
