#pragma once

#include <gtest/gtest.h>

// Every manager is one process-wide instance. After each test case this
// breaks the object/component cycles the case built and puts every manager
// (the game's generator with the object registry), the GUI context and the
// log back to how a fresh process has them, so cases pass run whole,
// shuffled or one per process.
class FreshManagers : public testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const testing::TestInfo& test) override;

    static void releaseObjects();
    static void resetAll();
};
