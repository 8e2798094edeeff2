#pragma once

// Counts the draw calls the whole process makes, the game's and the GUI's
// alike: the benchmark executable puts its own glDrawArrays in front of the
// graphics library's, counts and passes each call on.
class DrawCallCounter
{
public:
    static unsigned long count();
};
