#include "spectrum/mpeg_decoder.h"

#include "spectrum/audio_libraries.h"

namespace {

// The library, its tables set up once per process (a no-op in recent versions); null with
// the reason in `error` when it cannot be loaded.
const Mpg123Calls* ReadyLibrary(std::string& error) {
    const Mpg123Calls* lib = Mpg123Library(&error);
    if (!lib) return nullptr;
    static const bool ready = lib->mpg123_init() == MPG123_OK;
    if (!ready) error = "the MPEG decoder could not be set up";
    return ready ? lib : nullptr;
}

// Decoding stops at this many decoder errors in a row: a damaged file then ends instead of
// being searched byte by byte to its end.
constexpr int kMaxErrorsInARow = 64;

}  // namespace

CMpegDecoder::CMpegDecoder() {
    m_lib = ReadyLibrary(m_error);
    if (!m_lib) return;
    int err = MPG123_OK;
    m_handle = m_lib->mpg123_new(nullptr, &err);
    if (!m_handle) {
        m_error = "the MPEG decoder could not be set up";
        return;
    }
    m_lib->mpg123_param(m_handle, MPG123_FLAGS,
                        MPG123_MONO_MIX | MPG123_GAPLESS | MPG123_FORCE_FLOAT | MPG123_QUIET, 0.);
    // Every rate the decoder knows, one channel, float samples.
    m_lib->mpg123_format_none(m_handle);
    const long* rates = nullptr;
    std::size_t count = 0;
    m_lib->mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i)
        m_lib->mpg123_format(m_handle, rates[i], MPG123_MONO, MPG123_ENC_FLOAT_32);
}

CMpegDecoder::~CMpegDecoder() {
    if (m_handle) {
        m_lib->mpg123_close(m_handle);
        m_lib->mpg123_delete(m_handle);
    }
}

void CMpegDecoder::Fail(const std::string& what) {
    m_ended = true;
    if (m_error.empty()) m_error = what;
}

bool CMpegDecoder::OpenFile(const std::string& path) {
    if (!m_handle) return false;
    if (m_lib->mpg123_open(m_handle, path.c_str()) != MPG123_OK) {
        Fail("cannot open " + path);
        return false;
    }
    return Start();
}

bool CMpegDecoder::OpenMemory(const std::uint8_t* data, std::size_t size) {
    if (!m_handle) return false;
    if (m_lib->mpg123_open_feed(m_handle) != MPG123_OK ||
        m_lib->mpg123_feed(m_handle, data, size) != MPG123_OK) {
        Fail("the bytes cannot be given to the decoder");
        return false;
    }
    // All bytes are there: the stream ends where they end.
    m_lib->mpg123_set_filesize(m_handle, static_cast<off_t>(size));
    return Start();
}

bool CMpegDecoder::Start() {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    int errors = 0;
    for (;;) {
        const int rc = m_lib->mpg123_getformat(m_handle, &rate, &channels, &encoding);
        if (rc == MPG123_OK) break;
        if (rc == MPG123_NEED_MORE || rc == MPG123_DONE || ++errors > kMaxErrorsInARow) {
            Fail("no MPEG audio stream found");
            return false;
        }
    }
    if (channels != 1 || encoding != MPG123_ENC_FLOAT_32 || rate <= 0) {
        Fail("the decoder cannot give one channel of float samples");
        return false;
    }
    m_sampleRate = rate;
    return true;
}

std::size_t CMpegDecoder::Read(float* samples, std::size_t maxSamples) {
    if (!m_handle || m_ended || m_sampleRate == 0) return 0;
    int errors = 0;
    for (;;) {
        std::size_t bytes = 0;
        const int rc = m_lib->mpg123_read(m_handle, samples, maxSamples * sizeof(float), &bytes);
        const std::size_t got = bytes / sizeof(float);
        if (rc == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            m_lib->mpg123_getformat(m_handle, &rate, &channels, &encoding);
            if (rate != m_sampleRate || channels != 1) {
                Fail("the stream changes its sample rate");
                return got;
            }
        } else if (rc == MPG123_DONE || rc == MPG123_NEED_MORE) {
            m_ended = true;
            return got;
        }
        if (got > 0) return got;
        // A call that gives nothing counts like an error, so that no input loops for ever.
        if (++errors > kMaxErrorsInARow) {
            Fail(rc == MPG123_OK
                     ? std::string("the decoder gives no samples")
                     : std::string("decoding stopped: ") + m_lib->mpg123_strerror(m_handle));
            return 0;
        }
    }
}

std::int64_t CMpegDecoder::ExpectedSamples() const {
    if (!m_handle) return 0;
    const off_t length = m_lib->mpg123_length(m_handle);
    return length > 0 ? static_cast<std::int64_t>(length) : 0;
}
