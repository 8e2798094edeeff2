/*
 * Exercises a playlist through what shows on the outside: the volume, loop flag and state of its
 * SFML tracks, its own timing fields, and the bytes that reach the output file. The tests write a
 * short sine to a scratch folder, open it as sf::Music, hand it to the component and then move
 * time on by passing seconds to update. The last test follows the real clock instead, because
 * sound has to be played for a while before there is anything to read back.
 */
#include "gameplay/AudioComponent.hpp"

#include "objects/GameObject.hpp"
#include "support/ProcessAudio.hpp"
#include "support/TempFolder.hpp"

#include <SFML/Audio/Music.hpp>
#include <SFML/Audio/OutputSoundFile.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// Every case plays through OpenAL's wave writer, so no sound card is needed
// and what was played can be read back.
class AudioComponentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        outputPath = useProcessAudio();
        object = std::make_shared<GameObject>("Jukebox", 0x03);
    }

    // A mono 440 Hz sine of the given length.
    std::string writeSine(float seconds)
    {
        // The name is fixed, so a second call in one test overwrites the first file. sf::Music
        // streams from disk while it plays; the scratch folder is a fixture member and so outlives
        // a jukebox local to the test body.
        std::string path = scratch.file("sine.wav");
        const unsigned sampleRate = 44100;
        // Half a second gives 22050 samples. The peak of 16000 is about half the 16-bit range, so
        // the cast below cannot overflow.
        std::vector<sf::Int16> samples(static_cast<std::size_t>(seconds * sampleRate));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<sf::Int16>(16000 * std::sin(2 * 3.14159265 * 440 * i / sampleRate));
        sf::OutputSoundFile file;
        EXPECT_TRUE(file.openFromFile(path, sampleRate, 1));
        file.write(samples.data(), samples.size());
        return path;
    }

    std::shared_ptr<sf::Music> openTrack(const std::string& path)
    {
        auto music = std::make_shared<sf::Music>();
        EXPECT_TRUE(music->openFromFile(path));
        return music;
    }

    TempFolder scratch{"ostrel-audio"};
    std::string outputPath;
    std::shared_ptr<GameObject> object;
};

TEST_F(AudioComponentTest, VolumeIsClampedToZeroAndOneHundredOnEveryTrack)
{
    std::string path = writeSine(0.1f);
    AudioComponent jukebox(object);
    for (int i = 0; i < 3; ++i)
        jukebox.addTrack(openTrack(path));

    struct Case
    {
        float requested;
        float applied;
    };
    // 150 comes down to 100 and -3 up to 0; 42.5 shows that a value inside the range is not
    // rounded, and the last two that the limits themselves are accepted.
    for (Case c : {Case{150, 100}, Case{-3, 0}, Case{42.5f, 42.5f}, Case{100, 100}, Case{0, 0}})
    {
        jukebox.setVolume(c.requested);
        for (const auto& track : jukebox.tracks)
            EXPECT_FLOAT_EQ(track->getVolume(), c.applied) << "requested " << c.requested;
    }

    jukebox.setLoop(true);
    for (const auto& track : jukebox.tracks)
        EXPECT_TRUE(track->getLoop());
}

TEST_F(AudioComponentTest, AnEmptyPlaylistDoesNothing)
{
    AudioComponent jukebox(object);
    jukebox.update(1.0f);
    jukebox.setVolume(50);
    jukebox.setLoop(true);
    EXPECT_EQ(jukebox.currentTrack, 0u);
    EXPECT_FLOAT_EQ(jukebox.trackDuration, 0);
}

TEST_F(AudioComponentTest, AOneTrackPlaylistReplaysEachTimeItsDurationHasElapsed)
{
    AudioComponent jukebox(object);
    jukebox.addTrack(openTrack(writeSine(0.5f)));
    const auto& track = jukebox.tracks[0];

    // The first update starts track 0, stops it at once and picks the next.
    jukebox.update(0.01f);
    EXPECT_EQ(track->getStatus(), sf::SoundSource::Stopped);
    EXPECT_NEAR(jukebox.trackDuration, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(jukebox.playTime, 0);

    // A round adds 0.25 twice. The first sum stays below the 0.5 second duration, so the track
    // plays; the second reaches it exactly, since both values are exact in a float, so the track
    // stops and the timer restarts at 0.
    for (int round = 0; round < 3; ++round)
    {
        jukebox.update(0.25f);
        EXPECT_EQ(track->getStatus(), sf::SoundSource::Playing) << "round " << round;
        jukebox.update(0.25f);
        EXPECT_EQ(track->getStatus(), sf::SoundSource::Stopped) << "round " << round;
        EXPECT_EQ(jukebox.currentTrack, 0u);
        EXPECT_FLOAT_EQ(jukebox.playTime, 0);
    }
}

TEST_F(AudioComponentTest, ARealTrackPlayedThroughTheWaveBackendIsNotSilent)
{
    {
        AudioComponent jukebox(object);
        jukebox.addTrack(openTrack(writeSine(2.0f)));
        jukebox.setVolume(100);
        jukebox.setLoop(true);
        auto start = std::chrono::steady_clock::now();
        auto last = start;
        // The 2 second track outlasts this 1 second loop, so its end cannot explain a stopped
        // state afterwards.
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1000))
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            auto now = std::chrono::steady_clock::now();
            jukebox.update(std::chrono::duration<float>(now - last).count());
            last = now;
        }
        EXPECT_EQ(jukebox.tracks[0]->getStatus(), sf::SoundSource::Playing);
        // Dropping the last track closes the audio device, which finishes the file.
    }

    std::ifstream file(outputPath, std::ios::binary);
    ASSERT_TRUE(file.is_open()) << outputPath;
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string text(bytes.begin(), bytes.end());
    std::size_t data = text.find("data");
    ASSERT_NE(data, std::string::npos);
    // A wave data chunk opens with these four letters and a four-byte size, so the samples start 8
    // bytes on: letters at 36 put the first sample at 44.
    std::size_t firstSample = data + 8;
    ASSERT_GT(bytes.size(), firstSample + 44100);

    std::size_t nonZero = 0;
    for (std::size_t i = firstSample; i < bytes.size(); ++i)
        nonZero += bytes[i] != 0 ? 1 : 0;
    EXPECT_GT(nonZero, (bytes.size() - firstSample) / 4);
}
} // namespace
