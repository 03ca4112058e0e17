/*
 * Random bytes come from the getrandom system call, asked for again until the buffer is full.
 */
#include "RandomSource.h"

#include <cerrno>
#include <sys/random.h>

bool RandomSource::fill (void* buffer, std::size_t size)
{
    auto* bytes = static_cast<unsigned char*> (buffer);
    std::size_t done = 0;
    while (done < size)
    {
        const auto n = ::getrandom (bytes + done, size - done, 0);
        if (n < 0)
        {
            // A signal that came before any byte was delivered is no failure; the same remainder
            // is asked for again.
            if (errno == EINTR)
                continue;
            return false;
        }
        done += (std::size_t) n;
    }
    return true;
}

std::uint32_t RandomSource::next32()
{
    std::uint32_t value = 0;
    fill (&value, sizeof (value));
    return value;
}
