// The game's sounds as the build encoded them (build/*/bin/assets/audio),
// decoded again: their format, length and level. Vorbis may overshoot the
// level the synthesiser set, so the check is on the decoded samples.
#include "SoundRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// What each folder of sounds has to be.
struct SoundKind {
    const char* folder;
    int channels;
    double minSeconds;
    double maxSeconds;
    bool loops;
};

const SoundKind kKinds[] = {
    {"audio/music/vinhetas/", 2, 3.0, 6.0, false},  // a country's jingle
    {"audio/music/event_", 2, 2.0, 6.0, false},     // an event's jingle over the paused music
    {"audio/music/bg_combining", 2, 60.0, 120.0, false},  // the press's minute, played once to its end
    {"audio/music/", 2, 40.0, 600.0, true},         // music that repeats
    {"audio/sfx/gui/", 1, 0.05, 0.6, false},        // pop-ups; clicks are shorter still
    {"audio/sfx/buttons/", 1, 0.03, 0.3, false},    // the buttons' clicks and closing knocks
    {"audio/sfx/world_map/", 1, 0.05, 4.0, false},  // a stamp under the pointer, a journey's train or plane
    {"audio/sfx/winery/", 1, 0.03, 0.3, false},     // the pointer on the production screen's logo sign
    {"audio/sfx/custom_options/", 1, 0.05, 1.2, false},  // the effects' test chime, the full-screen switch
    {"audio/sfx/custom_logo/typing", 1, 0.02, 0.15, false},  // a typed letter
    {"audio/sfx/custom_logo/", 1, 0.05, 0.6, false},  // the logo editor's choices, short like pop-ups
    {"audio/sfx/blendsbook/", 1, 0.03, 0.3, false},   // a wine or blend named with a click
    {"audio/sfx/minigame_selecting/", 1, 0.05, 1.5, false},  // the selecting game: clicks to its closing flourish
    {"audio/sfx/minigame_combining/motor_loop", 1, 1.0, 3.0, true},  // the press's motor, looped all game
    {"audio/sfx/minigame_combining/speedup", 1, 0.5, 3.0, true},     // looped while the press speeds up
    {"audio/sfx/minigame_combining/", 1, 0.05, 2.5, false},          // the press's knocks, steam and bells
    {"audio/sfx/minigame_vineyard/farm", 1, 15.0, 60.0, true},  // the vineyard's air, under its music
    {"audio/sfx/minigame_vineyard/", 1, 0.1, 2.0, false},  // a task given, a row ripe, water, a vine growing
    {"audio/sfx/character/", 1, 0.05, 1.0, false},  // the worker's tools and steps
};

constexpr double kClickSeconds = 0.15;
// -1 dBFS; anything at or above full scale would have clipped.
const int kPeakLimit = int(32767 * std::pow(10.0, -1.0 / 20));

struct Decoded {
    std::string name;
    const SoundKind* kind = nullptr;
    int channels = 0;
    long rate = 0;
    std::vector<int16_t> samples;

    double Seconds() const { return rate && channels ? double(samples.size()) / channels / rate : 0; }
};

double Decibels(double level)
{
    return 20 * std::log10(std::max(level, 1e-9) / 32768);
}

double RmsDecibels(const std::vector<int16_t>& samples)
{
    double sum = 0;
    for (int16_t s : samples)
        sum += double(s) * s;
    return Decibels(std::sqrt(sum / std::max<size_t>(samples.size(), 1)));
}

int Peak(const std::vector<int16_t>& samples)
{
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

// How far the samples jump from the end back to the start, against the
// jumps between neighbouring frames that the piece itself makes: a seam
// without a click jumps no further than nearly all of them (the 99.9th
// percentile), per channel.
bool JoinsWithoutAClick(const Decoded& sound, std::string* why)
{
    const std::vector<int16_t>& s = sound.samples;
    const size_t frames = s.size() / sound.channels;
    for (int c = 0; c < sound.channels; ++c) {
        std::vector<int> steps;
        steps.reserve(frames);
        for (size_t i = 1; i < frames; ++i)
            steps.push_back(std::abs(s[i * sound.channels + c] - s[(i - 1) * sound.channels + c]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const int usual = steps[steps.size() * 999 / 1000];
        const int seam = std::abs(s[c] - s[(frames - 1) * sound.channels + c]);
        if (seam > usual) {
            *why = "channel " + std::to_string(c) + " jumps " + std::to_string(seam) + " at the seam, the piece " +
                   std::to_string(usual);
            return false;
        }
    }
    return true;
}

class GameSoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::filesystem::path root = std::filesystem::path(VL_ASSET_DIR);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "audio")) {
            if (entry.path().extension() != ".ogg")
                continue;
            Decoded sound;
            sound.name = std::filesystem::relative(entry.path(), root).generic_string();
            for (const SoundKind& kind : kKinds) {
                if (sound.name.rfind(kind.folder, 0) == 0) {
                    sound.kind = &kind;
                    break;
                }
            }
            sound.samples = DecodeOgg(entry.path(), &sound.channels, &sound.rate);
            Sounds().push_back(std::move(sound));
        }
    }
    static void TearDownTestSuite() { Sounds().clear(); }

    static std::vector<Decoded>& Sounds()
    {
        static std::vector<Decoded> sounds;
        return sounds;
    }

    static const Decoded* Find(const std::string& name)
    {
        for (const Decoded& sound : Sounds())
            if (sound.name == name)
                return &sound;
        return nullptr;
    }
};

TEST_F(GameSoundTest, EverySoundHasItsKindsFormatAndLength)
{
    // The music, five jingles and the pop-up sound at least.
    ASSERT_GE(Sounds().size(), 7u);
    for (const Decoded& sound : Sounds()) {
        SCOPED_TRACE(sound.name);
        ASSERT_NE(sound.kind, nullptr) << "a sound in no known folder";
        EXPECT_EQ(sound.rate, 44100);
        EXPECT_EQ(sound.channels, sound.kind->channels);
        EXPECT_GE(sound.Seconds(), sound.kind->minSeconds);
        EXPECT_LE(sound.Seconds(), sound.kind->maxSeconds);
        if (sound.name.find("click") != std::string::npos)
            EXPECT_LT(sound.Seconds(), kClickSeconds);
    }
}

TEST_F(GameSoundTest, NoSoundPeaksAboveMinusOneDecibelOrIsSilent)
{
    for (const Decoded& sound : Sounds()) {
        const int peak = Peak(sound.samples);
        EXPECT_LE(peak, kPeakLimit) << sound.name << " peaks at " << Decibels(peak) << " dBFS";
        EXPECT_GT(Decibels(peak), -6.0) << sound.name << " is too quiet";
    }
}

TEST_F(GameSoundTest, MusicLoopsJoinWithoutAClick)
{
    for (const Decoded& sound : Sounds()) {
        std::string why;
        if (sound.kind && sound.kind->loops)
            EXPECT_TRUE(JoinsWithoutAClick(sound, &why)) << sound.name << ": " << why;
    }
}

// A jingle leads into the career music without a gap, so neither may jump
// out of the other; effects share one loudness.
TEST_F(GameSoundTest, JinglesSitAtTheMusicsLoudnessAndEffectsAtOneLoudness)
{
    const Decoded* music = Find("audio/music/BG_career_mode.ogg");
    ASSERT_NE(music, nullptr);
    const double musicLevel = RmsDecibels(music->samples);
    for (const Decoded& sound : Sounds()) {
        const double level = RmsDecibels(sound.samples);
        if (sound.name.rfind("audio/music/vinhetas/", 0) == 0 || sound.name.rfind("audio/music/event_", 0) == 0)
            EXPECT_NEAR(level, musicLevel, 4.0) << sound.name;
        else if (sound.name.rfind("audio/sfx/", 0) == 0)
            EXPECT_NEAR(level, -20.0, 2.0) << sound.name;
    }
}

}  // namespace
