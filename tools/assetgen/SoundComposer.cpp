#include "assetgen/SoundComposer.hpp"

#include "assetgen/Synth.hpp"
#include "assets/AssetFiles.hpp"

#include <utility>
#include <vector>

namespace
{
using Instrument = Synth::Instrument;
using Wave = Synth::Wave;

// Every effect starts at once (the player must hear it on the frame it
// happens) and peaks near full scale, except the shot, which many spawners
// play all through a game and which must stay in the background.
struct Effect
{
    AssetFile file;
    float seconds;
    float peak;
    void (*compose)(Synth&);
};

void composeDash(Synth& synth)
{
    // A whoosh: noise opening up and closing again, over a rising tone.
    synth.addNoise(0.f, 0.32f, 900.f, 6000.f, 7.f, 1.f, -0.2f, 0.1f);
    synth.addGlide(Wave::Sine, 0.f, 0.22f, 260.f, 820.f, 9.f, 0.5f, 0.2f, 0.05f);
}

void composeHit(Synth& synth)
{
    // A low boom with a crunch on top and a falling buzz.
    synth.addGlide(Wave::Sine, 0.f, 0.6f, 170.f, 38.f, 5.f, 1.f, 0.f, 0.05f);
    synth.addNoise(0.f, 0.25f, 5000.f, 400.f, 12.f, 0.9f, 0.f, 0.15f);
    synth.addGlide(Wave::Square, 0.f, 0.35f, 520.f, 90.f, 7.f, 0.35f, 0.1f, 0.1f);
}

void composeShove(Synth& synth)
{
    // A thump and a short slap.
    synth.addGlide(Wave::Sine, 0.f, 0.22f, 150.f, 55.f, 14.f, 1.f, 0.f, 0.03f);
    synth.addNoise(0.f, 0.08f, 3500.f, 1200.f, 30.f, 0.7f, 0.f, 0.05f);
}

void composeShot(Synth& synth)
{
    // A soft "pew", mostly low-passed so a volley never hisses.
    synth.addGlide(Wave::Square, 0.f, 0.12f, 980.f, 330.f, 22.f, 0.6f, 0.f, 0.1f);
    synth.addGlide(Wave::Sine, 0.f, 0.1f, 490.f, 180.f, 25.f, 0.5f, 0.f, 0.05f);
}

void composeMenuHover(Synth& synth)
{
    synth.addGlide(Wave::Sine, 0.f, 0.07f, 1180.f, 1320.f, 35.f, 1.f, 0.f, 0.05f);
}

void composeMenuPress(Synth& synth)
{
    // Two quick rising plucks.
    synth.addGlide(Wave::Square, 0.f, 0.06f, 660.f, 700.f, 30.f, 0.7f, 0.f, 0.05f);
    synth.addGlide(Wave::Square, 0.055f, 0.1f, 990.f, 1040.f, 25.f, 0.7f, 0.f, 0.1f);
    synth.addGlide(Wave::Sine, 0.f, 0.15f, 330.f, 520.f, 18.f, 0.6f, 0.f, 0.f);
}

void composeGameStart(Synth& synth)
{
    // A bright rising arpeggio in C major, landing on a held chord.
    const float notes[] = {60.f, 64.f, 67.f, 72.f};
    for (int i = 0; i < 4; ++i)
        synth.addNote(Instrument::Pluck, 0.09f * i, 0.5f, notes[i], 0.9f, -0.3f + 0.2f * i, 0.2f);
    synth.addNote(Instrument::Bell, 0.36f, 0.45f, 79.f, 0.5f, 0.f, 0.3f);
    synth.addGlide(Wave::Sine, 0.f, 0.05f, 180.f, 90.f, 20.f, 0.8f, 0.f, 0.f);
}

void composeResults(Synth& synth)
{
    // Falling minor thirds, then a low settled chord.
    const float notes[] = {72.f, 69.f, 65.f, 62.f};
    for (int i = 0; i < 4; ++i)
        synth.addNote(Instrument::Bell, 0.14f * i, 0.35f, notes[i], 0.8f, 0.3f - 0.2f * i, 0.3f);
    synth.addNote(Instrument::Pad, 0.56f, 0.6f, 50.f, 0.7f, -0.2f, 0.3f);
    synth.addNote(Instrument::Pad, 0.56f, 0.6f, 57.f, 0.6f, 0.2f, 0.3f);
    synth.addGlide(Wave::Sine, 0.f, 0.08f, 220.f, 110.f, 15.f, 0.9f, 0.f, 0.f);
}

void composePause(Synth& synth)
{
    // Two soft falling notes: the world holds its breath.
    synth.addNote(Instrument::Bell, 0.f, 0.18f, 76.f, 0.7f, 0.f, 0.2f);
    synth.addNote(Instrument::Bell, 0.09f, 0.25f, 69.f, 0.6f, 0.f, 0.25f);
}

void composeResume(Synth& synth)
{
    // The same two notes rising again.
    synth.addNote(Instrument::Bell, 0.f, 0.18f, 69.f, 0.6f, 0.f, 0.2f);
    synth.addNote(Instrument::Bell, 0.09f, 0.25f, 76.f, 0.7f, 0.f, 0.25f);
}

void composeDashReady(Synth& synth)
{
    // A short bright tick, quiet enough to hear several times a second.
    synth.addGlide(Wave::Sine, 0.f, 0.06f, 1760.f, 2090.f, 40.f, 0.8f, 0.f, 0.05f);
    synth.addGlide(Wave::Square, 0.f, 0.03f, 880.f, 880.f, 60.f, 0.25f, 0.f, 0.f);
}

void composeRoundWon(Synth& synth)
{
    // A low hit as the last one falls, then a rising fanfare in G major.
    synth.addGlide(Wave::Sine, 0.f, 0.5f, 140.f, 40.f, 5.f, 1.f, 0.f, 0.05f);
    synth.addNoise(0.f, 0.2f, 4000.f, 500.f, 12.f, 0.6f, 0.f, 0.15f);
    const float notes[] = {55.f, 59.f, 62.f, 67.f, 71.f};
    for (int i = 0; i < 5; ++i)
        synth.addNote(Instrument::Pluck, 0.12f + 0.08f * i, 0.45f, notes[i], 0.8f, -0.3f + 0.15f * i, 0.25f);
    synth.addNote(Instrument::Pad, 0.52f, 0.7f, 55.f, 0.6f, 0.f, 0.3f);
}

const float effectFadeIn = 0.004f;

const Effect effects[] = {
    {assetFiles::dashSound, 0.35f, 0.87f, composeDash},
    {assetFiles::hitSound, 0.65f, 0.87f, composeHit},
    {assetFiles::shoveSound, 0.25f, 0.87f, composeShove},
    {assetFiles::shotSound, 0.14f, 0.45f, composeShot},
    {assetFiles::menuHoverSound, 0.08f, 0.6f, composeMenuHover},
    {assetFiles::menuPressSound, 0.17f, 0.85f, composeMenuPress},
    {assetFiles::gameStartSound, 1.1f, 0.87f, composeGameStart},
    {assetFiles::resultsSound, 1.6f, 0.87f, composeResults},
    {assetFiles::pauseSound, 0.5f, 0.7f, composePause},
    {assetFiles::resumeSound, 0.5f, 0.7f, composeResume},
    {assetFiles::dashReadySound, 0.1f, 0.5f, composeDashReady},
    {assetFiles::roundWonSound, 1.4f, 0.87f, composeRoundWon},
};
} // namespace

bool generateSoundEffects(const std::string& assetDirectory)
{
    bool ok = true;
    std::uint64_t seed = 9001;
    for (const Effect& effect : effects)
    {
        Synth synth(effect.seconds, seed++);
        effect.compose(synth);
        // A fade in of a few milliseconds: the attack still lands at once,
        // and the codec's ripple before it gives no click. A short fade out
        // catches the reverb's tail.
        std::vector<sf::Int16> samples = synth.master(effectFadeIn, 0.03f, effect.peak);
        ok = synth.write(assetDirectory + "/" + effect.file.file, std::move(samples)) && ok;
    }
    return ok;
}
