/*
 * Exercises a picture that is read from a file and holds its texture only while it is needed. Each
 * test writes its files into a temporary folder, builds a PictureComponent on the fixture's shared
 * texture and draws it, either directly or through the RenderManager's draw pass. isResident(),
 * the size of the shared texture and the drawn pixels then tell whether the picture was made, let
 * go or made again. The RenderManager is shared by the whole process, so the fixture empties its
 * draw list after each test.
 */
#include "render/PictureComponent.hpp"

#include "objects/GameObject.hpp"
#include "support/DisplayTest.hpp"
#include "render/RenderManager.hpp"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace
{

class PictureComponentTest : public DisplayTest
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ostrel-picture-XXXXXX").string();
        // mkdtemp writes the folder's final name over the Xs in place, so it needs the string's
        // own writable buffer, and the name is only usable after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // The draw pass lets go of the picture of an inactive owner, so a test starts with an
        // active one.
        owner->active = true;
    }

    void TearDown() override
    {
        // The manager outlives the fixture: a picture left in its list would be drawn by whichever
        // test runs the next draw pass, and would upset tests that compare the whole list.
        owner->components.clear();
        RenderManager::getInstance()->drawList.clear();
        fs::remove_all(folder);
    }

    // A picture as the asset loading builds one, from the file at path.
    std::shared_ptr<PictureComponent> loadPicture(const std::string& path)
    {
        auto picture = std::make_shared<PictureComponent>(0, owner, texture);
        picture->loadFile(path);
        auto sprite = std::make_shared<sf::Sprite>(*texture);
        // The texture of a PNG is still empty at this point, so the sprite cannot take its
        // rectangle from it. The size has to come from the picture, and therefore after loadFile.
        sf::Vector2u size = picture->getSize();
        sprite->setTextureRect(sf::IntRect(0, 0, int(size.x), int(size.y)));
        picture->setSprite(sprite);
        // Half the size, (20, 12) for 40 x 24, puts the top left corner of a sprite with a centred
        // origin at (0, 0), so the drawn target can be compared with the image directly. It comes
        // after setSprite, which may place the sprite itself.
        sprite->setPosition(float(size.x) / 2, float(size.y) / 2);
        return picture;
    }

    sf::Image drawn(PictureComponent& picture)
    {
        // As large as the fixture's image whatever the picture's own size, so a picture of size 0
        // x 0 still gets a valid target.
        sf::RenderTexture target;
        EXPECT_TRUE(target.create(image.getSize().x, image.getSize().y));
        target.clear(sf::Color::Black);
        picture.draw(target);
        return capture(target);
    }

    std::string folder;
    sf::Image image = patternImage(40, 24);
    std::shared_ptr<sf::Texture> texture = std::make_shared<sf::Texture>();
    std::shared_ptr<GameObject> owner = std::make_shared<GameObject>("Options", 0);
};

} // namespace

TEST_F(PictureComponentTest, APngIsATextureOnlyWhileItIsDrawnAndLooksTheSameEveryTime)
{
    ASSERT_TRUE(image.saveToFile(folder + "/picture.png"));
    auto picture = loadPicture(folder + "/picture.png");

    // The size comes from the file's header; nothing is decoded yet.
    EXPECT_EQ(picture->getSize(), sf::Vector2u(40, 24));
    EXPECT_FALSE(picture->isResident());
    EXPECT_EQ(texture->getSize(), sf::Vector2u(0, 0));

    EXPECT_TRUE(samePixels(drawn(*picture), image));
    EXPECT_TRUE(picture->isResident());

    // After the release the same texture object is empty again, so the second drawing has to fill
    // it anew.
    picture->release();
    EXPECT_FALSE(picture->isResident());
    EXPECT_EQ(texture->getSize(), sf::Vector2u(0, 0));
    EXPECT_TRUE(samePixels(drawn(*picture), image));
}

TEST_F(PictureComponentTest, ThePictureOfAnInactiveOwnerIsLetGoByTheDrawPassAndMadeAgainWhenShown)
{
    ASSERT_TRUE(image.saveToFile(folder + "/picture.png"));
    auto picture = loadPicture(folder + "/picture.png");
    picture->decodeAhead();
    owner->addComponent(picture);
    RenderManager::getInstance()->addDrawable(picture);
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(40, 24));

    struct Step
    {
        bool active;
        bool resident;
    };
    // Drawn, hidden, hidden again, shown: the second hidden pass finds the picture already let go,
    // and the last one has to make it again.
    for (Step step : {Step{true, true}, Step{false, false}, Step{false, false}, Step{true, true}})
    {
        owner->active = step.active;
        target.clear(sf::Color::Black);
        RenderManager::getInstance()->draw(target);
        EXPECT_EQ(picture->isResident(), step.resident);
        if (step.active)
        {
            EXPECT_TRUE(samePixels(capture(target), image));
        }
    }
}

TEST_F(PictureComponentTest, BadFilesLeaveAnEmptyPictureThatDrawsNothing)
{
    ASSERT_TRUE(image.saveToFile(folder + "/picture.bmp"));
    // A PNG header with no image after it.
    std::ofstream(folder + "/broken.png", std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x28\0\0\0\x18", 24) << "garbage";

    struct Case
    {
        const char* file;
        sf::Vector2u size;
        // Expected after two drawings, not after loading.
        bool resident;
    };
    // Any other image kind is decoded at once and kept.
    const Case cases[] = {
        {"missing.png", {0, 0}, true},
        {"broken.png", {40, 24}, false},
        {"picture.bmp", {40, 24}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        *texture = sf::Texture();
        // All cases share one texture, which is replaced first so that pixels of an earlier case
        // cannot pass for this one's.
        auto picture = loadPicture(folder + "/" + c.file);
        // The header of broken.png gives 0x28 x 0x18, which is 40 x 24, so its size is known
        // although its image can never be decoded.
        EXPECT_EQ(picture->getSize(), c.size);
        sf::Image picture1 = drawn(*picture);
        // Drawn a second time because the first attempt at a bad file must not change what the
        // next one shows.
        sf::Image picture2 = drawn(*picture);
        EXPECT_EQ(picture->isResident(), c.resident);
        if (std::string(c.file) == "picture.bmp")
            EXPECT_TRUE(samePixels(picture2, image));
        else
            EXPECT_EQ(picture2.getPixel(0, 0), sf::Color::Black);
    }
}
