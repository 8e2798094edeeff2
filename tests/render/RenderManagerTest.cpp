/*
 * Checks the manager's initial state and that addDrawable keeps its list sorted by draw order,
 * smallest first. The manager is one instance for the whole process, so what one test adds is
 * there for the next.
 */
#include "render/RenderManager.hpp"

#include "objects/GameObject.hpp"
#include "render/SpriteComponent.hpp"
#include "support/FreshProcess.hpp"
#include "support/LogCapture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

std::vector<int> drawOrders()
{
    std::vector<int> orders;
    for (const auto& component : RenderManager::getInstance()->drawList)
        orders.push_back(component->drawOrder);
    return orders;
}

} // namespace

TEST(RenderManagerTest, StartsEmptyWithOutlinesOffAndLogsItsConstruction)
{
    // Other tests may already have made the manager in this process, so its initial state and its
    // log line can only be seen in a new one.
    expectInFreshProcess([] {
        LogCapture log;
        RenderManager* manager = RenderManager::getInstance();
        return manager->drawList.empty() && manager->outlineList.empty() && !manager->drawColliders &&
               RenderManager::getInstance() == manager && log.count("[INFO][RenderManager]Constructed") == 1u;
    });
}

TEST(RenderManagerTest, EveryInsertionKeepsTheListInAscendingDrawOrder)
{
    auto object = std::make_shared<GameObject>("Thing", 0);
    RenderManager* manager = RenderManager::getInstance();

    manager->addDrawable(std::make_shared<SpriteComponent>(5, object));
    manager->addDrawable(std::make_shared<SpriteComponent>(0, object));
    // The whole list is compared, so the test relies on finding it empty.
    EXPECT_EQ(drawOrders(), (std::vector<int>{0, 5}));

    manager->addDrawable(std::make_shared<SpriteComponent>(10, object));
    manager->addDrawable(std::make_shared<SpriteComponent>(-3, object));
    manager->addDrawable(std::make_shared<SpriteComponent>(5, object));
    // Equal orders are both kept: the second 5 joins the first, and -3 goes ahead of 0.
    EXPECT_EQ(drawOrders(), (std::vector<int>{-3, 0, 5, 5, 10}));
}
