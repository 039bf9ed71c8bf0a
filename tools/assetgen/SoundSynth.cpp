/*
 * Builds short sounds out of sine tones and filtered noise and returns them as the bytes of a WAV
 * file. The name picks a branch in synthesise, which layers tones and noise bursts into one float
 * buffer, each placed by its start time in seconds. Layers that overlap are added together, so a
 * branch can write them in whatever order suits it. The conversion to 16 bits comes last, because
 * it needs the peak of the finished mix.
 */
#include "SoundSynth.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <QtMath>
#include <vector>

namespace assetgen {
namespace {
constexpr int kRate = 22050;

struct Buf {
    std::vector<float> s;
    // The fixed seed, with a new Buf for each sound, gives the same noise on every run. Each draw
    // advances the sequence, so adding or reordering noise calls changes the bursts after them.
    QRandomGenerator rng{42};
    // Only grows the buffer: samples already mixed stay, and the new ones start at silence.
    void ensure(double sec) { const size_t n = size_t(sec * kRate); if (s.size() < n) s.resize(n, 0.f); }
    // A tone with an exponential decay, optional pitch slide and harmonics.
    void tone(double at, double dur, double freq, double amp, double decay = 6, double slide = 0, double harm = 0.3)
    {
        // Must come before the loop, which adds into s by index without a bounds check.
        ensure(at + dur);
        double phase = 0;
        for (int i = 0; i < int(dur * kRate); ++i) {
            const double t = double(i) / kRate;
            const double f = freq * (1 + slide * t / dur);
            // Summing the phase sample by sample keeps the wave continuous while the pitch moves.
            // A slide of -0.3 takes 1800 Hz down towards 1260 Hz by the end.
            phase += 2 * M_PI * f / kRate;
            // On top of the decay, a 2.5 ms fade in and a 5 ms fade out bring both ends to zero,
            // which avoids clicks.
            const double env = std::exp(-decay * t) * qMin(1.0, t * 400) * qMin(1.0, (dur - t) * 200);
            const double v = std::sin(phase) + harm * std::sin(2 * phase) + harm * 0.5 * std::sin(3 * phase);
            // The three partials can sum to at most 1 + harm + harm / 2, so this divisor keeps a
            // single tone within amp whatever harm is.
            s[size_t(at * kRate) + i] += float(amp * env * v / (1 + 1.5 * harm));
        }
    }
    // Filtered noise (a card's swish, a thud, applause).
    void noise(double at, double dur, double amp, double decay, double smooth)
    {
        ensure(at + dur);
        double y = 0;
        for (int i = 0; i < int(dur * kRate); ++i) {
            const double t = double(i) / kRate;
            const double x = rng.generateDouble() * 2 - 1;
            // One-pole low-pass: y moves a fraction of the way towards each new random value. A
            // small smooth such as 0.08 gives a dull, quieter thud, while 0.6 stays close to a
            // bright hiss.
            y += smooth * (x - y);
            const double env = std::exp(-decay * t) * qMin(1.0, t * 300) * qMin(1.0, (dur - t) * 200);
            s[size_t(at * kRate) + i] += float(amp * env * y);
        }
    }
    QByteArray wav()
    {
        float peak = 0.0001f;
        for (float v : s) peak = qMax(peak, std::abs(v));
        // Only turns loud mixes down, so quiet sounds keep their level: a peak of 1.8 gives a gain
        // of 0.5, a peak of 0.4 is left alone.
        const float gain = peak > 0.9f ? 0.9f / peak : 1.f;
        QByteArray pcm(int(s.size() * 2), Qt::Uninitialized);
        for (size_t i = 0; i < s.size(); ++i)
            qToLittleEndian<qint16>(qint16(qBound(-1.f, s[i] * gain, 1.f) * 32000), pcm.data() + i * 2);
        QByteArray out;
        auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
        auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); out.append(b, 2); };
        // The RIFF size leaves out its own 8 leading bytes: 4 for WAVE, 24 for the fmt chunk and 8
        // for the data header make 36, plus the samples.
        out.append("RIFF"); u32(36 + pcm.size()); out.append("WAVE");
        out.append("fmt "); u32(16); u16(1); u16(1); u32(kRate); u32(kRate * 2); u16(2); u16(16);
        out.append("data"); u32(pcm.size()); out.append(pcm);
        return out;
    }
};

// Equal temperament, 12 semitones to the octave: 12 gives 880 Hz, -12 gives 220 Hz.
double note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }
} // namespace

QByteArray synthesise(const QString &n)
{
    Buf b;
    if (n == QLatin1String("ui_click4")) {
        b.tone(0, 0.06, 1800, 0.5, 60, -0.3, 0.1);
        b.noise(0, 0.03, 0.3, 120, 0.6);
    } else if (n == QLatin1String("selectCard")) {
        b.noise(0, 0.07, 0.6, 50, 0.35);
        b.tone(0, 0.05, 900, 0.2, 70);
    } else if (n == QLatin1String("carta_comprar")) {
        b.noise(0, 0.22, 0.7, 14, 0.12);
        b.noise(0.02, 0.15, 0.4, 20, 0.5);
    } else if (n == QLatin1String("carta_pornamesa")) {
        b.noise(0, 0.12, 0.9, 35, 0.08);
        b.tone(0, 0.1, 140, 0.5, 35, -0.3, 0.1);
    } else if (n == QLatin1String("cartas_embaralhar")) {
        for (int i = 0; i < 14; ++i)
            b.noise(i * 0.045, 0.06, 0.5 + 0.2 * (i % 3), 40, 0.25);
    } else if (n == QLatin1String("morto")) {
        for (int i = 0; i < 4; ++i)
            b.noise(i * 0.07, 0.12, 0.7, 25, 0.1);
        b.tone(0.3, 0.3, note(-12), 0.4, 8);
    } else if (n == QLatin1String("canastra_real1") || n == QLatin1String("canastra_suja2")) {
        const bool real = n == QLatin1String("canastra_real1");
        const int steps[] = {0, 4, 7, 12};
        for (int i = 0; i < 4; ++i)
            b.tone(i * 0.08, 0.5, note((real ? 3 : -2) + steps[i]), 0.35, 5, 0, real ? 0.2 : 0.5);
    } else if (n == QLatin1String("canastra_real1_carimbo")) {
        b.tone(0, 0.25, 90, 0.9, 18, -0.5, 0.2);
        b.noise(0, 0.08, 0.8, 60, 0.3);
    } else if (n == QLatin1String("canastra_real_complete")) {
        const int steps[] = {0, 4, 7, 12, 16};
        for (int i = 0; i < 5; ++i)
            b.tone(i * 0.06, 0.9, note(8 + steps[i]), 0.3, 3.5, 0, 0.1);
    } else if (n == QLatin1String("vitoria_aplausos")) {
        const int steps[] = {0, 4, 7, 12};
        for (int i = 0; i < 4; ++i)
            b.tone(i * 0.14, 0.6, note(3 + steps[i]), 0.35, 3, 0, 0.3);
        // Sixty short claps about 35 ms apart, each delayed by up to 20 ms so they don't sound
        // mechanical. The level falls from 0.25 to about 0.06 at the last one.
        for (int i = 0; i < 60; ++i)
            b.noise(0.5 + i * 0.035 + b.rng.generateDouble() * 0.02, 0.04, 0.25 * std::exp(-i / 40.0), 60, 0.5);
    } else if (n == QLatin1String("derrota")) {
        const int steps[] = {0, -2, -4, -7};
        for (int i = 0; i < 4; ++i)
            b.tone(i * 0.22, 0.5, note(-2 + steps[i]), 0.35, 3, i == 3 ? -0.05 : 0, 0.4);
    } else if (n == QLatin1String("adicionarAmigo") || n == QLatin1String("addPlayer")) {
        b.tone(0, 0.12, note(3), 0.4, 12);
        b.tone(0.1, 0.25, note(10), 0.4, 8);
    } else if (n == QLatin1String("chatMessage")) {
        b.tone(0, 0.09, note(15), 0.35, 20, 0.1, 0.1);
        b.tone(0.08, 0.15, note(22), 0.3, 14, 0, 0.1);
    } else if (n == QLatin1String("turn")) {
        b.tone(0, 0.4, note(7), 0.4, 6, 0, 0.15);
        b.tone(0.15, 0.5, note(12), 0.35, 5, 0, 0.15);
    } else if (n == QLatin1String("startgame")) {
        const int steps[] = {0, 7, 12};
        for (int i = 0; i < 3; ++i)
            b.tone(i * 0.1, 0.4, note(steps[i]), 0.35, 6, 0, 0.3);
        b.noise(0.3, 0.3, 0.3, 15, 0.15);
    } else if (n == QLatin1String("welcome")) {
        const int steps[] = {0, 4, 7, 11, 12};
        for (int i = 0; i < 5; ++i)
            b.tone(i * 0.1, 0.7, note(steps[i]), 0.3, 4, 0, 0.2);
    } else if (n == QLatin1String("tictac")) {
        for (int i = 0; i < 4; ++i)
            b.tone(i * 0.5, 0.05, i % 2 ? 1400 : 1900, 0.5, 80, 0, 0.1);
        // The last tick ends at 1.55 s; padding to 2 s leaves a full half second after its start,
        // so a repeat keeps the beat.
        b.ensure(2.0);
    } else if (n == QLatin1String("lock")) {
        b.tone(0, 0.05, 2500, 0.4, 90, 0, 0.3);
        b.noise(0.06, 0.08, 0.7, 50, 0.3);
        b.tone(0.06, 0.1, 300, 0.4, 40);
    } else if (n == QLatin1String("theme1")) {
        // A calm looping tune: four bars of chords with a plucked melody.
        const int chords[4][3] = {{-9, -5, -2}, {-4, 0, 3}, {-7, -3, 0}, {-2, 2, 5}};
        const int melody[16] = {3, 7, 10, 7, 8, 12, 15, 12, 5, 8, 12, 8, 10, 14, 17, 14};
        const double beat = 0.45;
        for (int bar = 0; bar < 8; ++bar) {
            const int c = bar % 4;
            for (int k = 0; k < 3; ++k)
                b.tone(bar * 4 * beat, 4 * beat, note(chords[c][k] - 12), 0.12, 0.9, 0, 0.2);
            for (int q = 0; q < 4; ++q)
                b.tone((bar * 4 + q) * beat, beat * 1.5, note(melody[(bar % 4) * 4 + q]), 0.18, 4, 0, 0.35);
        }
        // The last melody note starts at 13.95 s and rings for 0.675 s, past the end of the eighth
        // bar. Cutting at 32 beats, 14.4 s, keeps the length a whole number of bars for looping.
        b.ensure(32 * beat);
        b.s.resize(size_t(32 * beat * kRate));
    } else {
        // A name without a branch still gets a plain beep, so a missing sound shows up by ear and
        // not as an error.
        b.tone(0, 0.2, 880, 0.4, 15);
    }
    return b.wav();
}

} // namespace assetgen
