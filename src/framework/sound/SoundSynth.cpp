/*
 * Computes the game's sounds from formulas instead of reading audio files. A Track is a float
 * buffer into which tones, glides and noise are added; ToClip then scales it and converts it to
 * 16-bit stereo. Effects are written out as short recipes in SoundEffect, while tunes go from a
 * Score through Tune, which lays melody, bass and chords over a looping buffer. The register
 * methods store the clips under the managers' own resource paths, so they must run before a sound
 * is loaded: a player loaded without a clip stays silent.
 */
#include "framework/sound/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/sound/BGMManager.h"
#include "framework/sound/SE2DManager.h"

namespace {

constexpr float kRate = static_cast<float>(platform::AudioClip::SAMPLE_RATE);
constexpr float kTwoPi = 6.28318530718f;
// Loudest sample of a finished clip, as a share of full scale.
constexpr float kPeak = 0.72f;

// A mono buffer that notes are mixed into; turned into a stereo clip at the end.
class Track {
public:
    // The length in samples is rounded down, and the buffer starts at zero because every note is
    // added to what is there.
    explicit Track(float seconds) : m_data(static_cast<std::size_t>(seconds * kRate), 0.0f) {}

    // A tone with a few harmonics and a soft attack/decay envelope. `wrap` lets notes that
    // run past the end of a looping tune continue at its start, so the loop is seamless.
    void Tone(float start, float length, float freq, float gain, float brightness = 0.3f,
              float decay = 3.0f, bool wrap = false) {
        const auto n = static_cast<std::size_t>(length * kRate);
        const auto s0 = static_cast<std::size_t>(start * kRate);
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t at = s0 + i;
            if (at >= m_data.size()) {
                if (!wrap) {
                    break;
                }
                // In a buffer of 100 samples, a wrapped note's sample 103 is mixed into sample 3.
                at %= m_data.size();
            }
            const float t = static_cast<float>(i) / kRate;
            // The 8 ms rise and 30 ms fall keep the wave from starting or ending with a jump,
            // which would be heard as a click. Between them the decay sets how fast the note dies:
            // at 3, about 5% is left after one second.
            const float attack = std::min(1.0f, t / 0.008f);
            const float release = std::min(1.0f, (length - t) / 0.03f);
            const float env = attack * release * std::exp(-decay * t);
            const float ph = kTwoPi * freq * t;
            // Brightness sets the overtones: 0.3 adds the second harmonic at 0.3 and the third at
            // 0.12.
            const float v =
                std::sin(ph) + brightness * std::sin(2 * ph) + brightness * 0.4f * std::sin(3 * ph);
            m_data[at] += gain * env * v;
        }
    }

    // A glide from f0 to f1.
    void Sweep(float start, float length, float f0, float f1, float gain) {
        const auto n = static_cast<std::size_t>(length * kRate);
        const auto s0 = static_cast<std::size_t>(start * kRate);
        float phase = 0.0f;
        for (std::size_t i = 0; i < n && s0 + i < m_data.size(); ++i) {
            // Runs from 0 to 1 over the glide; the check avoids dividing by zero when there is a
            // single sample.
            const float t = static_cast<float>(i) / (n > 1 ? n - 1 : 1);
            // The phase is summed step by step because the frequency changes with every sample.
            // Multiplying the current frequency by the time would bend the pitch too far.
            phase += kTwoPi * (f0 + (f1 - f0) * t) / kRate;
            // Rises over the first twentieth of the glide, then falls in a straight line to zero.
            const float env = std::min(1.0f, t * 20) * (1.0f - t);
            m_data[s0 + i] += gain * env * (std::sin(phase) + 0.25f * std::sin(2 * phase));
        }
    }

    // Filtered noise with a quick envelope: the rustle and snap of cards.
    void Noise(float start, float length, float cutoff, float gain, uint32_t seed,
               float attack = 0.004f) {
        const auto n = static_cast<std::size_t>(length * kRate);
        const auto s0 = static_cast<std::size_t>(start * kRate);
        // Smoothing factor of a one-pole low-pass filter. A lower cutoff brings it closer to 1, so
        // each output keeps more of the previous one and the noise sounds duller.
        const float a = std::exp(-kTwoPi * cutoff / kRate);
        float low = 0.0f;
        // The same seed gives the same noise on every run.
        uint32_t state = seed;
        for (std::size_t i = 0; i < n && s0 + i < m_data.size(); ++i) {
            state =
                state * 1664525u + 1013904223u;  // its own generator: the game's stays untouched
            // The upper 24 bits fit a float exactly and map 0..16777215 to the range from -1 to
            // just under 1.
            const float white = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
            low = a * low + (1 - a) * white;
            const float t = static_cast<float>(i) / kRate;
            // The squared fall drops quickly: halfway through, a quarter of the level is left.
            const float env = std::min(1.0f, t / attack) * std::pow(1.0f - t / length, 2.0f);
            m_data[s0 + i] += gain * env * low;
        }
    }

    std::shared_ptr<const platform::AudioClip> ToClip(const std::string& path) const {
        // Starting above zero avoids a division by zero for a silent buffer.
        float peak = 1e-6f;
        for (float v : m_data) {
            peak = std::max(peak, std::fabs(v));
        }
        // Scales the loudest sample to kPeak: a peak of 1.44 is halved to 0.72. Gains therefore
        // only balance the parts within one track, and raising all of them alike does not make the
        // clip louder.
        const float scale = kPeak / peak * 32767.0f;
        auto clip = std::make_shared<platform::AudioClip>();
        clip->path = path;
        // Two values per sample, left then right, both the same.
        clip->samples.resize(m_data.size() * 2);
        for (std::size_t i = 0; i < m_data.size(); ++i) {
            const auto s = static_cast<int16_t>(std::lround(m_data[i] * scale));
            clip->samples[2 * i] = s;
            clip->samples[2 * i + 1] = s;
        }
        return clip;
    }

private:
    // Sums of notes may go beyond 1 here, since ToClip brings them back into range.
    std::vector<float> m_data;
};

// Equal temperament around note 69 at 440 Hz: twelve steps double the frequency, so 81 gives 880
// Hz.
float Note(int midi) {
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

// Builds the recipe for one effect. Times are in seconds, and as these calls leave wrap off,
// whatever passes the end of the track is cut.
Track SoundEffect(SoundIDs::E_SE2D eID) {
    using E = SoundIDs::E_SE2D;
    switch (eID) {
        case E::DECIDE: {
            Track t(0.32f);
            t.Tone(0.0f, 0.12f, Note(81), 0.6f, 0.2f, 8);
            // Seven semitones above the first note, a rising fifth; CANCEL below falls by the same
            // step.
            t.Tone(0.07f, 0.25f, Note(88), 0.6f, 0.2f, 7);
            return t;
        }
        case E::CANCEL: {
            Track t(0.3f);
            t.Tone(0.0f, 0.12f, Note(79), 0.6f, 0.2f, 8);
            t.Tone(0.08f, 0.22f, Note(72), 0.6f, 0.2f, 8);
            return t;
        }
        case E::SELECT: {
            Track t(0.12f);
            t.Tone(0.0f, 0.12f, Note(84), 0.6f, 0.15f, 18);
            return t;
        }
        case E::ERROR: {
            Track t(0.3f);
            t.Tone(0.0f, 0.11f, Note(50), 0.5f, 0.9f, 6);
            // A semitone under the first buzz; the high brightness gives both their rough sound.
            t.Tone(0.14f, 0.15f, Note(49), 0.5f, 0.9f, 6);
            return t;
        }
        case E::TRICK_WIN: {
            Track t(0.55f);
            const int notes[] = {72, 76, 79, 84};
            for (int i = 0; i < 4; ++i) {
                // Each note starts 0.06 s after the last but is shortened by as much, so all end
                // together at 0.55 s and ring as a chord.
                t.Tone(0.06f * i, 0.55f - 0.06f * i, Note(notes[i]), 0.45f, 0.25f, 5);
            }
            return t;
        }
        case E::ADJUTANT_APPEAR: {
            Track t(0.9f);
            const int notes[] = {79, 83, 86, 91, 95};
            for (int i = 0; i < 5; ++i) {
                t.Tone(0.07f * i, 0.9f - 0.07f * i, Note(notes[i]), 0.35f, 0.1f, 3.5f);
            }
            // A glide of one octave runs under the climbing notes.
            t.Sweep(0.0f, 0.35f, Note(67), Note(79), 0.2f);
            return t;
        }
        case E::FORCE: {
            Track t(0.4f);
            t.Sweep(0.0f, 0.4f, Note(76), Note(64), 0.6f);
            return t;
        }
        case E::WIN: {
            Track t(1.6f);
            const int melody[] = {72, 76, 79, 84};
            const float at[] = {0.0f, 0.14f, 0.28f, 0.46f};
            for (int i = 0; i < 4; ++i) {
                // The last note is held for 1.1 s with a slower decay, and the low chord below
                // enters with it at 0.46 s.
                t.Tone(at[i], i == 3 ? 1.1f : 0.3f, Note(melody[i]), 0.45f, 0.35f, i == 3 ? 2 : 5);
            }
            for (int n : {60, 64, 67}) {
                t.Tone(0.46f, 1.1f, Note(n), 0.18f, 0.2f, 2);
            }
            return t;
        }
        case E::LOSE: {
            // Falls through the notes of a C minor chord, with the last one held longest.
            Track t(1.4f);
            const int melody[] = {67, 63, 60, 55};
            for (int i = 0; i < 4; ++i) {
                t.Tone(0.22f * i, i == 3 ? 0.75f : 0.3f, Note(melody[i]), 0.45f, 0.2f,
                       i == 3 ? 2.5f : 5);
            }
            return t;
        }
        case E::CARD_HANDOUT: {
            Track t(0.09f);
            t.Noise(0.0f, 0.09f, 3500, 0.8f, 11u, 0.01f);
            return t;
        }
        case E::CARD_TURN_OVER: {
            Track t(0.08f);
            t.Noise(0.0f, 0.08f, 6000, 0.7f, 23u, 0.002f);
            // A very short, quiet high tone adds a tick to the bright noise.
            t.Tone(0.0f, 0.03f, Note(96), 0.05f, 0.0f, 60);
            return t;
        }
        case E::CARD_PUT: {
            Track t(0.1f);
            // The low cutoff makes a dull thud, which the short low tone deepens.
            t.Noise(0.0f, 0.1f, 1200, 1.0f, 37u, 0.001f);
            t.Tone(0.0f, 0.06f, Note(45), 0.25f, 0.1f, 40);
            return t;
        }
        case E::CARD_PICK:
        // Any value not listed above, INVALID included, gets this rustle, so a Track is always
        // returned.
        default: {
            Track t(0.13f);
            t.Noise(0.0f, 0.13f, 2500, 0.8f, 53u, 0.03f);
            return t;
        }
    }
}

// A tune as a list of (beat, length in beats, midi note); chords fill under it.
struct Score {
    float bpm;
    // Sets the length of the loop. It should equal four times the number of chords, as in 32 beats
    // for 8 chords, or bars would be left without accompaniment or wrap onto the start.
    int beats;
    std::vector<std::array<float, 3>> melody;
    std::vector<std::array<int, 3>> chords;  // one chord per bar of four beats
    float brightness;
};

// Looks up the notes of a tune; an unlisted ID gets the VILLAGE5 score.
Score ScoreOf(SoundIDs::E_BGM eID) {
    switch (eID) {
        case SoundIDs::E_BGM::THEME1:  // bright and moving, in C major
            return {112,
                    32,
                    {{0, 1, 72},    {1, 1, 76},  {2, 1, 79},  {3, 1, 76},    {4, 1.5, 77},
                     {5.5, .5, 76}, {6, 1, 74},  {7, 1, 71},  {8, 1, 72},    {9, 1, 76},
                     {10, 1, 79},   {11, 1, 84}, {12, 2, 83}, {14, 2, 79},   {16, 1, 81},
                     {17, 1, 79},   {18, 1, 77}, {19, 1, 76}, {20, 1.5, 74}, {21.5, .5, 76},
                     {22, 2, 77},   {24, 1, 76}, {25, 1, 74}, {26, 1, 72},   {27, 1, 71},
                     {28, 4, 72}},
                    {{48, 52, 55},
                     {53, 57, 60},
                     {48, 52, 55},
                     {55, 59, 62},
                     {53, 57, 60},
                     {50, 53, 57},
                     {55, 59, 62},
                     {48, 52, 55}},
                    0.3f};
        case SoundIDs::E_BGM::TOWN26:  // a gentle waltz-like walk in F
            return {96,
                    32,
                    {{0, 2, 69},
                     {2, 1, 72},
                     {3, 1, 70},
                     {4, 2, 69},
                     {6, 2, 65},
                     {8, 1, 67},
                     {9, 1, 69},
                     {10, 1, 70},
                     {11, 1, 72},
                     {12, 4, 69},
                     {16, 2, 74},
                     {18, 1, 72},
                     {19, 1, 70},
                     {20, 2, 69},
                     {22, 2, 67},
                     {24, 1, 65},
                     {25, 1, 67},
                     {26, 2, 69},
                     {28, 4, 65}},
                    {{53, 57, 60},
                     {46, 50, 53},
                     {48, 52, 55},
                     {53, 57, 60},
                     {50, 53, 57},
                     {46, 50, 53},
                     {48, 52, 55},
                     {53, 57, 60}},
                    0.15f};
        case SoundIDs::E_BGM::VILLAGE5:
        default:  // a calm pentatonic tune in G
            return {84,
                    32,
                    {{0, 2, 67},
                     {2, 2, 71},
                     {4, 2, 74},
                     {6, 2, 76},
                     {8, 3, 74},
                     {11, 1, 71},
                     {12, 4, 69},
                     {16, 2, 71},
                     {18, 2, 74},
                     {20, 2, 79},
                     {22, 2, 76},
                     {24, 3, 74},
                     {27, 1, 69},
                     {28, 4, 67}},
                    {{43, 47, 50},
                     {48, 52, 55},
                     {40, 43, 47},
                     {50, 54, 57},
                     {43, 47, 50},
                     {48, 52, 55},
                     {50, 54, 57},
                     {43, 47, 50}},
                    0.1f};
    }
}

Track Tune(SoundIDs::E_BGM eID) {
    const Score score = ScoreOf(eID);
    // Seconds per beat: at 112 bpm about 0.536, which makes 32 beats last about 17.1 s.
    const float beat = 60.0f / score.bpm;
    Track t(score.beats * beat);
    for (const auto& [at, length, midi] : score.melody) {
        // The extra 0.25 s lets each note ring into the next. A note that ends on beat 32 spills
        // over the end, and wrapping carries its tail to the start of the loop.
        t.Tone(at * beat, length * beat + 0.25f, Note(static_cast<int>(midi)), 0.42f,
               score.brightness, 1.6f, true);
    }
    for (std::size_t bar = 0; bar < score.chords.size(); ++bar) {
        const auto& chord = score.chords[bar];
        const float start = static_cast<float>(bar) * 4 * beat;
        // Bass for the first half of the bar: the chord's lowest note, one octave down.
        t.Tone(start, 2 * beat, Note(chord[0] - 12), 0.32f, 0.15f, 1.2f, true);
        // The second half moves up seven semitones to the fifth, since -5 is -12 + 7. For a chord
        // on 48 the bass plays 36, then 43.
        t.Tone(start + 2 * beat, 2 * beat, Note(chord[0] - 5), 0.26f, 0.15f, 1.2f, true);
        for (int k = 0; k < 4; ++k) {
            for (int n : chord) {
                // The chord sounds half a beat after each beat, short and quiet, so it fills the
                // gaps between the bass notes without covering the melody.
                t.Tone(start + k * beat + 0.5f * beat, 0.45f * beat, Note(n), 0.08f, 0.05f, 4,
                       true);
            }
        }
    }
    return t;
}

}  // namespace

// The ID alone decides the sound; the path is only stored in the clip.
std::shared_ptr<const platform::AudioClip> SoundSynth::MakeSE(SoundIDs::E_SE2D eID,
                                                              const std::string& path) {
    return SoundEffect(eID).ToClip(path);
}

std::shared_ptr<const platform::AudioClip> SoundSynth::MakeBGM(SoundIDs::E_BGM eID,
                                                               const std::string& path) {
    return Tune(eID).ToClip(path);
}

void SoundSynth::RegisterEffects() {
    for (int i = 0; i < static_cast<int>(SoundIDs::E_SE2D::NUM); ++i) {
        const auto eID = static_cast<SoundIDs::E_SE2D>(i);
        // Taking the path from the manager keeps it identical to the one that Load looks up.
        platform::Audio::RegisterClip(MakeSE(eID, SE2DManager::ResourcePath(eID)));
    }
}

// Computes every clip in full before returning. The three tunes alone come to about 60 s of audio,
// so this is work for startup rather than for a running scene.
void SoundSynth::RegisterAll() {
    RegisterEffects();
    for (int i = 0; i < static_cast<int>(SoundIDs::E_BGM::NUM); ++i) {
        const auto eID = static_cast<SoundIDs::E_BGM>(i);
        platform::Audio::RegisterClip(MakeBGM(eID, BGMManager::ResourcePath(eID)));
    }
}
