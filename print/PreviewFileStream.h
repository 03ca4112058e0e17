#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/**
    The output stream of a preview file. It writes into a new file of its own
    beside the target, created exclusively with mode 0600 under a name no one
    can foresee, and finish() renames that file over the target. So nobody
    else can read the preview, a symbolic link planted at the target's name is
    replaced rather than followed, and a preview that fails half way leaves no
    half-written file behind. One thread at a time.
*/
class PreviewFileStream : public juce::OutputStream
{
public:
    /** Creates the file beside target; see openedOk(). */
    explicit PreviewFileStream (const juce::File& target, size_t bufferSize = 32768);

    /** A stream that was not finished removes its file; the target is left as it was. */
    ~PreviewFileStream() override;

    bool openedOk() const noexcept { return fd >= 0; }

    /** The first failure so far (creating, writing or finishing). */
    const juce::Result& getStatus() const noexcept { return status; }

    const juce::File& getTarget() const noexcept { return target; }

    /** Writes what is buffered, closes the file and renames it over the
        target. Fails (and removes the file) after any earlier failure. */
    juce::Result finish();

    void flush() override;
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return position; }
    bool write (const void* data, size_t numBytes) override;

private:
    void writeBuffer();
    void writeAll (const char* bytes, size_t size);
    void fail (const juce::String& what);

    juce::File target;
    juce::String temporaryPath;
    int fd = -1;
    std::vector<char> buffer;
    size_t bufferSize;
    juce::int64 position = 0;
    juce::Result status{juce::Result::ok()};

    JUCE_DECLARE_NON_COPYABLE (PreviewFileStream)
};
