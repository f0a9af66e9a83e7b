// The music player on the stepped mixer: jingles followed by the career
// music, the music's repeat, stopping and pausing, and the pop-up sound.
#include "MusicTest.h"

#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/app/TPlatform.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundManager.h"
#include "state/TMusicPlayer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Plays music through a player built inside a RunSound body, moves the mixer on by hand, and
// compares what was mixed with the decoded test sounds. Advance sets how much is mixed, TakeMix
// hands over the samples gathered since it was last called, and Head trims them to the length
// expected. Because each expected length is shorter than the time advanced, a test doesn't depend
// on where the last mixing step falls. The player is made and destroyed within the body, while the
// sound manager still exists.
class MusicPlayerTest : public MusicTest {};

// Interleaved stereo samples in a number of milliseconds.
size_t SamplesIn(uint32_t ms)
{
    return size_t(FramesIn(ms)) * 2;
}

// The 3 s jingle and the 10 s music end at 13 s, so the 14.5 s advanced here reach 1.5 s into the
// repeat. The first 14 s are compared sample by sample, and a gap at either join would shift
// everything behind it.
TEST_F(MusicPlayerTest, AJingleIsFollowedByTheCareerMusicWithoutAGapAndTheMusicRepeats)
{
    RunSound([&](SoundRig& rig) {
        TMusicPlayer player;
        player.PlayJingle("italy");
        ASSERT_TRUE(player.GetJingle());
        EXPECT_EQ(player.GetVoice()->GetSound(), player.GetJingle());
        rig.Advance(3500);
        EXPECT_EQ(player.GetVoice()->GetSound(), player.GetCareerMusic());
        rig.Advance(11000);
        EXPECT_TRUE(player.GetVoice()->IsPlaying());
        EXPECT_EQ(rig.Manager()->ActiveStreamCount(), 1u);
        std::vector<int16_t> music = Decoded("music_stereo");
        std::vector<int16_t> expected = Concat(Concat(Decoded("phrase_stereo"), music), Head(music, SamplesIn(1000)));
        EXPECT_EQ(Head(rig.TakeMix(), expected.size()), expected);
    });
}

// 12 s take in the whole 10 s music and 2 s of its repeat, of which 1.5 s are compared.
TEST_F(MusicPlayerTest, AMissingJinglePlaysTheCareerMusicAtOnceWithTheMusicQueuedBehindIt)
{
    RunSound([&](SoundRig& rig) {
        TMusicPlayer player;
        player.PlayJingle("atlantis");
        EXPECT_TRUE(LogHas("No valid sound file found: audio/music/vinhetas/atlantis.ogg"));
        EXPECT_FALSE(player.GetJingle());
        ASSERT_TRUE(player.GetVoice());
        EXPECT_EQ(player.GetVoice()->GetSound(), player.GetCareerMusic());
        rig.Advance(12000);
        EXPECT_TRUE(player.GetVoice()->IsPlaying());
        std::vector<int16_t> music = Decoded("music_stereo");
        std::vector<int16_t> expected = Concat(music, Head(music, SamplesIn(1500)));
        EXPECT_EQ(Head(rig.TakeMix(), expected.size()), expected);
    });
}

// The second jingle starts on a new voice once the first has stopped,
// whether the first still plays its jingle or has moved on to the music.
TEST_F(MusicPlayerTest, ASecondJingleStopsTheFirst)
{
    struct Case {
        const char* first;
        uint32_t playedMs;
        bool onMusic;
    };
    // Italy's jingle lasts 3 s and is still playing after 1 s. France's lasts 0.5 s, so after 2 s
    // its voice is on the music.
    const Case cases[] = {{"italy", 1000, false}, {"france", 2000, true}};
    for (const Case& c : cases) {
        RunSound([&](SoundRig& rig) {
            TMusicPlayer player;
            player.PlayJingle(c.first);
            rig.Advance(c.playedMs);
            std::shared_ptr<TSoundInstance> first = player.GetVoice();
            EXPECT_EQ(first->GetSound() == player.GetCareerMusic(), c.onMusic) << c.first;
            // Throws away what the first voice has mixed, so that the later comparison starts with
            // the second jingle.
            rig.TakeMix();
            player.PlayJingle("france");
            EXPECT_FALSE(first->IsPlaying()) << c.first;
            EXPECT_NE(player.GetVoice(), first);
            EXPECT_EQ(rig.Manager()->ActiveStreamCount(), 1u) << c.first;
            // One attachment means that the callback has let go of the first voice as well as
            // taken on the second.
            EXPECT_EQ(player.GetLoopCallBack().AttachedCount(), 1u) << c.first;
            // From here on the mix is the French jingle and then the music alone.
            rig.Advance(3000);
            // A 0.5 s jingle and 2 s of music make 2.5 s, out of the 3 s advanced.
            std::vector<int16_t> expected = Concat(Decoded("effect_stereo"), Head(Decoded("music_stereo"), SamplesIn(2000)));
            EXPECT_EQ(Head(rig.TakeMix(), expected.size()), expected) << c.first;
        });
    }
}

TEST_F(MusicPlayerTest, PausingAndStoppingActOnTheVoice)
{
    RunSound([&](SoundRig& rig) {
        TMusicPlayer player;
        // Before any jingle there is nothing to pause or stop.
        player.SetPaused(true);
        player.Stop();
        EXPECT_FALSE(player.GetVoice());

        player.PlayJingle("italy");
        rig.Advance(500);
        player.SetPaused(true);
        EXPECT_FALSE(SoundRig::IsBufferPlaying(player.GetVoice()));
        rig.Advance(1000);
        player.SetPaused(false);
        EXPECT_TRUE(SoundRig::IsBufferPlaying(player.GetVoice()));

        player.Stop();
        // Stop leaves the voice in the player, so it can still be asked for its state.
        EXPECT_FALSE(player.GetVoice()->IsPlaying());
        rig.Advance(100);
        EXPECT_EQ(rig.Manager()->ActiveStreamCount(), 0u);
        EXPECT_EQ(player.GetLoopCallBack().AttachedCount(), 0u);
        rig.TakeMix();
        // About 2.5 s of the jingle were left, so 4 s of silence rule out both its rest and the
        // start of the music queued behind it.
        rig.Advance(4000);
        std::vector<int16_t> after = rig.TakeMix();
        EXPECT_TRUE(AllSilent(after, 0, after.size()));
    });
}

TEST_F(MusicPlayerTest, ThePlayerThatGoesStopsItsVoiceAndLetsGoOfItsSounds)
{
    RunSound([&](SoundRig& rig) {
        // Weak pointers watch the two sounds without keeping them alive. The voice is held for
        // real, which shows that a stopped voice doesn't keep its sounds either.
        std::weak_ptr<TSound> music, jingle;
        std::shared_ptr<TSoundInstance> voice;
        {
            TMusicPlayer player;
            player.PlayJingle("italy");
            music = player.GetCareerMusic();
            jingle = player.GetJingle();
            voice = player.GetVoice();
            rig.Advance(200);
        }
        EXPECT_FALSE(voice->IsPlaying());
        EXPECT_TRUE(music.expired());
        EXPECT_TRUE(jingle.expired());
        rig.Advance(4000);
        EXPECT_EQ(rig.Manager()->ActiveStreamCount(), 0u);
    });
}

TEST_F(MusicPlayerTest, ThePopUpSoundPlaysInFullFromScriptsAndHoldsTheCallerATenthOfASecond)
{
    RunSound([&](SoundRig& rig) {
        // Held by pointer so that the player can be destroyed halfway, while the script it
        // registered its function with lives on.
        auto player = std::make_unique<TMusicPlayer>();
        TScript* script = TWindowManager::GetInstance()->GetScript();
        auto start = std::chrono::steady_clock::now();
        script->DoLuaString("PlayPopupSound()");
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
        EXPECT_EQ(rig.Manager()->ActiveStreamCount(), 1u);
        // Nobody keeps the voice, yet the 1.5 s sound is not cut short.
        rig.Advance(1300);
        EXPECT_EQ(rig.Manager()->ActiveStreamCount(), 1u);
        rig.Advance(1000);
        EXPECT_EQ(rig.Manager()->ActiveStreamCount(), 0u);
        std::vector<int16_t> mix = rig.TakeMix();
        // Looks at a tenth of a second near the end of the 1.5 s tone, since a sound cut short
        // would be silent there.
        EXPECT_FALSE(AllSilent(mix, SamplesIn(1300), SamplesIn(1400)));

        // Without the player the script function is gone.
        player.reset();
        script->DoLuaString("gKind = type(PlayPopupSound)");
        // A failed Lua assert doesn't stop the test by itself; it shows up as the "Lua Error"
        // looked for in the log below.
        script->DoLuaString("assert(gKind == 'nil')");
        EXPECT_FALSE(LogHas("Lua Error"));
    });
}

}  // namespace
