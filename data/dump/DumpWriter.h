#pragma once

#include <juce_core/juce_core.h>

struct st_mysql;

/**
    Writes the dump of the configured database (DatabaseDump::write), a section
    at a time: the session it needs, the file's head, the database, the table
    list and its read lock, each table's definition and rows, and the foot.

    The file is "<file>.partial" while it is written and is renamed over the
    target only when every section went through. The first failure is logged
    and ends the dump; what follows is not written. Blocks the calling thread;
    one object per dump.
*/
class DumpWriter
{
public:
    DumpWriter (st_mysql* connection, const juce::File& target);
    ~DumpWriter();

    /** True when the whole dump was written and stored under the target's name. */
    bool write();

    /** After a write that failed because the file could not be restored (a
        table its restore does not read, a value it refuses): a translated
        sentence naming them; empty otherwise. */
    const juce::String& getProblem() const noexcept { return problem; }

private:
    bool startSession();
    void writeHead();
    void writeDatabase();
    juce::StringArray lockTables();
    void writeTable (const juce::String& table);
    bool writeDefinition (const juce::String& table, juce::String& engine);
    void writeRows (const juce::String& table);
    void writeFoot (const juce::String& completed);
    bool hasInvisibleColumns (const juce::String& table);
    bool isRestorable (const juce::String& table, const juce::String& create);
    juce::StringArray columnsMissingTheEmptyValue (const juce::String& table);
    void endSession();

    void line (const juce::String& text);
    void flush();
    void fail (const juce::String& why);

    class BackupFile;

    st_mysql* const m;
    const juce::File target;
    const juce::String dbName;
    juce::String problem;
    juce::StringArray unrestorable;
    std::unique_ptr<BackupFile> file;
    juce::MemoryOutputStream out, rowText;
    juce::HeapBlock<char> scratch;
    size_t scratchSize = 0;
    juce::int64 largestStatement = 0;
    bool ok = true;
    bool writeFailed = false;

    JUCE_DECLARE_NON_COPYABLE (DumpWriter)
};
