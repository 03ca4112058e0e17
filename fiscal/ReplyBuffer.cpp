/*
 * Collects a reply in one malloc block that grows as libcurl delivers chunks. The callback checks
 * the sizes and hands the bytes to append(), which keeps a zero byte after the data so that it can
 * be read as a C string.
 */
#include "ReplyBuffer.h"

#include "data/system/MostrelLog.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

ReplyBuffer::ReplyBuffer()
{
    memory = static_cast<char*> (std::malloc (1));
    if (memory == nullptr)
        throw std::bad_alloc();
    memory[0] = 0;
}

ReplyBuffer::~ReplyBuffer()
{
    std::free (memory);
}

bool ReplyBuffer::append (const void* bytes, std::size_t count)
{
    // Cannot wrap, because size never exceeds the maximum; the sum size + count could.
    if (count > maximumSize - size)
        return false;

    // A failed realloc leaves the old block valid, so memory is replaced only after the check.
    auto* grown = static_cast<char*> (std::realloc (memory, size + count + 1));
    if (grown == nullptr)
        return false;

    memory = grown;
    if (count > 0)
        std::memcpy (memory + size, bytes, count);
    size += count;
    memory[size] = 0;
    return true;
}

void ReplyBuffer::discard()
{
    // If shrinking fails, the larger block simply stays in use.
    if (auto* smaller = static_cast<char*> (std::realloc (memory, 1)))
        memory = smaller;
    size = 0;
    memory[0] = 0;
}

std::size_t WriteMemoryCallback (void* contents, std::size_t size, std::size_t count, void* userData)
{
    // A product that wrapped would look like a small chunk and pass the limit below.
    if (size != 0 && count > std::numeric_limits<std::size_t>::max() / size)
        return 0;

    const auto bytes = size * count;
    auto& reply = *static_cast<ReplyBuffer*> (userData);
    if (bytes > ReplyBuffer::maximumSize - reply.getSize())
    {
        MostrelLog::write ("WriteMemoryCallback", "reply larger than "
                                                      + juce::String ((juce::int64) ReplyBuffer::maximumSize)
                                                      + " bytes refused");
        return 0;
    }
    if (!reply.append (contents, bytes))
    {
        MostrelLog::write ("WriteMemoryCallback", "not enough memory (realloc returned NULL)");
        return 0;
    }
    return bytes;
}
