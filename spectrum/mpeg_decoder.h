#pragma once
// An MPEG audio stream decoded to one channel of float samples (the channels' mean), gapless
// (the encoder's delay and padding dropped when the stream's tag gives them), a block at a time
// so that memory stays the same whatever the file's length.

#include <cstddef>
#include <cstdint>
#include <string>

struct mpg123_handle_struct;
struct Mpg123Calls;

class CMpegDecoder {
public:
    CMpegDecoder();
    ~CMpegDecoder();
    CMpegDecoder(const CMpegDecoder&) = delete;
    CMpegDecoder& operator=(const CMpegDecoder&) = delete;

    // False with Error() set when the file cannot be opened or holds no decodable stream.
    bool OpenFile(const std::string& path);
    // The decoder keeps a copy of the bytes.
    bool OpenMemory(const std::uint8_t* data, std::size_t size);

    // Up to maxSamples mono samples (full scale = 1.0); 0 at the end of the stream or on an
    // error that ends decoding (Error() then says which).
    std::size_t Read(float* samples, std::size_t maxSamples);

    long SampleRate() const { return m_sampleRate; }
    // Samples the stream is expected to hold (from its tag or its size), 0 when unknown.
    std::int64_t ExpectedSamples() const;
    const std::string& Error() const { return m_error; }

private:
    bool Start();
    void Fail(const std::string& what);

    const Mpg123Calls* m_lib = nullptr;  // the library's entry points, loaded on first use
    mpg123_handle_struct* m_handle = nullptr;
    long m_sampleRate = 0;
    bool m_ended = false;
    std::string m_error;
};
