/*
 * Turns values into a compact byte string and reads them back. The bytes carry no type marks, so
 * reads must follow the order of the writes. A failed read clears m_ok for good, so one Ok() check
 * after several reads is enough.
 */
#include "cache/byte_form.h"

#include <cstring>

void CByteWriter::Unsigned(std::uint64_t value) {
    // Low seven bits go first, the high bit meaning more follow: 300 becomes AC 02.
    while (value >= 0x80) {
        m_bytes += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    m_bytes += static_cast<char>(value);
}

void CByteWriter::Signed(std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    // Maps 0, -1, 1, -2 to 0, 1, 2, 3.
    Unsigned((bits << 1) ^ (value < 0 ? ~std::uint64_t{0} : 0));
}

void CByteWriter::Double(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Shifting fixes the order, lowest byte first, whatever the machine's own.
    for (int i = 0; i < 8; ++i) m_bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

void CByteWriter::Text(const std::string& text) {
    Unsigned(text.size());
    m_bytes += text;
}

void CByteWriter::Raw(const void* data, std::size_t size) {
    m_bytes.append(static_cast<const char*>(data), size);
}

std::uint64_t CByteReader::Unsigned() {
    std::uint64_t value = 0;
    // Ten bytes at most; a tenth that still announces another is a fault.
    for (int shift = 0; shift < 64; shift += 7) {
        if (m_at == m_end) break;
        const auto byte = static_cast<unsigned char>(*m_at++);
        value |= std::uint64_t{byte & 0x7Fu} << shift;
        if ((byte & 0x80) == 0) return value;
    }
    m_ok = false;
    return 0;
}

std::int64_t CByteReader::Signed() {
    const std::uint64_t bits = Unsigned();
    // The low bit becomes a mask of zeros or ones: 3 gives 1 ^ ~0 = -2.
    return static_cast<std::int64_t>((bits >> 1) ^ (~(bits & 1) + 1));
}

double CByteReader::Double() {
    const char* bytes = Raw(8);
    if (!bytes) return 0;
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string CByteReader::Text() {
    const std::uint64_t size = Unsigned();
    // Checked in 64 bits, before the cast could narrow it.
    if (!m_ok || size > Left()) {
        m_ok = false;
        return {};
    }
    const char* bytes = Raw(static_cast<std::size_t>(size));
    return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

const char* CByteReader::Raw(std::size_t size) {
    if (!m_ok || size > Left()) {
        m_ok = false;
        return nullptr;
    }
    // Points into the caller's buffer, which must outlive it.
    const char* at = m_at;
    m_at += size;
    return at;
}
