// The main of every unit-test executable: GoogleTest's own, with the
// managers made fresh after each case.

#include "support/FreshManagers.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshManagers);
    return RUN_ALL_TESTS();
}
