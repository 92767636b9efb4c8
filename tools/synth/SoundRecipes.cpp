/*
 * Synthesizes the game's effects and music from tones, bells and noise bursts. GameSounds pairs
 * names with functions that take no arguments and return a finished SampleBuffer. A recipe adds
 * its layers into a buffer and ends with Normalize, so the gains inside it matter only relative to
 * one another. A layer that needs its own filter is built in a second buffer, run through Process
 * and then copied in. Loops use wrapping buffers, with rhythms and pitches chosen to fit their
 * length. Noise comes from fixed seeds, so changing a seed changes the sound.
 */
#include "SoundRecipes.h"

#include "NoiseSource.h"
#include "OnePoleFilter.h"

#include <array>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

// Samples per second. Half of it, 11025 Hz, is the highest frequency the samples can represent.
constexpr int kRate = 22050;
// The peak handed to Normalize. Recipes multiply it to set their loudness against one another:
// Draw ends at 0.8 * 0.45 = 0.36.
constexpr float kEffectPeak = 0.8f;
constexpr float kMusicPeak = 0.6f;

double Hz(double note)
{
    return NoteFrequency(note);
}

// A bell-like note: a sine with a quiet inharmonic partial that fades faster.
void AddBell(SampleBuffer& b, double start, double duration, double hz, float gain)
{
    // Passing the same pitch twice means no glide. The partial below is not a whole multiple of it
    // (2760 Hz over 1000 Hz), which gives the metallic ring.
    b.AddTone(start, duration, hz, hz, Wave::Sine, Pluck(duration), gain);
    b.AddTone(start, duration * 0.5, hz * 2.76, hz * 2.76, Wave::Sine, Pluck(duration * 0.5), gain * 0.25f);
}

// A burst of filtered noise from `start`, fading over `duration`.
void AddNoiseBurst(SampleBuffer& b, double start, double duration, double lowHz, double highHz, float gain,
                   uint32_t seed)
{
    NoiseSource noise(seed);
    // The cutoffs are crossed on purpose: the low-pass removes what lies above highHz, and the
    // high-pass removes what lies below lowHz. What remains is the band between them.
    OnePoleFilter low(highHz, b.rate());
    OnePoleFilter high(lowHz, b.rate());
    const Envelope shape = Pluck(duration);
    const long first = std::lround(start * b.rate());
    const long count = std::lround(duration * b.rate());
    // The filters start from zero for each burst. Samples that run past the end are dropped in a
    // plain buffer and wrap to the start in a looping one.
    for (long i = 0; i < count; ++i)
        b.Add(first + i,
              gain * shape.At(static_cast<double>(i) / b.rate(), duration) * high.High(low.Low(noise.Next())));
}

SampleBuffer Ui()
{
    SampleBuffer b(0.06, kRate, false);
    b.AddTone(0.0, 0.05, 2200, 1500, Wave::Sine, Pluck(0.05), 0.9f);
    // Eight milliseconds of noise, about 176 samples, give the falling blip a hard front edge.
    AddNoiseBurst(b, 0.0, 0.008, 2000, 8000, 0.4f, 11);
    b.Normalize(kEffectPeak * 0.8f);
    return b;
}

SampleBuffer ButtonClick()
{
    SampleBuffer b(0.1, kRate, false);
    b.AddTone(0.0, 0.045, 700, 1000, Wave::Triangle, Pluck(0.045), 0.8f);
    // Starts 10 ms before the first note ends, so the two rising blips join into one click.
    b.AddTone(0.035, 0.06, 1100, 1400, Wave::Sine, Pluck(0.06), 0.7f);
    b.Normalize(kEffectPeak * 0.8f);
    return b;
}

// A pencil on paper: band-limited noise that swells with the hand's strokes (8 per second)
// over a quiet hum; both repeat exactly once per second, so the loop has no seam.
SampleBuffer Draw()
{
    SampleBuffer b(1.0, kRate, true);
    NoiseSource noise(23);
    // The noise is made once, before filtering, because Process runs twice over a loop. Drawing it
    // inside the callback would give the second pass other noise than the first, and the filter
    // state carried over would no longer fit the seam.
    std::vector<float> raw(b.samples().size());
    for (float& s : raw)
        s = noise.Next();
    OnePoleFilter low(4200, kRate);
    OnePoleFilter high(1200, kRate);
    // The buffer is still empty, so its own value is ignored and raw is read instead. The first
    // pass only settles the filters; the second starts in the state they had at the loop's end.
    b.Process([&](long i, float) {
        const double t = static_cast<double>(i) / kRate;
        // Swings between 0.1 and 1.0, so the noise never goes fully quiet between strokes.
        const double stroke = 0.55 + 0.45 * std::sin(2.0 * std::numbers::pi * 8.0 * t);
        return static_cast<float>(stroke) * high.High(low.Low(raw[static_cast<size_t>(i)]));
    });
    // Must come after Process, which replaces the buffer's contents. 220 Hz makes 220 whole cycles
    // in the one-second loop, and the swell makes 2, so both meet at the seam.
    b.AddSustained(220, Wave::Sine, [](double t) {
        return static_cast<float>(0.08 * (0.8 + 0.2 * std::sin(2.0 * std::numbers::pi * 2.0 * t)));
    });
    b.Normalize(kEffectPeak * 0.45f);
    return b;
}

SampleBuffer Break()
{
    SampleBuffer b(0.6, kRate, false);
    // Two bursts start together: a bright crack, and a shorter, low thud that the falling sine
    // below supports.
    AddNoiseBurst(b, 0.0, 0.25, 1500, 9000, 1.0f, 31);
    AddNoiseBurst(b, 0.0, 0.08, 60, 900, 0.8f, 37);
    b.AddTone(0.0, 0.12, 160, 70, Wave::Sine, Pluck(0.12), 0.7f);
    NoiseSource pick(41);
    // Seven shards ring at random times and pitches. They start between 0.01 and 0.26 s and last
    // at most 0.32 s, so the latest ends by 0.58 s, inside the 0.6 s buffer. The draws share one
    // generator, so adding or removing one changes the shards after it.
    for (int i = 0; i < 7; ++i) {
        const double start = 0.01 + pick.NextUnit() * 0.25;
        const double hz = 3000 + pick.NextUnit() * 3500;
        AddBell(b, start, 0.12 + pick.NextUnit() * 0.2, hz, 0.25f);
    }
    b.Normalize(kEffectPeak);
    return b;
}

SampleBuffer LaughAlly()
{
    SampleBuffer b(0.75, kRate, false);
    const std::array<double, 5> notes{76, 79, 81, 79, 84};
    for (size_t i = 0; i < notes.size(); ++i) {
        // Notes start 0.13 s apart and last 0.1 s; the 30 ms of silence between them separates the
        // "ha"s.
        const double start = 0.13 * static_cast<double>(i);
        const double hz = Hz(notes[i]);
        // The pitch sweeps up from 0.85 to 1.1 times the note with a fast wobble. The quieter tone
        // below doubles both ends, so it follows an octave higher.
        b.AddTone(start, 0.1, hz * 0.85, hz * 1.1, Wave::Sine, {0.01, 0.05, 0.5, 0.03}, 0.8f, 28, 0.03);
        b.AddTone(start, 0.1, hz * 1.7, hz * 2.2, Wave::Sine, {0.01, 0.05, 0.3, 0.03}, 0.15f);
    }
    b.Normalize(kEffectPeak);
    return b;
}

SampleBuffer LaughEvil()
{
    SampleBuffer b(1.0, kRate, false);
    // The voice has its own buffer because Process filters everything in a buffer; the noise added
    // later must stay bright.
    SampleBuffer voice(1.0, kRate, false);
    const std::array<double, 6> notes{50, 49, 50, 48, 47, 45};
    for (size_t i = 0; i < notes.size(); ++i) {
        const double start = 0.15 * static_cast<double>(i);
        const double hz = Hz(notes[i]);
        // A saw is rich in overtones, which gives the filters something to shape. The pitch sags
        // from 1.12 to 0.92 times the note.
        voice.AddTone(start, 0.12, hz * 1.12, hz * 0.92, Wave::Saw, {0.01, 0.06, 0.4, 0.04}, 0.8f, 9, 0.02);
    }
    OnePoleFilter formant(900, kRate);
    OnePoleFilter body(1400, kRate);
    // Two low-passes in a row cut the high overtones more steeply than one would.
    voice.Process([&](long, float x) { return body.Low(formant.Low(x)); });
    for (size_t i = 0; i < voice.samples().size(); ++i)
        b.Add(static_cast<long>(i), voice.samples()[i]);
    AddNoiseBurst(b, 0.0, 0.05, 2000, 6000, 0.05f, 53);
    b.Normalize(kEffectPeak);
    return b;
}

// A burning fuse: hiss plus random crackles; the noise is made for the loop length and the
// filters run around it twice, so the end joins the start.
SampleBuffer Fuse()
{
    SampleBuffer b(1.0, kRate, true);
    NoiseSource noise(61);
    std::vector<float> raw(b.samples().size());
    for (float& s : raw)
        s = noise.Next();
    NoiseSource crackle(67);
    for (int i = 0; i < 40; ++i) {
        // NextUnit stays below 1, so the position is always a valid index.
        const auto at = static_cast<size_t>(crackle.NextUnit() * static_cast<double>(raw.size()));
        // A crackle is 30 samples, about 1.4 ms, with random signs and a size that falls evenly
        // from 3.0 to 0.1, against hiss of at most 1. The modulo carries one that starts near the
        // end over to the start, which keeps the loop closed.
        for (size_t k = 0; k < 30; ++k)
            raw[(at + k) % raw.size()] +=
                static_cast<float>(3.0 * (1.0 - static_cast<double>(k) / 30.0)) * (crackle.Next() > 0 ? 1.0f : -1.0f);
    }
    OnePoleFilter high(3000, kRate);
    OnePoleFilter low(9000, kRate);
    // The crackles are already mixed into raw, so hiss and crackles pass through the same band and
    // share the seam handling of the two passes.
    b.Process([&](long i, float) { return low.Low(high.High(raw[static_cast<size_t>(i)])); });
    b.Normalize(kEffectPeak * 0.6f);
    return b;
}

SampleBuffer Bomb()
{
    SampleBuffer b(1.3, kRate, false);
    // The long, sinking tone carries the boom and outlasts the other layers. Gains may add up to
    // more than 1 here, since the samples are floats and Normalize brings the sum down to the
    // peak.
    b.AddTone(0.0, 1.2, 110, 38, Wave::Sine, {0.003, 1.1, 0.0, 0.1}, 1.0f);
    b.AddTone(0.0, 0.3, 220, 60, Wave::Triangle, Pluck(0.3), 0.5f);
    AddNoiseBurst(b, 0.0, 1.0, 30, 700, 1.2f, 71);
    AddNoiseBurst(b, 0.0, 0.15, 800, 6000, 0.5f, 73);
    b.Normalize(kEffectPeak);
    return b;
}

SampleBuffer Emote()
{
    SampleBuffer b(0.16, kRate, false);
    b.AddTone(0.0, 0.14, 380, 950, Wave::Sine, {0.004, 0.12, 0.0, 0.02}, 1.0f);
    // Starts an octave above the main tone but makes its climb in 0.06 s instead of 0.14, so it
    // runs ahead: it nears 1900 Hz when the main tone is at about 563. That gives the pop a bright
    // front.
    b.AddTone(0.0, 0.06, 760, 1900, Wave::Sine, Pluck(0.06), 0.2f);
    b.Normalize(kEffectPeak);
    return b;
}

// The enemies' idle call: two short, nasal grunts, low and friendly.
SampleBuffer Idle()
{
    SampleBuffer b(0.5, kRate, false);
    SampleBuffer voice(0.5, kRate, false);
    // The first grunt falls three semitones and the second four, with a pause of 80 ms between
    // them.
    voice.AddTone(0.0, 0.14, Hz(45), Hz(42), Wave::Saw, {0.01, 0.08, 0.3, 0.04}, 0.8f, 11, 0.03);
    voice.AddTone(0.22, 0.16, Hz(47), Hz(43), Wave::Saw, {0.01, 0.09, 0.3, 0.05}, 0.8f, 11, 0.03);
    OnePoleFilter nose(700, kRate);
    OnePoleFilter body(1200, kRate);
    voice.Process([&](long, float x) { return body.Low(nose.Low(x)); });
    for (size_t i = 0; i < voice.samples().size(); ++i)
        b.Add(static_cast<long>(i), voice.samples()[i]);
    b.Normalize(kEffectPeak * 0.8f);
    return b;
}

SampleBuffer Win()
{
    SampleBuffer b(1.5, kRate, false);
    const std::array<double, 4> notes{72, 76, 79, 84};
    for (size_t i = 0; i < notes.size(); ++i) {
        const double start = 0.11 * static_cast<double>(i);
        // The last note starts at 0.33 s and ends at 1.48, just inside the 1.5 s buffer. Earlier
        // notes last 0.3 s but start 0.11 s apart, so they ring into one another.
        const double length = i + 1 == notes.size() ? 1.15 : 0.3;
        b.AddTone(start, length, Hz(notes[i]), Hz(notes[i]), Wave::Triangle, {0.005, 0.2, 0.35, 0.25}, 0.5f, 5.5,
                  i + 1 == notes.size() ? 0.006 : 0.0);
        AddBell(b, start, length, Hz(notes[i] + 12), 0.25f);
    }
    // The chord enters at 3 * 0.11 = 0.33 s, together with the last note of the run. A change to
    // the spacing above has to be made here as well.
    for (double note : {60.0, 64.0, 67.0})
        b.AddTone(0.33, 1.1, Hz(note), Hz(note), Wave::Sine, {0.02, 0.3, 0.4, 0.3}, 0.2f);
    NoiseSource sparkle(79);
    // Sparkles start between 0.4 and 1.3 s, so with 0.15 s of ringing they fit in the buffer.
    for (int i = 0; i < 8; ++i)
        AddBell(b, 0.4 + 0.9 * sparkle.NextUnit(), 0.15, Hz(96 + 12 * sparkle.NextUnit()), 0.08f);
    b.Normalize(kEffectPeak);
    return b;
}

SampleBuffer Lose()
{
    SampleBuffer b(1.2, kRate, false);
    const std::array<double, 4> notes{67, 66, 65, 64};
    OnePoleFilter mellow(1800, kRate);
    SampleBuffer horn(1.2, kRate, false);
    for (size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        const double start = 0.24 * static_cast<double>(i);
        const double hz = Hz(notes[i]);
        // Short notes sag slightly, while the last is held and falls by 6 percent, about a
        // semitone, with a wobble. It starts at 0.72 s and ends at 1.2, exactly the buffer's
        // length, so a longer note would be cut off.
        horn.AddTone(start, last ? 0.48 : 0.22, hz, last ? hz * 0.94 : hz * 0.985, Wave::Square, {0.02, 0.1, 0.7, 0.06},
                     0.6f, last ? 6.0 : 0.0, last ? 0.015 : 0.0);
    }
    // Softens the square wave's buzz before the horn is copied into the result.
    horn.Process([&](long, float x) { return mellow.Low(x); });
    for (size_t i = 0; i < horn.samples().size(); ++i)
        b.Add(static_cast<long>(i), horn.samples()[i]);
    b.Normalize(kEffectPeak * 0.6f);
    return b;
}

SampleBuffer Unlock()
{
    SampleBuffer b(0.9, kRate, false);
    const std::array<double, 6> notes{79, 83, 86, 88, 91, 95};
    // Bells start 55 ms apart but ring for 0.5 s, so the run piles up into a chord.
    for (size_t i = 0; i < notes.size(); ++i)
        AddBell(b, 0.055 * static_cast<double>(i), 0.5, Hz(notes[i]), 0.5f);
    NoiseSource shimmer(83);
    // Twelve short, high bells are scattered from 0.25 to 0.75 s, over the tail of the run; the
    // last can end at 0.87 s, within the buffer.
    for (int i = 0; i < 12; ++i)
        AddBell(b, 0.25 + 0.5 * shimmer.NextUnit(), 0.12, Hz(98 + 10 * shimmer.NextUnit()), 0.12f);
    AddNoiseBurst(b, 0.0, 0.6, 5000, 10000, 0.08f, 89);
    b.Normalize(kEffectPeak);
    return b;
}

// Wings: a buzzy saw whose pitch and loudness wobble a whole number of times per second.
SampleBuffer BeeBuzz()
{
    SampleBuffer b(1.0, kRate, true);
    SampleBuffer wings(1.0, kRate, true);
    double phase = 0.0;
    std::vector<float> raw(wings.samples().size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch moves between 201.6 and 218.4 Hz. Six whole wobbles cancel out over the
        // second, so the phase advances 210 whole cycles and the saw meets itself at the seam. A
        // wobble rate or base pitch with a fraction would break that.
        const double hz = 210.0 * (1.0 + 0.04 * std::sin(2.0 * std::numbers::pi * 6.0 * t));
        // Loudness moves between 0.5 and 1.0, three whole times per loop.
        const double level = 0.75 + 0.25 * std::sin(2.0 * std::numbers::pi * 3.0 * t);
        raw[i] = static_cast<float>(level) * Oscillate(Wave::Saw, phase);
        // Phase is summed because the pitch varies from sample to sample.
        phase += hz / kRate;
    }
    OnePoleFilter low(1600, kRate);
    OnePoleFilter high(150, kRate);
    b.Process([&](long i, float) { return high.High(low.Low(raw[static_cast<size_t>(i)])); });
    b.Normalize(kEffectPeak * 0.55f);
    return b;
}

SampleBuffer PetHit()
{
    SampleBuffer b(0.32, kRate, false);
    // The cry falls by more than an octave. The triangle below starts an octave higher and dies
    // sooner, and the noise burst marks the moment of impact.
    b.AddTone(0.0, 0.22, 620, 240, Wave::Sine, {0.002, 0.2, 0.0, 0.02}, 1.0f);
    b.AddTone(0.0, 0.08, 1240, 480, Wave::Triangle, Pluck(0.08), 0.3f);
    AddNoiseBurst(b, 0.0, 0.05, 100, 2500, 0.5f, 97);
    b.Normalize(kEffectPeak);
    return b;
}

SampleBuffer Star()
{
    SampleBuffer b(0.6, kRate, false);
    AddBell(b, 0.0, 0.45, Hz(88), 0.7f);
    // The second bell is seven semitones higher and starts while the first still rings. It ends at
    // 0.59 s, just before the buffer does.
    AddBell(b, 0.09, 0.5, Hz(95), 0.6f);
    // A soft tone an octave below the first bell gives the pair some body.
    b.AddTone(0.0, 0.5, Hz(76), Hz(76), Wave::Triangle, {0.005, 0.3, 0.0, 0.1}, 0.2f);
    b.Normalize(kEffectPeak);
    return b;
}

SampleBuffer Coin()
{
    SampleBuffer b(0.4, kRate, false);
    b.AddTone(0.0, 0.07, Hz(81), Hz(81), Wave::Triangle, {0.002, 0.05, 0.5, 0.01}, 0.7f);
    // Five semitones above the first note, and started 10 ms before that one ends, so the jump has
    // no gap. The bell below doubles it an octave higher.
    b.AddTone(0.06, 0.3, Hz(86), Hz(86), Wave::Triangle, {0.002, 0.25, 0.0, 0.05}, 0.7f);
    AddBell(b, 0.06, 0.3, Hz(98), 0.15f);
    b.Normalize(kEffectPeak * 0.85f);
    return b;
}

// The countdown's last tick at a win: a short wooden knock with a bright top.
SampleBuffer Tick()
{
    SampleBuffer b(0.2, kRate, false);
    // The knock lasts 60 ms; the rest of the 0.2 s buffer stays silent.
    b.AddTone(0.0, 0.06, 1800, 1500, Wave::Sine, Pluck(0.06), 0.8f);
    AddNoiseBurst(b, 0.0, 0.02, 2000, 8000, 0.3f, 41);
    b.Normalize(kEffectPeak * 0.8f);
    return b;
}

// A star of the ink display goes out: two falling notes.
SampleBuffer LoseStar()
{
    SampleBuffer b(0.45, kRate, false);
    b.AddTone(0.0, 0.18, Hz(84), Hz(80), Wave::Triangle, {0.004, 0.12, 0.0, 0.04}, 0.7f);
    // Starts at 0.15 s, while the first note is still releasing until 0.18, so the two falls are
    // heard as one phrase.
    b.AddTone(0.15, 0.25, Hz(79), Hz(74), Wave::Triangle, {0.004, 0.2, 0.0, 0.05}, 0.7f);
    b.Normalize(kEffectPeak * 0.8f);
    return b;
}

// A bee strikes a pet: a sharp sting before the pet's own cry.
SampleBuffer BeeHit()
{
    SampleBuffer b(0.25, kRate, false);
    // A square wave dropping quickly from 2400 to 900 Hz makes the sharp edge, and the noise
    // roughens its first half.
    b.AddTone(0.0, 0.12, 2400, 900, Wave::Square, Pluck(0.12), 0.35f);
    AddNoiseBurst(b, 0.0, 0.06, 1500, 6000, 0.4f, 53);
    b.Normalize(kEffectPeak * 0.85f);
    return b;
}

// The Hivora shop's draw: a dry wooden tick, played at each highlight step (ten a second).
SampleBuffer Roulette()
{
    // At ten steps a second a tick has 100 ms; a sound of 70 ms ends before the next begins.
    SampleBuffer b(0.07, kRate, false);
    b.AddTone(0.0, 0.035, 1300, 1100, Wave::Triangle, Pluck(0.035), 0.9f);
    AddNoiseBurst(b, 0.0, 0.012, 1500, 7000, 0.5f, 131);
    b.Normalize(kEffectPeak * 0.7f);
    return b;
}

// A drawn item lands: a quick rising run into a bright chord, with sparkle.
SampleBuffer ItemGet()
{
    SampleBuffer b(1.1, kRate, false);
    const std::array<double, 5> run{72, 76, 79, 84, 88};
    for (size_t i = 0; i < run.size(); ++i)
        AddBell(b, 0.06 * static_cast<double>(i), 0.35, Hz(run[i]), 0.45f);
    // A major chord that enters at 0.3 s, one step after the run's last bell at 0.24, and ends at
    // 1.05 s. The sparkles below begin with it and end by 1.02.
    for (double note : {84.0, 88.0, 91.0})
        b.AddTone(0.3, 0.75, Hz(note), Hz(note), Wave::Triangle, {0.01, 0.3, 0.35, 0.3}, 0.22f, 5.0, 0.004);
    NoiseSource sparkle(137);
    for (int i = 0; i < 10; ++i)
        AddBell(b, 0.3 + 0.6 * sparkle.NextUnit(), 0.12, Hz(100 + 8 * sparkle.NextUnit()), 0.1f);
    b.Normalize(kEffectPeak);
    return b;
}

// A flying coin reaches the counter: a short high ping over a metallic partial.
SampleBuffer CoinHit()
{
    SampleBuffer b(0.22, kRate, false);
    b.AddTone(0.0, 0.2, Hz(93), Hz(93), Wave::Sine, Pluck(0.2), 0.7f);
    // 2.4 is not a whole multiple, so this partial sounds metallic instead of blending in. It
    // fades in less than half the ping's time.
    b.AddTone(0.0, 0.09, Hz(93) * 2.4, Hz(93) * 2.4, Wave::Sine, Pluck(0.09), 0.25f);
    AddNoiseBurst(b, 0.0, 0.01, 4000, 10000, 0.25f, 139);
    b.Normalize(kEffectPeak * 0.75f);
    return b;
}

// The pets are safe: a bouncy major hop up the scale, ending on a held chord.
SampleBuffer WinSting()
{
    SampleBuffer b(1.4, kRate, false);
    const std::array<double, 5> hop{67, 72, 76, 79, 84};
    for (size_t i = 0; i < hop.size(); ++i) {
        const bool last = i + 1 == hop.size();
        const double start = 0.09 * static_cast<double>(i);
        // Only the last note is held and wobbles; the earlier ones last 0.16 s and start 0.09 s
        // apart, so they overlap.
        b.AddTone(start, last ? 0.95 : 0.16, Hz(hop[i]), Hz(hop[i]), Wave::Square, {0.004, 0.1, 0.4, 0.2}, 0.16f,
                  last ? 5.5 : 0.0, last ? 0.006 : 0.0);
        AddBell(b, start, last ? 0.9 : 0.2, Hz(hop[i] + 12), 0.25f);
    }
    // Enters at 4 * 0.09 = 0.36 s with the last hop. The two have to be moved together.
    for (double note : {60.0, 64.0, 67.0})
        b.AddTone(0.36, 0.95, Hz(note), Hz(note), Wave::Triangle, {0.02, 0.3, 0.5, 0.3}, 0.2f);
    b.Normalize(kEffectPeak);
    return b;
}

// A bee got through: a sagging trombone "wah-wah" down a minor third.
SampleBuffer LoseSting()
{
    SampleBuffer b(1.2, kRate, false);
    SampleBuffer horn(1.2, kRate, false);
    const std::array<double, 3> notes{62, 61, 59};
    for (size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        const double start = 0.26 * static_cast<double>(i);
        const double hz = Hz(notes[i]);
        // The first two notes sag by 2 percent and leave a 20 ms gap. The last starts at 0.52 s,
        // is held for 0.62 s with a wobble and falls by 10 percent, which makes the long "wah".
        horn.AddTone(start, last ? 0.62 : 0.24, hz, last ? hz * 0.9 : hz * 0.98, Wave::Saw, {0.03, 0.1, 0.7, 0.08},
                     0.5f, last ? 5.0 : 0.0, last ? 0.02 : 0.0);
    }
    OnePoleFilter mute(1100, kRate);
    // Takes the edge off the saw, as a mute does on a brass horn.
    horn.Process([&](long, float x) { return mute.Low(x); });
    for (size_t i = 0; i < horn.samples().size(); ++i)
        b.Add(static_cast<long>(i), horn.samples()[i]);
    b.Normalize(kEffectPeak * 0.6f);
    return b;
}

// A song is four bars of chords; each chord is a root (MIDI note) and a minor or major third.
struct Chord
{
    // Songs reach their other notes by adding semitones to this: 3 or 4 for the third, 7 for the
    // fifth, 12 for an octave.
    double root;
    bool minor;
};

void AddKick(SampleBuffer& b, double at, float gain)
{
    // The quick drop from 130 to 45 Hz is what makes a plain sine sound like a drum.
    b.AddTone(at, 0.18, 130, 45, Wave::Sine, Pluck(0.18), gain);
}

void AddHat(SampleBuffer& b, double at, float gain, uint32_t seed)
{
    // Callers pass a new seed for each hit, so repeated hats do not sound identical.
    AddNoiseBurst(b, at, 0.04, 6000, 10000, gain, seed);
}

// Calm and warm: soft triangle pads, a walking bass and a slow bell arpeggio.
SampleBuffer MusicHome()
{
    constexpr double beat = 60.0 / 90.0;
    // Four bars of four beats at 90 a minute, about 10.7 s. The length must match the chords
    // below, or the loop repeats off the beat.
    SampleBuffer b(16 * beat, kRate, true);
    const std::array<Chord, 4> chords{{{60, false}, {57, true}, {53, false}, {55, false}}};
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const Chord c = chords[bar];
        const double start = 4.0 * beat * static_cast<double>(bar);
        const double third = c.root + (c.minor ? 3 : 4);
        // Pads last 0.2 s longer than their bar and blend into the next chord. In the last bar
        // that tail wraps to the start of the loop.
        for (double note : {c.root, third, c.root + 7})
            b.AddTone(start, 4 * beat + 0.2, Hz(note), Hz(note), Wave::Triangle, {0.4, 1.0, 0.6, 0.5}, 0.09f);
        b.AddTone(start, 1.8 * beat, Hz(c.root - 24), Hz(c.root - 24), Wave::Sine, {0.01, 0.8, 0.5, 0.1}, 0.45f);
        // The bass moves from two octaves below the root to the fifth above that on the third
        // beat: for root 60, from 36 to 43.
        b.AddTone(start + 2 * beat, 1.8 * beat, Hz(c.root - 17), Hz(c.root - 17), Wave::Sine, {0.01, 0.8, 0.5, 0.1},
                  0.35f);
        const std::array<double, 8> arpeggio{c.root + 12, third + 12,  c.root + 19, third + 12,
                                             c.root + 24, c.root + 19, third + 12,  c.root + 19};
        // Eight bells, half a beat apart, fill the bar. They ring for 0.9 s, so the last ones of
        // the song carry on over the loop point.
        for (size_t i = 0; i < arpeggio.size(); ++i)
            AddBell(b, start + beat * 0.5 * static_cast<double>(i), 0.9, Hz(arpeggio[i]), 0.12f);
    }
    b.Normalize(kMusicPeak);
    return b;
}

// Bouncy: eighth-note bass, plucked sixteenth arpeggios, kick and hats.
SampleBuffer MusicGame()
{
    constexpr double beat = 60.0 / 100.0;
    SampleBuffer b(16 * beat, kRate, true);
    const std::array<Chord, 4> chords{{{57, true}, {53, false}, {60, false}, {55, false}}};
    uint32_t seed = 101;
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const Chord c = chords[bar];
        const double start = 4.0 * beat * static_cast<double>(bar);
        const double third = c.root + (c.minor ? 3 : 4);
        for (int i = 0; i < 8; ++i) {
            // The fourth and eighth notes jump up a fifth and lead back to the root.
            const double note = c.root - 24 + (i % 4 == 3 ? 7 : 0);
            b.AddTone(start + 0.5 * beat * i, 0.45 * beat, Hz(note), Hz(note), Wave::Triangle, {0.005, 0.2, 0.4, 0.05},
                      0.4f);
        }
        const std::array<double, 4> pattern{c.root + 12, third + 12, c.root + 19, third + 24};
        // Sixteen steps of 0.15 s go through the four-note pattern four times. The plucks last
        // 0.22 s and overlap slightly.
        for (int i = 0; i < 16; ++i)
            b.AddTone(start + 0.25 * beat * i, 0.22, Hz(pattern[static_cast<size_t>(i % 4)]),
                      Hz(pattern[static_cast<size_t>(i % 4)]), Wave::Square, Pluck(0.22), 0.05f);
        for (int i = 0; i < 4; ++i) {
            // Beats one and three get the stronger kick.
            AddKick(b, start + beat * i, i % 2 == 0 ? 0.7f : 0.45f);
            // Hats fall halfway between the kicks. The seed runs on across bars, from 101 to 116.
            AddHat(b, start + beat * (i + 0.5), 0.12f, seed++);
        }
        AddBell(b, start, 1.2, Hz(c.root + 24), 0.1f);
    }
    b.Normalize(kMusicPeak);
    return b;
}

// The Hivora levels: light and busy, a skipping bass under marimba-like bells and soft hats.
SampleBuffer MusicHivora()
{
    constexpr double beat = 60.0 / 112.0;
    SampleBuffer b(16 * beat, kRate, true);
    const std::array<Chord, 4> chords{{{53, false}, {55, false}, {57, true}, {52, false}}};
    uint32_t seed = 151;
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const Chord c = chords[bar];
        const double start = 4.0 * beat * static_cast<double>(bar);
        const double third = c.root + (c.minor ? 3 : 4);
        for (int i = 0; i < 4; ++i) {
            // The bass alternates between an octave below the root and the fifth above that. Notes
            // fill only 0.6 of a beat, and the gaps make it skip.
            const double note = c.root - 12 + (i % 2 == 1 ? 7 : 0);
            b.AddTone(start + beat * i, 0.6 * beat, Hz(note), Hz(note), Wave::Sine, {0.005, 0.25, 0.3, 0.05}, 0.5f);
        }
        const std::array<double, 8> melody{c.root + 24, third + 12, c.root + 19, third + 24,
                                           c.root + 19, third + 12, c.root + 12, c.root + 19};
        // Bells on the beat are louder than those between beats, which keeps the pulse clear.
        for (size_t i = 0; i < melody.size(); ++i)
            AddBell(b, start + 0.5 * beat * static_cast<double>(i), 0.35, Hz(melody[i]), i % 2 == 0 ? 0.16f : 0.1f);
        // The quarter-beat shift puts the hats between the bells, so the two layers interlock. The
        // seed runs from 151 to 182 over the song.
        for (int i = 0; i < 8; ++i)
            AddHat(b, start + beat * 0.5 * i + beat * 0.25, i % 2 == 0 ? 0.05f : 0.08f, seed++);
        AddKick(b, start, 0.5f);
        AddKick(b, start + 2 * beat, 0.35f);
    }
    b.Normalize(kMusicPeak);
    return b;
}

} // namespace

const std::vector<SoundRecipe>& GameSounds()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. It holds function pointers: no sound is synthesized until a caller runs a
    // recipe.
    static const std::vector<SoundRecipe> sounds{
        {"UI", &Ui},
        {"Draw", &Draw},
        {"Break", &Break},
        {"Laugh_Ally", &LaughAlly},
        {"Laugh_Evil", &LaughEvil},
        {"Fuse", &Fuse},
        {"Bomb", &Bomb},
        {"Emote", &Emote},
        {"Idle", &Idle},
        {"Win", &Win},
        {"Lose", &Lose},
        {"Unlock", &Unlock},
        {"BeeBuzz", &BeeBuzz},
        {"PetHit", &PetHit},
        {"Star", &Star},
        {"Coin", &Coin},
        {"ButtonClick", &ButtonClick},
        {"Tick", &Tick},
        {"LoseStar", &LoseStar},
        {"BeeHit", &BeeHit},
        {"Music_Home", &MusicHome},
        {"Music_Game", &MusicGame},
        {"Roulette", &Roulette},
        {"ItemGet", &ItemGet},
        {"CoinHit", &CoinHit},
        {"WinSting", &WinSting},
        {"LoseSting", &LoseSting},
        {"Music_Hivora", &MusicHivora},
    };
    return sounds;
}

} // namespace synth
