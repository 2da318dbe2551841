#pragma once

// The screen cursor of the program: one value at a time, not a stack. Setting it replaces what
// was shown; code that shows the hourglass for a while keeps the old value and sets it back.
enum class CursorShape { Default, Arrow, HourGlass };

class ScreenCursor {
public:
    static CursorShape shape();
    static void setShape(CursorShape shape);
};

// Sets the cursor for a scope and puts the previous value back when the scope ends, also when
// it ends by an exception.
class ScopedScreenCursor {
public:
    explicit ScopedScreenCursor(CursorShape shape);
    ~ScopedScreenCursor();
    ScopedScreenCursor(const ScopedScreenCursor&) = delete;
    ScopedScreenCursor& operator=(const ScopedScreenCursor&) = delete;

private:
    CursorShape saved_;
};
