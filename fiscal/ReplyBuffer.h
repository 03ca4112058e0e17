#pragma once

#include <cstddef>

/**
    The body of an HTTP reply as it arrives: the received bytes, always
    followed by one zero byte. Grows by exactly each received chunk.
    Not copyable; used by one transfer on one thread.
*/
class ReplyBuffer
{
public:
    /** One allocated byte (the zero), no data. */
    ReplyBuffer();
    ~ReplyBuffer();

    /** Appends a chunk; false (and the buffer unchanged) when it cannot grow
        or would hold more than maximumSize bytes. */
    bool append (const void* bytes, std::size_t count);

    /** Frees the data and starts again with none. */
    void discard();

    const char* getData() const noexcept { return memory; }
    /** Far above any real reply or page; only the time-outs bound the rest. */
    static constexpr std::size_t maximumSize = 4 * 1024 * 1024;

    std::size_t getSize() const noexcept { return size; }

    ReplyBuffer (const ReplyBuffer&) = delete;
    ReplyBuffer& operator= (const ReplyBuffer&) = delete;

private:
    char* memory = nullptr;
    std::size_t size = 0;
};

/** libcurl's write callback for a ReplyBuffer (userData): appends size ×
    count bytes and returns that count, or 0 (logging "not enough memory
    (realloc returned NULL)"), which makes libcurl abort the transfer. */
std::size_t WriteMemoryCallback (void* contents, std::size_t size, std::size_t count, void* userData);
