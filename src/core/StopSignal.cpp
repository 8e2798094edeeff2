#include "core/StopSignal.hpp"

#include <signal.h>

#include <csignal>

namespace
{

constexpr int stopSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int stopSignalCount = sizeof(stopSignals) / sizeof(stopSignals[0]);

volatile std::sig_atomic_t signalReceived = 0;
// What the signals did before install, for reset.
bool installed = false;
struct sigaction actionsBefore[stopSignalCount];

// Only a flag: the frame loop does the rest on the main thread.
void remember(int signalNumber)
{
    signalReceived = signalNumber;
}

} // namespace

void StopSignal::install()
{
    struct sigaction action{};
    action.sa_handler = remember;
    sigemptyset(&action.sa_mask);
    // The music streams' threads may take the signal: their waits carry on.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int i = 0; i < stopSignalCount; ++i)
        sigaction(stopSignals[i], &action, installed ? nullptr : &actionsBefore[i]);
    installed = true;
}

int StopSignal::received()
{
    return signalReceived;
}

const char* StopSignal::name(int signalNumber)
{
    switch (signalNumber)
    {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    }
    return "a signal";
}

void StopSignal::reset()
{
    if (installed)
    {
        for (int i = 0; i < stopSignalCount; ++i)
            sigaction(stopSignals[i], &actionsBefore[i], nullptr);
    }
    installed = false;
    signalReceived = 0;
}
