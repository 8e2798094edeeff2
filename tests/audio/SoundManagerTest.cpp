/*
 * Checks when the sound singleton starts an effect and when it turns one down, judged by what play
 * returns. The tests hand it a generated tone through giveBuffer, then call play again while
 * earlier tones are still sounding. The limits on shots and voices show up because a tone outlasts
 * the calls.
 */
#include "audio/SoundManager.hpp"

#include "support/ProcessAudio.hpp"

#include <SFML/Audio/SoundBuffer.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// Played through OpenAL's wave writer, so no sound card is needed.
class SoundManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        useProcessAudio();
    }

    // Two seconds of a tone: long enough to still play while the test looks.
    void giveBuffer(SoundEffect effect)
    {
        const unsigned sampleRate = 22050;
        std::vector<sf::Int16> samples(2 * sampleRate);
        // A step of 0.1 radians per sample at 22050 samples a second gives about 351 Hz, and the
        // peak of 8000 stays well inside the 16-bit range.
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<sf::Int16>(8000 * std::sin(0.1 * static_cast<double>(i)));
        auto buffer = std::make_shared<sf::SoundBuffer>();
        // The 1 is the channel count, so 44100 samples last two seconds; in stereo they would last
        // one.
        ASSERT_TRUE(buffer->loadFromSamples(samples.data(), samples.size(), 1, sampleRate));
        sounds->setBuffer(effect, buffer);
    }

    SoundManager* sounds = SoundManager::getInstance();
};

TEST_F(SoundManagerTest, OnlyTwoShotsPlayAtOnceWhileOtherEffectsStillPlay)
{
    giveBuffer(SoundEffect::Shot);
    giveBuffer(SoundEffect::Dash);

    EXPECT_TRUE(sounds->play(SoundEffect::Shot));
    EXPECT_TRUE(sounds->play(SoundEffect::Shot));
    for (int spawner = 0; spawner < 10; ++spawner)
        EXPECT_FALSE(sounds->play(SoundEffect::Shot)) << spawner;
    EXPECT_TRUE(sounds->play(SoundEffect::Dash));
    // Refused requests count too: 2 accepted and 10 refused make 12.
    EXPECT_EQ(sounds->requested[static_cast<std::size_t>(SoundEffect::Shot)], 12u);
}

TEST_F(SoundManagerTest, WithEveryVoiceBusyTheNextEffectStillPlays)
{
    giveBuffer(SoundEffect::Hit);
    for (std::size_t i = 0; i < SoundManager::voiceCount; ++i)
        ASSERT_TRUE(sounds->play(SoundEffect::Hit)) << i;
    EXPECT_TRUE(sounds->play(SoundEffect::Hit));
}

TEST_F(SoundManagerTest, AnEffectWithoutABufferOrAtVolumeZeroIsSilentAndTheVolumeIsClamped)
{
    EXPECT_FALSE(sounds->play(SoundEffect::Results));

    // With a buffer in place, the next refusal can come from the volume alone.
    giveBuffer(SoundEffect::Results);
    sounds->setVolume(0);
    EXPECT_FALSE(sounds->play(SoundEffect::Results));

    sounds->setVolume(150);
    EXPECT_EQ(sounds->volume, 100);
    EXPECT_TRUE(sounds->play(SoundEffect::Results));
    sounds->setVolume(-3);
    EXPECT_EQ(sounds->volume, 0);
}
} // namespace
