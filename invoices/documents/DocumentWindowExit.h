#pragma once

/**
    The exit values of a document window opened from a settings row after
    which the window is gone or its document done, so that the row may open a
    new one.
*/
class DocumentWindowExit
{
public:
    /** Whether the exit value is 0, 1, 2, 4 or 8. */
    static bool endsTheWindow (int exitValue);
};
