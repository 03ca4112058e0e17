#pragma once

#include <cstddef>
#include <cstdint>

/** The system's cryptographic random source (getrandom). Safe on any thread. */
class RandomSource
{
public:
    /** Fills the buffer with random bytes; false when the system could not. */
    static bool fill (void* buffer, std::size_t size);

    /** A random 32-bit value, for seeding identifiers. */
    static std::uint32_t next32();
};
