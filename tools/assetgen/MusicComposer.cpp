#include "assetgen/MusicComposer.hpp"

#include "assetgen/Random.hpp"
#include "assetgen/Synth.hpp"
#include "assets/AssetFiles.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace
{
using Instrument = Synth::Instrument;
using Drum = Synth::Drum;

// What makes one track different from the others.
struct TrackPlan
{
    std::uint64_t seed;
    float tempo;                     // beats per minute
    int root;                        // MIDI note of the key's tonic
    std::array<int, 7> scale;        // semitones of the seven degrees
    std::array<int, 4> progression;  // scale degree of each bar's chord, repeating
    int bars;
    Instrument lead;
    Instrument counter;
    int drumStyle;                   // 0 calm, 1 steady, 2 driving, 3 breakbeat
    float swing;                     // delay of off-beat sixteenths, in sixteenths
    bool sevenths;
};

const std::array<int, 7> minor = {0, 2, 3, 5, 7, 8, 10};
const std::array<int, 7> dorian = {0, 2, 3, 5, 7, 9, 10};
const std::array<int, 7> major = {0, 2, 4, 5, 7, 9, 11};
const std::array<int, 7> harmonicMinor = {0, 2, 3, 5, 7, 8, 11};
const std::array<int, 7> lydian = {0, 2, 4, 6, 7, 9, 11};

// In the order of the asset table's tracks.
const TrackPlan plans[std::size(assetFiles::music)] = {
    // Brooding and patient: A minor, plucked strings over a slow pad.
    {101, 92.f, 57, minor, {0, 5, 2, 6}, 32, Instrument::Pluck, Instrument::Bell, 1, 0.f, true},
    // Driving: D dorian, bright saw lead, sixteenth hats.
    {202, 124.f, 62, dorian, {0, 3, 0, 6}, 44, Instrument::Lead, Instrument::Pluck, 2, 0.f, false},
    // Heroic: E flat major, bells and saws.
    {303, 108.f, 63, major, {0, 4, 5, 3}, 40, Instrument::Bell, Instrument::Lead, 1, 0.15f, false},
    // Tense and fast: F sharp harmonic minor, hollow square lead.
    {404, 144.f, 54, harmonicMinor, {0, 3, 4, 0}, 52, Instrument::Square, Instrument::Pluck, 3, 0.f, false},
    // Calm and dreamy: C lydian, bells over soft shakers.
    {505, 80.f, 60, lydian, {0, 1, 4, 0}, 28, Instrument::Bell, Instrument::Pluck, 0, 0.25f, true},
};

int degreeToMidi(const TrackPlan& plan, int degree)
{
    int octave = static_cast<int>(std::floor(degree / 7.0));
    int index = degree - octave * 7;
    return plan.root + plan.scale[static_cast<std::size_t>(index)] + 12 * octave;
}

// One melodic phrase of two bars: (sixteenth step, length in sixteenths, scale degree).
struct PhraseNote
{
    int step;
    int length;
    int degree;
};

std::vector<PhraseNote> makePhrase(Random& random, const TrackPlan& plan, int firstBar, float density)
{
    // Rhythm cells of one beat, in sixteenths.
    static const std::vector<std::vector<int>> cells = {{4}, {2, 2}, {3, 1}, {1, 1, 2}, {2, 1, 1}, {6}, {8}};
    std::vector<PhraseNote> phrase;
    int step = 0;
    int degree = 7 + plan.progression[static_cast<std::size_t>(firstBar % 4)];
    while (step < 32)
    {
        const std::vector<int>& cell = cells[static_cast<std::size_t>(
            density > 0.6f ? random.below(5) : (random.uniform() < 0.5f ? random.below(3) : 5 + random.below(2)))];
        for (int length : cell)
        {
            if (step >= 32)
                break;
            length = std::min(length, 32 - step);
            int bar = firstBar + step / 16;
            int chordRoot = plan.progression[static_cast<std::size_t>(bar % 4)];
            bool strong = step % 4 == 0;
            if (strong)
            {
                // Land on a chord tone near the last note.
                int best = degree;
                int bestDistance = 100;
                for (int octave = 0; octave < 3; ++octave)
                    for (int tone : {0, 2, 4})
                    {
                        int candidate = chordRoot + tone + octave * 7;
                        int distance = std::abs(candidate - degree) + (random.uniform() < 0.3f ? 2 : 0);
                        if (distance < bestDistance && candidate >= 3 && candidate <= 15)
                        {
                            best = candidate;
                            bestDistance = distance;
                        }
                    }
                degree = best;
            }
            else
            {
                int move = random.below(5) - 2;
                degree = std::clamp(degree + (move == 0 ? 1 : move), 3, 15);
            }
            if (random.uniform() > 0.12f || strong)
                phrase.push_back({step, length, degree});
            step += length;
        }
    }
    return phrase;
}

bool composeTrack(const TrackPlan& plan, const std::string& path)
{
    Random random(plan.seed);
    float beat = 60.f / plan.tempo;
    float sixteenth = beat / 4.f;
    float bar = beat * 4.f;
    float length = plan.bars * bar + 3.f;  // a tail for the last chord to ring out
    Synth synth(length, plan.seed * 7919u);

    auto timeOf = [&](int barIndex, int step) {
        float swingDelay = (step % 2 == 1) ? plan.swing * sixteenth : 0.f;
        return barIndex * bar + step * sixteenth + swingDelay;
    };

    // Sections: intro, A, B, breakdown, A again, outro, in bars.
    int intro = 4;
    int outro = 4;
    int body = plan.bars - intro - outro;
    int sectionA = (body / 4 / 2) * 2;
    auto sectionOf = [&](int barIndex) {
        if (barIndex < intro)
            return 0;
        if (barIndex >= plan.bars - outro)
            return 5;
        int inner = barIndex - intro;
        if (inner < sectionA)
            return 1;
        if (inner < 2 * sectionA)
            return 2;
        if (inner < body - sectionA)
            return 3;
        return 4;
    };

    std::vector<PhraseNote> phraseA = makePhrase(random, plan, 0, 0.5f);
    std::vector<PhraseNote> phraseA2 = makePhrase(random, plan, 2, 0.5f);
    std::vector<PhraseNote> phraseB = makePhrase(random, plan, 0, 0.8f);
    std::vector<PhraseNote> phraseB2 = makePhrase(random, plan, 2, 0.8f);

    for (int barIndex = 0; barIndex < plan.bars; ++barIndex)
    {
        int section = sectionOf(barIndex);
        int chordDegree = plan.progression[static_cast<std::size_t>(barIndex % 4)];
        float barStart = barIndex * bar;

        // Harmony: a pad chord every bar, voiced around the middle of the keyboard.
        std::vector<int> chord = {chordDegree, chordDegree + 2, chordDegree + 4};
        if (plan.sevenths)
            chord.push_back(chordDegree + 6);
        float padLevel = section == 3 ? 0.22f : 0.16f;
        for (std::size_t voice = 0; voice < chord.size(); ++voice)
            synth.addNote(Instrument::Pad, barStart, bar * 0.98f, static_cast<float>(degreeToMidi(plan, chord[voice])),
                padLevel, -0.5f + voice * 0.33f, 0.5f);

        // Arpeggio in the counter voice, except in the intro's first bars.
        if (section != 0 || barIndex >= 2)
        {
            int arpStep = (section == 2 || section == 4) ? 2 : 4;
            for (int step = 0; step < 16; step += arpStep)
            {
                int tone = chord[static_cast<std::size_t>((step / arpStep) % chord.size())] + 7;
                float level = (section == 5 ? 0.07f : 0.1f) * (step % 8 == 0 ? 1.f : 0.75f);
                synth.addNote(plan.counter, timeOf(barIndex, step), sixteenth * arpStep * 0.9f,
                    static_cast<float>(degreeToMidi(plan, tone)), level, 0.35f - 0.7f * ((step / arpStep) % 2), 0.35f);
            }
        }

        // Bass.
        if (section != 0 && section != 5)
        {
            int rootMidi = degreeToMidi(plan, chordDegree) - 24;
            if (rootMidi < 33)
                rootMidi += 12;
            static const int steadyPattern[] = {0, 6, 8, 14};
            static const int drivingPattern[] = {0, 2, 4, 6, 8, 10, 12, 14};
            bool driving = plan.drumStyle >= 2 && section != 3;
            int count = driving ? 8 : 4;
            for (int i = 0; i < count; ++i)
            {
                int step = driving ? drivingPattern[i] : steadyPattern[i];
                int note = rootMidi + ((i == count - 1 && barIndex % 2 == 1) ? 7 : 0) + (driving && i % 2 == 1 ? 12 : 0);
                synth.addNote(Instrument::Bass, timeOf(barIndex, step), sixteenth * (driving ? 1.7f : 3.5f),
                    static_cast<float>(note), 0.42f, 0.f, 0.f);
            }
        }
        else if (section == 5 && barIndex == plan.bars - outro)
        {
            synth.addNote(Instrument::Bass, barStart, bar * 2.f, static_cast<float>(degreeToMidi(plan, 0) - 24), 0.4f, 0.f, 0.f);
        }

        // Melody, as two-bar phrases: A A' in section A, B B' in B, A again later.
        if (section == 1 || section == 2 || section == 4)
        {
            int phraseBar = (barIndex - intro) % 4;
            const std::vector<PhraseNote>& phrase = section == 2 ? (phraseBar < 2 ? phraseB : phraseB2)
                                                                 : (phraseBar < 2 ? phraseA : phraseA2);
            int half = phraseBar % 2;
            // The B phrases climb an octave, except on bells, which are bright enough.
            int octaveShift = (section == 2 && plan.lead != Instrument::Bell) ? 7 : 0;
            for (const PhraseNote& note : phrase)
            {
                if (note.step / 16 != half)
                    continue;
                float start = timeOf(barIndex, note.step % 16);
                float level = plan.lead == Instrument::Square ? 0.24f : 0.3f;
                synth.addNote(plan.lead, start, note.length * sixteenth * 0.92f,
                    static_cast<float>(degreeToMidi(plan, note.degree + octaveShift)), level, 0.1f, 0.45f);
                // An echo of the melody in the second A.
                if (section == 4)
                    synth.addNote(plan.counter, start + beat * 0.75f, note.length * sixteenth * 0.8f,
                        static_cast<float>(degreeToMidi(plan, note.degree + 7)), 0.08f, -0.4f, 0.6f);
            }
        }

        // Percussion.
        bool drums = section == 1 || section == 2 || section == 4 || (section == 0 && barIndex >= 2);
        if (!drums && section == 3 && plan.drumStyle > 0)
        {
            for (int step = 0; step < 16; step += 4)
                synth.addDrum(Drum::Shaker, timeOf(barIndex, step + 2), 0.5f, 0.3f);
            continue;
        }
        if (!drums)
            continue;
        bool full = section != 0;
        for (int step = 0; step < 16; ++step)
        {
            float when = timeOf(barIndex, step);
            switch (plan.drumStyle)
            {
            case 0:  // calm: soft kick, shakers, rim-like claps
                if (full && (step == 0 || step == 10))
                    synth.addDrum(Drum::Kick, when, 0.55f, 0.f);
                if (step % 2 == 0)
                    synth.addDrum(Drum::Shaker, when, step % 4 == 0 ? 0.5f : 0.3f, 0.25f);
                if (full && step == 12)
                    synth.addDrum(Drum::Clap, when, 0.25f, -0.2f);
                break;
            case 1:  // steady backbeat
                if (full && (step == 0 || step == 8 || (step == 10 && barIndex % 2 == 1)))
                    synth.addDrum(Drum::Kick, when, 0.8f, 0.f);
                if (full && (step == 4 || step == 12))
                    synth.addDrum(Drum::Snare, when, 0.5f, 0.05f);
                if (step % 2 == 0)
                    synth.addDrum(Drum::HatClosed, when, step % 4 == 2 ? 0.6f : 0.4f, 0.3f);
                break;
            case 2:  // four on the floor with sixteenth hats
                if (full && step % 4 == 0)
                    synth.addDrum(Drum::Kick, when, 0.85f, 0.f);
                if (full && (step == 4 || step == 12))
                    synth.addDrum(Drum::Clap, when, 0.55f, -0.05f);
                synth.addDrum(step % 4 == 2 ? Drum::HatOpen : Drum::HatClosed, when, step % 2 == 0 ? 0.5f : 0.3f,
                    0.3f);
                break;
            default:  // broken beat
            {
                static const bool kicks[16] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0};
                if (full && kicks[step])
                    synth.addDrum(Drum::Kick, when, 0.85f, 0.f);
                if (full && (step == 4 || step == 12 || (step == 15 && barIndex % 2 == 1)))
                    synth.addDrum(Drum::Snare, when, step == 15 ? 0.3f : 0.55f, 0.05f);
                synth.addDrum(Drum::HatClosed, when, step % 2 == 0 ? 0.45f : 0.25f, -0.3f + 0.04f * step);
                break;
            }
            }
        }
        // A crash-like open hat marks the start of each section.
        if (barIndex > 0 && sectionOf(barIndex - 1) != section)
            synth.addDrum(Drum::HatOpen, barStart, 0.7f, -0.3f);
    }

    // Peaks at 0.84 of full scale, about -1.5 dBFS.
    std::vector<sf::Int16> samples = synth.master(1.5f, 4.f, 0.84f);
    return synth.write(path, std::move(samples));
}
}

bool generateMusic(const std::string& assetDirectory)
{
    bool ok = true;
    for (std::size_t i = 0; i < std::size(plans); ++i)
        ok = composeTrack(plans[i], assetDirectory + "/" + assetFiles::music[i].file) && ok;
    return ok;
}
