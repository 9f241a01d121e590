#pragma once
// Little building blocks of the cache's byte form: unsigned and signed variable-length
// integers, doubles by their bits, strings with their length. The reader checks every length
// against what is left and stops at the first fault.

#include <cstdint>
#include <string>

class CByteWriter {
public:
    void Unsigned(std::uint64_t value);
    void Signed(std::int64_t value);  // zigzag, so small negative numbers stay short
    void Double(double value);
    void Text(const std::string& text);
    void Raw(const void* data, std::size_t size);
    const std::string& Bytes() const { return m_bytes; }
    std::string Take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

class CByteReader {
public:
    explicit CByteReader(const std::string& bytes) : CByteReader(bytes.data(), bytes.size()) {}
    CByteReader(const char* data, std::size_t size) : m_at(data), m_end(data + size) {}

    std::uint64_t Unsigned();
    std::int64_t Signed();
    double Double();
    std::string Text();
    // `size` bytes as they are; null (and a fault) when fewer are left.
    const char* Raw(std::size_t size);
    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_at == m_end; }
    std::size_t Left() const { return static_cast<std::size_t>(m_end - m_at); }

private:
    const char* m_at;
    const char* m_end;
    bool m_ok = true;
};
