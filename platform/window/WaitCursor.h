#pragma once

// Shows the wait cursor for the lifetime of the object; nests (the cursor stays until the
// outermost one ends).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Shows the wait cursor again (after a message box took it away, say).
    void Restore();
};
