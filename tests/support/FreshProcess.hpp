#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

// Runs check in a process of its own, started anew from this test binary, so
// it sees what only the first use of a manager in a process does (its
// "Constructed" line) however many cases ran before; fails the case when
// check returns false.
inline void expectInFreshProcess(const std::function<bool()>& check)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(check() ? 0 : 1), testing::ExitedWithCode(0), "");
}
