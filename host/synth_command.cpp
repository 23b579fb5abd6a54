/*
 * Writes a stereo test tune: four chords in turn, each a bass note under an eight-step arpeggio of
 * plucked tones. The notes are summed into one interleaved buffer, where they overlap freely, and
 * the whole is scaled to a fixed peak only after the last note. The finished buffer then goes to
 * the output through a temporary file.
 */
#include "host/synth_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "host/audio_file.h"
#include "host/command_line.h"
#include "host/host_error.h"
#include "host/temporary_output.h"

namespace {

constexpr int kChannels = 2;
constexpr double kChordSeconds = 1.0;
constexpr int kNotesPerChord = 8;
constexpr int kHarmonics = 8;
constexpr double kPeak = 0.7;  // about -3 dBFS

// A minor, F major, C major, G major: MIDI notes of each chord's arpeggio, lowest first.
constexpr int kChords[][4] = {{57, 60, 64, 69}, {53, 57, 60, 65}, {48, 52, 55, 60}, {55, 59, 62, 67}};
// The order in which an arpeggio visits the four chord notes over eight steps.
constexpr int kArpeggio[kNotesPerChord] = {0, 1, 2, 3, 2, 1, 3, 1};

// Equal temperament around note 69 at 440 Hz: twelve notes lower, 57 gives 220 Hz.
double noteFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

// A plucked string: harmonics falling off as 1/k, the higher ones dying faster.
double pluck(double frequency, double t) {
    double sum = 0.0;
    // The decay rate grows with the harmonic, from 3.5 per second for the first to 14 for the
    // eighth, so the tone dulls as it rings.
    for (int k = 1; k <= kHarmonics; ++k)
        sum += std::sin(2.0 * std::numbers::pi * frequency * k * t) * std::exp(-t * (2.0 + 1.5 * k)) / k;
    // The ramp reaches 1 after 0.5 ms, about 22 frames at 44100 Hz.
    return sum * std::min(1.0, t * 2000.0);  // a short attack instead of a click
}

void addNote(std::vector<float>& frames, int rate, double start, double length, double frequency, double gain,
             double pan) {
    const auto first = static_cast<int64_t>(start * rate);
    const int64_t total = static_cast<int64_t>(frames.size() / kChannels);
    // Notes that would ring past the end are cut at the buffer's last frame.
    const int64_t last = std::min<int64_t>(total, first + static_cast<int64_t>(length * rate));
    // Constant-power panning for pan from -1 to 1: the squares of both gains add up to gain
    // squared. Centre gives 0.707 each side, -0.5 gives 0.924 left and 0.383 right.
    const double left = gain * std::cos((pan + 1.0) * std::numbers::pi / 4.0);
    const double right = gain * std::sin((pan + 1.0) * std::numbers::pi / 4.0);
    for (int64_t i = first; i < last; ++i) {
        const double value = pluck(frequency, static_cast<double>(i - first) / rate);
        frames[static_cast<size_t>(i * kChannels)] += static_cast<float>(value * left);
        frames[static_cast<size_t>(i * kChannels + 1)] += static_cast<float>(value * right);
    }
}

std::vector<float> synthesise(int rate, double seconds) {
    const auto total = static_cast<int64_t>(seconds * rate);
    std::vector<float> frames(static_cast<size_t>(total * kChannels), 0.0f);
    const double step = kChordSeconds / kNotesPerChord;
    const int chordCount = static_cast<int>(std::ceil(seconds / kChordSeconds));
    for (int chord = 0; chord < chordCount; ++chord) {
        // The progression repeats, so the fifth chord is the first again.
        const int* notes = kChords[chord % std::size(kChords)];
        const double chordStart = chord * kChordSeconds;
        // The bass, an octave below the chord's lowest note, lasts 1.5 s and rings half a second
        // into the next chord.
        addNote(frames, rate, chordStart, kChordSeconds * 1.5, noteFrequency(notes[0] - 12), 0.8, 0.0);
        for (int n = 0; n < kNotesPerChord; ++n) {
            const double pan = (n % 2 == 0 ? -0.5 : 0.5);
            // Each note lasts four steps, 0.5 s, so neighbours overlap while alternating left and
            // right. In the first chord, step 3 picks note 69, raised an octave to 880 Hz.
            addNote(frames, rate, chordStart + n * step, step * 4.0, noteFrequency(notes[kArpeggio[n]] + 12), 0.5, pan);
        }
    }
    float peak = 0.0f;
    for (const float sample : frames) peak = std::max(peak, std::fabs(sample));
    // One factor for the whole buffer keeps the balance between notes and channels: a peak of 1.4
    // scales everything by 0.5. The test avoids dividing by zero.
    if (peak > 0.0f) {
        const float scale = static_cast<float>(kPeak) / peak;
        for (float& sample : frames) sample *= scale;
    }
    return frames;
}

}  // namespace

int runSynthCommand(const std::vector<std::string>& args) {
    const CommandLine commandLine(args, {"seconds", "rate"}, {});
    if (commandLine.positional().size() != 1) throw UsageError("synth takes exactly one argument: the output file");
    const std::string& outputPath = commandLine.positional()[0];
    const auto seconds = static_cast<double>(commandLine.integer("seconds", 4, 1, 600));
    const int rate = static_cast<int>(commandLine.integer("rate", 44100, 8000, 192000));

    // The whole tune is held in memory: 600 s at 192000 Hz is 230.4 million floats, about 920 MB.
    const std::vector<float> frames = synthesise(rate, seconds);
    const int64_t frameCount = static_cast<int64_t>(frames.size() / kChannels);
    const AudioStreamInfo format = newFileFormat(kChannels, rate, frameCount);
    TemporaryOutput output(outputPath);
    const auto writer = openAudioWriter(output.file(), outputPath, format, kChannels, AudioFileOptions{},
                                        output.replacesFile());
    writer->write(frames.data(), frameCount);
    writer->finish();
    output.commit();
    std::printf("output:           %s\n", outputPath.c_str());
    std::printf("frames:           %lld\n", static_cast<long long>(frameCount));
    std::printf("seconds:          %.3f\n", seconds);
    std::printf("sample rate:      %d\n", rate);
    return 0;
}
