/*
 * Gathers small writes in memory and passes them to a POSIX descriptor in larger pieces. fd is
 * valid from a successful constructor until finish(), and without it write() and flush() send
 * nothing. The first failure stays in status; after it no more bytes go out, and finish() removes
 * the temporary file instead of renaming it.
 */
#include "PreviewFileStream.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PreviewFileStream::PreviewFileStream (const juce::File& t, size_t size)
    : target (t), bufferSize (juce::jmax ((size_t) 1, size))
{
    // A hidden name in the same folder, so the rename never crosses file systems.
    auto pattern = target.getParentDirectory()
                       .getChildFile ("." + target.getFileName() + ".XXXXXX")
                       .getFullPathName()
                       .toStdString();
    fd = ::mkostemp (pattern.data(), O_CLOEXEC);

    if (fd < 0)
    {
        fail ("cannot create a file in " + target.getParentDirectory().getFullPathName());
        return;
    }

    // mkostemp() has replaced the X characters in place by now, so this is the real name that
    // rename() and unlink() need.
    temporaryPath = juce::String (pattern);
    ::fchmod (fd, 0600);
    buffer.reserve (bufferSize);
}

PreviewFileStream::~PreviewFileStream()
{
    if (fd >= 0)
    {
        ::close (fd);
        ::unlink (temporaryPath.toRawUTF8());
    }
}

void PreviewFileStream::fail (const juce::String& what)
{
    if (status.wasOk())
        status = juce::Result::fail (what + ": " + juce::String (std::strerror (errno)));
}

bool PreviewFileStream::write (const void* data, size_t numBytes)
{
    if (fd < 0 || status.failed())
        return false;

    const auto* bytes = static_cast<const char*> (data);
    // Held bytes go out first, which keeps the order when a large block bypasses the buffer.
    if (buffer.size() + numBytes > bufferSize)
        writeBuffer();

    if (numBytes >= bufferSize)
        writeAll (bytes, numBytes);
    else
        buffer.insert (buffer.end(), bytes, bytes + numBytes);

    position += (juce::int64) numBytes;
    return status.wasOk();
}

void PreviewFileStream::writeBuffer()
{
    writeAll (buffer.data(), buffer.size());
    buffer.clear();
}

void PreviewFileStream::writeAll (const char* bytes, size_t size)
{
    size_t done = 0;
    // write() may take only part of a block, so the loop goes on from done.
    while (done < size && status.wasOk())
    {
        const auto n = ::write (fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail ("cannot write " + target.getFullPathName());
        else
            done += (size_t) n;
    }
}

void PreviewFileStream::flush()
{
    if (fd >= 0)
        writeBuffer();
}

juce::Result PreviewFileStream::finish()
{
    if (fd < 0)
        return status.failed() ? status : juce::Result::fail ("the preview was finished already");

    writeBuffer();
    if (::close (fd) != 0)
        fail ("cannot write " + target.getFullPathName());
    // Cleared even when close() failed, so that the destructor neither closes the descriptor again
    // nor unlinks the name.
    fd = -1;

    // rename() replaces whatever has the target's name, a link included,
    // without opening it.
    if (status.wasOk() && std::rename (temporaryPath.toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        fail ("cannot store " + target.getFullPathName());

    if (status.failed())
        ::unlink (temporaryPath.toRawUTF8());

    return status;
}
