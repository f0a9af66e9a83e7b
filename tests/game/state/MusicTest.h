// The music tests run in the engine's start-up on the stepped mixer of the
// sound tests, with the game's sound files played by test sounds whose
// tones tell them apart: the career music is a 10 s sweep, the Italian
// jingle a 3 s chord, the French one a 0.5 s chord, the pop-up sound a
// 1.5 s tone.
#pragma once

#include "SoundRig.h"

#include <filesystem>
#include <string>

class MusicTest : public SoundTest {
protected:
    MusicTest()
    {
        Put("music_stereo", "audio/music/BG_career_mode.ogg");
        Put("phrase_stereo", "audio/music/vinhetas/italy.ogg");
        Put("effect_stereo", "audio/music/vinhetas/france.ogg");
        Put("effect_mono", "audio/sfx/gui/popup_sound.ogg");
    }

    void Put(const std::string& fixture, const std::string& asset)
    {
        std::filesystem::path target = mTemp / ("wd/assets/" + asset);
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(SoundFixture(fixture), target);
    }

    static std::vector<int16_t> Decoded(const std::string& fixture) { return DecodeOgg(SoundFixture(fixture)); }
};
