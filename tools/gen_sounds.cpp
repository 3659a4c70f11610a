// Makes the game's sound effects: one mono 16-bit PCM wave file at 44,100 samples per second
// for every sound name, written as <NAME>.wav (the name in upper case) into resources/sounds/
// or the directory given as the only argument. Everything is synthesised from oscillators,
// filters and noise with fixed seeds, so every run writes the same bytes.
//
//   turfclash-gen-sounds [output-directory]

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 44100;
constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2.0 * PI;

using Buffer = std::vector<double>;

int samplesFor(double seconds) { return static_cast<int>(std::lround(seconds * RATE)); }

Buffer silence(double seconds) { return Buffer(static_cast<size_t>(samplesFor(seconds)), 0.0); }

// A small generator of our own (xorshift64*): the standard distributions are free to differ
// between libraries, and the files must come out the same everywhere.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 0x2545F4914F6CDD1Dull;
    }
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double bipolar() { return 2.0 * uniform() - 1.0; }

private:
    uint64_t s_;
};

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// ---- Filters -----------------------------------------------------------------------------

// Second-order sections after the well-known audio-cookbook formulas; coefficients may be
// changed between samples for sweeps.
class Biquad {
public:
    void lowpass(double f, double q) { set(f, q, Kind::Low); }
    void highpass(double f, double q) { set(f, q, Kind::High); }
    void bandpass(double f, double q) { set(f, q, Kind::Band); }
    double run(double x) {
        double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    enum class Kind { Low, High, Band };
    void set(double f, double q, Kind kind) {
        f = std::clamp(f, 10.0, 0.45 * RATE);
        const double w = TWO_PI * f / RATE;
        const double cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
        double b0, b1, b2;
        switch (kind) {
            case Kind::Low: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = (1 - cw) / 2; break;
            case Kind::High: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = (1 + cw) / 2; break;
            default: b0 = alpha; b1 = 0; b2 = -alpha; break;  // peak gain 1
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2 * cw / a0;
        a2_ = (1 - alpha) / a0;
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

class OnePoleLow {
public:
    void cutoff(double f) { k_ = 1.0 - std::exp(-TWO_PI * std::min(f, 0.45 * RATE) / RATE); }
    double run(double x) { return y_ += k_ * (x - y_); }

private:
    double k_ = 1.0, y_ = 0.0;
};

// ---- Oscillators ---------------------------------------------------------------------------

// Softens the jump of a saw or square so the upper harmonics do not fold back as hiss.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

class Osc {
public:
    explicit Osc(double phase = 0.0) : phase_(phase) {}
    double saw(double freq) {
        const double dt = freq / RATE;
        const double v = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
        advance(dt);
        return v;
    }
    double square(double freq) {
        const double dt = freq / RATE;
        double v = phase_ < 0.5 ? 1.0 : -1.0;
        v += polyBlep(phase_, dt);
        v -= polyBlep(std::fmod(phase_ + 0.5, 1.0), dt);
        advance(dt);
        return v;
    }
    double sine(double freq) {
        const double v = std::sin(TWO_PI * phase_);
        advance(freq / RATE);
        return v;
    }

private:
    void advance(double dt) {
        phase_ += dt;
        phase_ -= std::floor(phase_);
    }
    double phase_;
};

// ---- Envelopes and mixing ------------------------------------------------------------------

// 0 before a, rising to 1 at b, holding, falling to 0 from c to d (raised-cosine edges).
double window(double t, double a, double b, double c, double d) {
    if (t <= a || t >= d) return 0.0;
    if (t < b) return 0.5 - 0.5 * std::cos(PI * (t - a) / (b - a));
    if (t <= c) return 1.0;
    return 0.5 + 0.5 * std::cos(PI * (t - c) / (d - c));
}

// Adds src into dst from `at` seconds on, scaled.
void mixInto(Buffer& dst, const Buffer& src, double at, double gain = 1.0) {
    const int offset = samplesFor(at);
    for (size_t i = 0; i < src.size(); ++i) {
        const size_t j = static_cast<size_t>(offset) + i;
        if (j >= dst.size()) break;
        dst[j] += gain * src[i];
    }
}

double peakOf(const Buffer& b) {
    double p = 0.0;
    for (double v : b) p = std::max(p, std::abs(v));
    return p;
}

// Scales to the given peak (1.0 = full scale) and fades the last few milliseconds so that
// no file ends on a click.
void finish(Buffer& b, double peak) {
    const double p = peakOf(b);
    if (p > 0.0)
        for (double& v : b) v *= peak / p;
    const int fade = std::min<int>(samplesFor(0.006), static_cast<int>(b.size()));
    for (int i = 0; i < fade; ++i) b[b.size() - 1 - static_cast<size_t>(i)] *= double(i) / fade;
}

// ---- Voices ------------------------------------------------------------------------------

struct Vowel {
    double f1, f2, f3;
};
constexpr Vowel AH{730, 1090, 2440};
constexpr Vowel UH{640, 1190, 2390};
constexpr Vowel OH{570, 840, 2410};
constexpr Vowel AW{590, 880, 2540};
constexpr Vowel EH{530, 1840, 2480};
constexpr Vowel AE{660, 1720, 2410};
constexpr Vowel OO{300, 870, 2240};

// Three formant resonators in parallel: a buzz or a hiss through them becomes a vowel.
class Formants {
public:
    Formants(const Vowel& v, double scale) {
        const double f[3] = {v.f1 * scale, v.f2 * scale, v.f3 * scale};
        const double bw[3] = {90, 110, 160};
        for (int i = 0; i < 3; ++i) bank_[i].bandpass(f[i], f[i] / bw[i]);
    }
    double run(double x) { return bank_[0].run(x) + 0.55 * bank_[1].run(x) + 0.25 * bank_[2].run(x); }

private:
    Biquad bank_[3];
};

// One shouting member of a crowd.
struct CrowdVoice {
    double start = 0, attack = 0.1, f0 = 200, vibRate = 5, vibDepth = 0.01, level = 1;
    double wobbleRate = 1, wobblePhase = 0;
    Vowel vowel = AH;
    double formantScale = 1.0;
};

// A crowd: many voices shouting on pitch contours, a bed of hiss, and scattered hand claps.
// pitch(x) and loudness(x) take the fraction x = t / seconds of the sound.
Buffer crowd(double seconds, int voices, double pitchLo, double pitchHi,
             const std::function<double(double)>& pitch,
             const std::function<double(double)>& loudness, const std::vector<Vowel>& vowels,
             double spread, double noiseLevel, double clapsPerSecond, uint64_t seed) {
    Rng rng(seed);
    const int n = samplesFor(seconds);
    Buffer out(static_cast<size_t>(n), 0.0);

    for (int v = 0; v < voices; ++v) {
        CrowdVoice cv;
        cv.start = rng.range(0.0, spread);
        cv.attack = rng.range(0.05, 0.25);
        cv.f0 = rng.range(pitchLo, pitchHi);
        cv.vibRate = rng.range(4.0, 7.0);
        cv.vibDepth = rng.range(0.005, 0.025);
        cv.level = rng.range(0.4, 1.0);
        cv.wobbleRate = rng.range(0.7, 2.5);
        cv.wobblePhase = rng.range(0.0, TWO_PI);
        cv.vowel = vowels[static_cast<size_t>(rng.next() % vowels.size())];
        cv.formantScale = cv.f0 > 190 ? rng.range(1.1, 1.2) : rng.range(0.95, 1.05);
        Osc osc(rng.uniform());
        Formants formants(cv.vowel, cv.formantScale);
        OnePoleLow tilt;
        tilt.cutoff(1800);
        double drift = 0.0;
        for (int i = 0; i < n; ++i) {
            const double t = double(i) / RATE;
            if (t < cv.start) continue;
            const double x = t / seconds;
            drift += rng.bipolar() * 0.0004;
            drift *= 0.9995;
            const double f = cv.f0 * pitch(x) *
                             (1.0 + cv.vibDepth * std::sin(TWO_PI * cv.vibRate * t) + drift);
            const double env = std::min(1.0, (t - cv.start) / cv.attack) * loudness(x) *
                               (0.75 + 0.25 * std::sin(TWO_PI * cv.wobbleRate * t + cv.wobblePhase));
            out[static_cast<size_t>(i)] += cv.level * env * formants.run(tilt.run(osc.saw(f)));
        }
    }

    // The roar under the voices: hiss shaped like a room full of breath.
    Biquad low, band, dark;
    low.lowpass(2600, 0.7);
    band.bandpass(900, 0.6);
    dark.lowpass(3200, 0.6);
    double bedLevel = 0.0;
    for (int i = 0; i < n; ++i) {
        const double x = double(i) / n;
        const double noise = rng.bipolar();
        bedLevel += 0.001 * (loudness(x) - bedLevel);
        out[static_cast<size_t>(i)] += noiseLevel * voices * 0.02 * bedLevel *
                                       dark.run(band.run(noise) + 0.3 * low.run(noise));
    }

    // Hand claps: short bright bursts at random moments, denser when the crowd is loud.
    if (clapsPerSecond > 0) {
        Biquad clapBand;
        clapBand.bandpass(1600, 1.2);
        double clapEnv = 0.0;
        for (int i = 0; i < n; ++i) {
            const double x = double(i) / n;
            if (rng.uniform() < clapsPerSecond * loudness(x) / RATE) clapEnv = rng.range(0.4, 1.0);
            clapEnv *= 0.9972;  // about 8 ms
            out[static_cast<size_t>(i)] +=
                0.05 * voices * clapEnv * clapBand.run(rng.bipolar());
        }
    }
    return out;
}

// A brass note: two slightly detuned saws through a filter that opens with the attack, so
// the note speaks with the bite of a horn.
Buffer brass(double seconds, double freq, double attack = 0.03, double vibrato = 0.004) {
    const int n = samplesFor(seconds + 0.12);
    Buffer out(static_cast<size_t>(n), 0.0);
    Osc a, b(0.37);
    Biquad lp;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        double env;
        if (t < attack) env = t / attack * 1.15;
        else if (t < attack + 0.06) env = 1.15 - 0.15 * (t - attack) / 0.06;
        else env = 1.0;
        if (t > seconds) env *= std::max(0.0, 1.0 - (t - seconds) / 0.12);
        const double vib = 1.0 + vibrato * std::sin(TWO_PI * 5.2 * t) * std::min(1.0, t / 0.25);
        lp.lowpass(freq * (1.2 + 5.0 * std::min(env, 1.1)), 0.9);
        const double raw = a.saw(freq * vib) + b.saw(freq * vib * 1.0025);
        out[static_cast<size_t>(i)] = env * lp.run(raw) * 0.5;
    }
    return out;
}

struct Note {
    double at, seconds, midi, gain;
};

Buffer fanfare(const std::vector<Note>& notes, double total) {
    Buffer out = silence(total);
    for (const Note& n : notes) mixInto(out, brass(n.seconds, midiToHz(n.midi)), n.at, n.gain);
    return out;
}

// A body hitting a body: a falling low tone and a burst of dull noise.
Buffer thud(double seconds, double fromHz, double toHz, double noiseCut, uint64_t seed) {
    Rng rng(seed);
    const int n = samplesFor(seconds);
    Buffer out(static_cast<size_t>(n), 0.0);
    Osc body;
    Biquad lp, smack;
    lp.lowpass(noiseCut, 0.8);
    smack.bandpass(1100, 1.5);
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / RATE;
        const double f = toHz + (fromHz - toHz) * std::exp(-t / 0.04);
        const double tone = body.sine(f) * std::exp(-t / 0.09);
        const double noise = rng.bipolar();
        const double dull = lp.run(noise) * std::exp(-t / 0.05);
        const double crack = smack.run(noise) * std::exp(-t / 0.012);
        out[static_cast<size_t>(i)] = 1.0 * tone + 1.2 * dull + 0.35 * crack;
    }
    return out;
}

// Air rushing past: noise through a band that sweeps from f0 over fPeak to f1, in a bell.
Buffer whoosh(double seconds, double f0, double fPeak, double f1, double q, double whirr,
              uint64_t seed) {
    Rng rng(seed);
    const int n = samplesFor(seconds);
    Buffer out(static_cast<size_t>(n), 0.0);
    Biquad band, band2;
    for (int i = 0; i < n; ++i) {
        const double x = double(i) / n;
        const double t = double(i) / RATE;
        const double f = x < 0.55 ? f0 + (fPeak - f0) * (x / 0.55)
                                  : fPeak + (f1 - fPeak) * ((x - 0.55) / 0.45);
        band.bandpass(f, q);
        band2.bandpass(f * 1.5, q);
        const double bell = std::pow(std::sin(PI * x), 2.2);
        const double spin = 1.0 - whirr + whirr * (0.5 + 0.5 * std::sin(TWO_PI * 34.0 * t));
        const double noise = rng.bipolar();
        out[static_cast<size_t>(i)] = bell * spin * (band.run(noise) + 0.5 * band2.run(noise));
    }
    return out;
}

// ---- The sounds ----------------------------------------------------------------------------

// The quarterback's call: two short shouted "hup"s, each a breath, a voiced vowel cut off by
// the lips, and the small pop of their release.
Buffer hupHup() {
    Buffer out = silence(0.72);
    Rng rng(101);
    for (int call = 0; call < 2; ++call) {
        const double at = call * 0.34;
        const double pitchUp = call == 0 ? 1.0 : 1.06;
        Buffer one = silence(0.3);
        Osc glottis;
        OnePoleLow tilt;
        tilt.cutoff(1400);
        Formants voiced(UH, 1.0), breath(UH, 1.0);
        Biquad pop;
        pop.lowpass(3000, 0.7);
        for (size_t i = 0; i < one.size(); ++i) {
            const double t = double(i) / RATE;
            const double f0 = pitchUp * (150.0 + 25.0 * std::sin(PI * std::min(t / 0.18, 1.0)) -
                                         12.0 * std::max(0.0, t - 0.12) / 0.06);
            const double jitter = 1.0 + 0.01 * rng.bipolar();
            const double voice = voiced.run(tilt.run(glottis.saw(f0 * jitter))) *
                                 window(t, 0.035, 0.05, 0.17, 0.178);
            const double h = breath.run(rng.bipolar()) * window(t, 0.0, 0.03, 0.04, 0.07) * 0.9;
            const double release = pop.run(rng.bipolar()) * window(t, 0.235, 0.237, 0.239, 0.25) * 0.25;
            one[i] = voice + h + release;
        }
        mixInto(out, one, at);
    }
    finish(out, 0.85);
    return out;
}

// A referee's pea whistle: a bright tone warbled by the rattling pea, with breath in it.
Buffer whistle() {
    Buffer out = silence(0.62);
    Rng rng(202);
    Osc main, second;
    Biquad breath;
    breath.bandpass(3150, 6.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        const double trill = std::sin(TWO_PI * 27.0 * t + 0.3 * std::sin(TWO_PI * 3.0 * t));
        const double f = 3150.0 + 170.0 * trill;
        const double am = 0.65 + 0.35 * std::abs(trill);
        const double env = window(t, 0.0, 0.025, 0.53, 0.6);
        out[i] = env * (am * (main.sine(f) + 0.3 * second.sine(f * 1.08)) +
                        0.9 * breath.run(rng.bipolar()));
    }
    finish(out, 0.7);
    return out;
}

Buffer firstDown() {
    Buffer out = fanfare({{0.00, 0.11, 67, 0.8},
                          {0.13, 0.11, 72, 0.8},
                          {0.26, 0.11, 76, 0.8},
                          {0.39, 0.55, 79, 1.0},
                          {0.39, 0.55, 76, 0.5},
                          {0.39, 0.55, 72, 0.45}},
                         1.12);
    finish(out, 0.8);
    return out;
}

// The ball changes hands: a falling figure, a fifth down, the second note darkened by a
// minor third under it.
Buffer turnOverFirstDown() {
    Buffer out = fanfare({{0.00, 0.26, 69, 1.0},
                          {0.00, 0.26, 64, 0.45},
                          {0.31, 0.52, 62, 1.0},
                          {0.31, 0.52, 65, 0.45},
                          {0.31, 0.52, 50, 0.5}},
                         0.98);
    finish(out, 0.8);
    return out;
}

// The ball goes over on downs: one long low horn with a fifth above it.
Buffer ballGoesOverFirstDown() {
    Buffer out = silence(1.35);
    mixInto(out, brass(1.1, midiToHz(43), 0.14, 0.006), 0.0, 1.0);
    mixInto(out, brass(1.1, midiToHz(50), 0.16, 0.006), 0.0, 0.55);
    mixInto(out, brass(1.1, midiToHz(31), 0.18, 0.004), 0.0, 0.6);
    finish(out, 0.8);
    return out;
}

// End of a turn: a dry tick.
Buffer endTurn() {
    Buffer out = silence(0.07);
    Rng rng(303);
    Osc ping;
    Biquad hp;
    hp.highpass(2500, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        out[i] = 0.8 * hp.run(rng.bipolar()) * std::exp(-t / 0.0015) +
                 0.6 * ping.sine(1850.0) * std::exp(-t / 0.008);
    }
    finish(out, 0.6);
    return out;
}

// A rule was broken: a harsh low buzzer.
Buffer illegal() {
    Buffer out = silence(0.55);
    Osc a, b(0.25), c(0.6);
    Biquad lp;
    lp.lowpass(2200, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / RATE;
        const double raw = a.square(98.0) + 0.8 * b.square(104.0) + 0.4 * c.saw(147.0);
        out[i] = window(t, 0.0, 0.01, 0.5, 0.54) * std::tanh(1.6 * lp.run(raw));
    }
    finish(out, 0.5);  // a square buzz is loud for its peak
    return out;
}

Buffer blocked() {
    Buffer out = thud(0.34, 130, 55, 450, 404);
    finish(out, 0.85);
    return out;
}

// A man lunges and meets nothing: a breath of air going past.
Buffer miss() {
    Buffer out = whoosh(0.45, 350, 1400, 600, 1.3, 0.0, 505);
    finish(out, 0.7);
    return out;
}

// The thrown ball: a quicker, brighter swish that whirrs as the ball spins.
Buffer swish() {
    Buffer out = whoosh(0.36, 1200, 5200, 2400, 2.5, 0.35, 606);
    finish(out, 0.65);
    return out;
}

// Bell-shaped loudness that rises over `rise` of the sound and dies away to the end.
std::function<double(double)> swell(double rise, double hold) {
    return [rise, hold](double x) {
        if (x < rise) return std::sin(0.5 * PI * x / rise);
        if (x < hold) return 1.0;
        return std::max(0.0, 0.5 + 0.5 * std::cos(PI * (x - hold) / (1.0 - hold)));
    };
}

// A tackle: pads crash, a body hits the ground, and the crowd roars.
Buffer tackled() {
    Buffer out = silence(1.6);
    mixInto(out, thud(0.4, 110, 45, 380, 707), 0.0, 1.0);
    mixInto(out, thud(0.45, 80, 38, 300, 708), 0.09, 0.9);
    Buffer roar = crowd(1.45, 22, 140, 300, [](double x) { return 1.0 + 0.1 * x; }, swell(0.18, 0.45),
                        {AH, OH, AW}, 0.08, 1.0, 0.0, 709);
    finish(roar, 0.45);
    mixInto(out, roar, 0.12);
    finish(out, 0.85);
    return out;
}

// A loose ball: the hollow bonk of a football bouncing, each bounce quicker, softer and
// crooked, with the crowd drawing breath under it.
Buffer fumble() {
    Buffer out = silence(1.3);
    Rng rng(808);
    double at = 0.0, gap = 0.3, level = 1.0;
    for (int bounce = 0; bounce < 8; ++bounce) {
        const double f1 = rng.range(210, 290), f2 = f1 * rng.range(2.2, 2.9);
        Buffer one = silence(0.16);
        Osc a, b;
        Biquad lp;
        lp.lowpass(900, 0.7);
        for (size_t i = 0; i < one.size(); ++i) {
            const double t = double(i) / RATE;
            one[i] = (a.sine(f1) * std::exp(-t / 0.035) + 0.4 * b.sine(f2) * std::exp(-t / 0.015) +
                      0.6 * lp.run(rng.bipolar()) * std::exp(-t / 0.006));
        }
        mixInto(out, one, at, level);
        at += gap;
        gap *= rng.range(0.62, 0.8);
        level *= 0.78;
        if (at > 1.1) break;
    }
    Buffer ooh = crowd(1.3, 16, 150, 320, [](double x) { return 1.0 + 0.12 * x; }, swell(0.6, 0.8),
                       {OO, OH}, 0.15, 0.6, 0.0, 809);
    finish(ooh, 0.35);
    mixInto(out, ooh, 0.0);
    finish(out, 0.85);
    return out;
}

// The crowd's disappointment: voices sliding down together.
Buffer crowdGroan() {
    Buffer out = crowd(1.8, 30, 150, 300, [](double x) { return 1.0 - 0.38 * x; }, swell(0.15, 0.4),
                       {OH, AW, UH}, 0.1, 0.8, 0.0, 909);
    finish(out, 0.8);
    return out;
}

std::function<double(double)> cheerPitch() {
    return [](double x) { return 1.0 + 0.25 * std::min(1.0, x / 0.3) - 0.1 * std::max(0.0, x - 0.5); };
}

Buffer cheer(double seconds, uint64_t seed, double rise = 0.12, double hold = 0.5) {
    return crowd(seconds, 34, 170, 380, cheerPitch(), swell(rise, hold), {AH, AE, EH, OH}, 0.1,
                 1.0, 90.0, seed);
}

Buffer completion() {
    Buffer out = cheer(1.4, 1010);
    finish(out, 0.8);
    return out;
}

// An interception: the whole stand gasps, then half of it cheers.
Buffer interception() {
    Buffer out = silence(2.1);
    Buffer gasp = crowd(0.35, 24, 200, 380, [](double x) { return 1.0 + 0.3 * x; },
                        [](double x) { return std::pow(std::sin(PI * std::min(x, 1.0)), 0.7); },
                        {AH, AE}, 0.03, 3.0, 0.0, 1111);
    finish(gasp, 0.7);
    mixInto(out, gasp, 0.0);
    Buffer roar = cheer(1.75, 1112, 0.1, 0.45);
    finish(roar, 0.8);
    mixInto(out, roar, 0.3);
    finish(out, 0.85);
    return out;
}

Buffer touchdown(const std::vector<Note>& melody, uint64_t seed) {
    Buffer out = cheer(2.4, seed, 0.08, 0.6);
    finish(out, 0.55);
    Buffer horns = fanfare(melody, 2.4);
    finish(horns, 0.75);
    mixInto(out, horns, 0.0);
    finish(out, 0.88);
    return out;
}

Buffer touchdownRed() {
    return touchdown({{0.12, 0.12, 72, 0.8},
                      {0.27, 0.12, 76, 0.8},
                      {0.42, 0.26, 79, 0.9},
                      {0.72, 0.12, 76, 0.8},
                      {0.87, 0.12, 79, 0.85},
                      {1.02, 0.75, 84, 1.0},
                      {1.02, 0.75, 79, 0.5},
                      {1.02, 0.75, 76, 0.45}},
                     1212);
}

Buffer touchdownYellow() {
    return touchdown({{0.12, 0.10, 69, 0.8},
                      {0.24, 0.10, 74, 0.8},
                      {0.36, 0.10, 78, 0.8},
                      {0.48, 0.30, 81, 0.9},
                      {0.82, 0.11, 78, 0.8},
                      {0.95, 0.11, 83, 0.85},
                      {1.08, 0.70, 81, 1.0},
                      {1.08, 0.70, 78, 0.5},
                      {1.08, 0.70, 74, 0.45}},
                     1313);
}

Buffer safety(const std::vector<Note>& melody, uint64_t seed) {
    Buffer out = cheer(1.5, seed, 0.1, 0.4);
    finish(out, 0.4);
    Buffer horns = fanfare(melody, 1.5);
    finish(horns, 0.8);
    mixInto(out, horns, 0.0);
    finish(out, 0.85);
    return out;
}

Buffer safetyRed() {
    return safety({{0.05, 0.12, 67, 0.85},
                   {0.19, 0.12, 72, 0.85},
                   {0.33, 0.55, 76, 1.0},
                   {0.33, 0.55, 72, 0.5}},
                  1414);
}

Buffer safetyYellow() {
    return safety({{0.05, 0.18, 69, 0.85},
                   {0.25, 0.08, 74, 0.8},
                   {0.35, 0.55, 78, 1.0},
                   {0.35, 0.55, 74, 0.5}},
                  1515);
}

// ---- Wave files ----------------------------------------------------------------------------

void put16(std::string& s, int v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// RIFF/WAVE: a 16-byte "fmt " chunk (PCM, mono, 44,100 Hz, 16 bits) and a "data" chunk.
bool writeWave(const std::filesystem::path& path, const Buffer& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string bytes;
    bytes.reserve(44 + dataBytes);
    bytes += "RIFF";
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1);  // PCM
    put16(bytes, 1);  // mono
    put32(bytes, RATE);
    put32(bytes, RATE * 2);  // bytes per second
    put16(bytes, 2);         // bytes per frame
    put16(bytes, 16);        // bits per sample
    bytes += "data";
    put32(bytes, dataBytes);
    for (double v : samples) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        put16(bytes, static_cast<int>(q));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "resources/sounds";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    struct Sound {
        const char* file;
        std::function<Buffer()> make;
    };
    const std::vector<Sound> sounds = {
        {"HUPHUP", hupHup},
        {"WHISTLE", whistle},
        {"FIRST_DOWN", firstDown},
        {"TURNOVER_FIRSTDOWN", turnOverFirstDown},
        {"BALLGOESOVER_FIRSTDOWN", ballGoesOverFirstDown},
        {"ENDTURN", endTurn},
        {"ILLEGAL", illegal},
        {"BLOCKED", blocked},
        {"MISS", miss},
        {"TACKLED", tackled},
        {"FUMBLE", fumble},
        {"SWISH", swish},
        {"CROWD_GROAN", crowdGroan},
        {"COMPLETION", completion},
        {"INTERCEPTION", interception},
        {"TOUCHDOWN_RED", touchdownRed},
        {"TOUCHDOWN_YELLOW", touchdownYellow},
        {"SAFETY_RED", safetyRed},
        {"SAFETY_YELLOW", safetyYellow},
        {"SILENCE", [] { return silence(0.1); }},
    };

    int failures = 0;
    for (const Sound& s : sounds) {
        const Buffer b = s.make();
        const auto path = dir / (std::string(s.file) + ".wav");
        if (!writeWave(path, b)) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            ++failures;
            continue;
        }
        std::printf("%-24s %5.2f s\n", path.string().c_str(), double(b.size()) / RATE);
    }
    return failures == 0 ? 0 : 1;
}
