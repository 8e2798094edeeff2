#pragma once

// SIGTERM (a desktop logging out), SIGINT (Ctrl+C in a terminal) and SIGHUP
// (the terminal closed) ask the game to close as its window's close button
// does: the frame loop sees the request and ends, the settings are saved.
class StopSignal
{
public:
    // From here on the three signals are requests. Each is one only once: a
    // second of the same kind ends a game that no longer reaches its frame
    // loop at once, as it always did.
    static void install();
    // The signal that asked, 0 when none did.
    static int received();
    // "SIGTERM", "SIGINT" or "SIGHUP".
    static const char* name(int signalNumber);
    // Forgets the request and gives the signals back what they did before
    // install.
    static void reset();
};
