#include "core/StopSignal.hpp"

#include <gtest/gtest.h>

#include <signal.h>

namespace
{

void (*currentHandler(int signalNumber))(int)
{
    struct sigaction action{};
    sigaction(signalNumber, nullptr, &action);
    return action.sa_handler;
}

} // namespace

// Each of the three is a request to close, once; the second of a kind ends
// the process as before, in case the game is stuck where it cannot close.
TEST(StopSignalTest, EachSignalIsARequestOnceAndResetGivesBackTheFormerAction)
{
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP})
    {
        SCOPED_TRACE(StopSignal::name(signalNumber));
        StopSignal::install();
        EXPECT_EQ(StopSignal::received(), 0);
        ASSERT_EQ(raise(signalNumber), 0);
        EXPECT_EQ(StopSignal::received(), signalNumber);
        EXPECT_EQ(currentHandler(signalNumber), SIG_DFL);

        StopSignal::reset();
        EXPECT_EQ(StopSignal::received(), 0);
        EXPECT_EQ(currentHandler(SIGTERM), SIG_DFL);
        EXPECT_EQ(currentHandler(SIGINT), SIG_DFL);
        EXPECT_EQ(currentHandler(SIGHUP), SIG_DFL);
    }
}

TEST(StopSignalTest, NamesTheSignalsForTheLog)
{
    EXPECT_STREQ(StopSignal::name(SIGTERM), "SIGTERM");
    EXPECT_STREQ(StopSignal::name(SIGINT), "SIGINT");
    EXPECT_STREQ(StopSignal::name(SIGHUP), "SIGHUP");
}
