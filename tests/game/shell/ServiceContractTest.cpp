// What the game's shell relies on of the engine and the game state, as one
// table of cases in the running engine: each case names the service, what
// the shell passes, and the answer it builds on.
#include "core/windows/ScriptedWindowFixture.h"

#include "core/base/TClock.h"
#include "core/prefs/TPrefs.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "platform/app/Settings.h"
#include "platform/app/TStringTable.h"
#include "platform/host/TGameState.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundManager.h"
#include "shell/GameMain.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

#include <functional>
#include <string>

namespace {

// One row of the table. The answer is a function, so nothing runs while the table is built, and it
// returns text, so that numbers, yes/no answers and several results in one row all compare the
// same way.
struct Contract {
    const char* service;
    std::function<std::string()> answer;
    const char* expected;
};

// Copies the characters out, so a row can pass a temporary TString and still return a string that
// outlives it.
std::string Text(const TString& text)
{
    return text.CStr();
}

// Two answers in one row are joined without a separator: false then true reads "noyes".
std::string Yes(bool value)
{
    return value ? "yes" : "no";
}

class ServiceContractTest : public ScriptedWindowTest {};

TEST_F(ServiceContractTest, TheServicesAnswerAsTheShellExpects)
{
    // Written before the engine starts, so that the GetString rows below find the label "greeting"
    // and its %1 argument.
    mTemp.Write("wd/assets/strings.xml",
                "<Workbook><Worksheet><Table><Row><Cell><Data>greeting</Data></Cell>"
                "<Cell><Data>Hello %1</Data></Cell></Row></Table></Worksheet></Workbook>");
    RunWindows([&](TWindowManager* manager) {
        // The settings are created first, because the preferences that several rows read and write
        // are taken from them.
        CreateSettings();
        TPrefs* prefs = GetSettingsPrefs();
        TStringTable* strings = TPlatform::GetInstance()->GetStringTable();
        // The order of the rows matters: some read what an earlier one stored, such as the "four"
        // data and the profile "Vintner". The lambdas hold the local pointers by reference, which
        // works because the loop below calls them within the same scope.
        const Contract contracts[] = {
            // Core: numbers in text, replacing, settings.
            {"ToInt reads leading digits", [] { return std::to_string(TString("12mb").ToInt()); }, "12"},
            {"ToInt without digits", [] { return std::to_string(TString("abc").ToInt()); }, "0"},
            {"ToInt of a sign", [] { return std::to_string(TString("-7").ToInt()); }, "-7"},
            {"Replace takes the first only", [] { return Text(TString("a-b-c").Replace("-", "+")); }, "a+b-c"},
            {"GetSetting of an absent key", [] { return Text(GetSetting("nosuchkey", "fallback")); }, "fallback"},
            // Preferences: absent, too small a buffer, copied.
            {"GetData of an absent key", [&] { return std::to_string(prefs->GetData("none", nullptr, 0, -1)); }, "-1"},
            {"GetData into too small a buffer",
             [&] {
                 // Stores exactly four bytes, without a terminator. Read into a buffer of two, the
                 // answer is the size needed, 4, and not the number of bytes that would fit.
                 prefs->SetData("four", "abcd", 4, -1, false);
                 char small[2];
                 return std::to_string(prefs->GetData("four", small, 2, -1));
             },
             "4"},
            {"GetData copied",
             [&] {
                 // Reads what the row above stored. Success answers 0, and the buffer has no
                 // terminator, so its length of 4 is given explicitly: "0" and "abcd" make
                 // "0abcd".
                 char buffer[4];
                 const int result = prefs->GetData("four", buffer, 4, -1);
                 return std::to_string(result) + std::string(buffer, 4);
             },
             "0abcd"},
            // Clocks: made paused; a second pause says it was paused.
            {"a new clock is paused", [] { return Yes(TClock().IsPaused()); }, "yes"},
            {"Pause of a paused clock",
             [] {
                 TClock clock;
                 // A new clock is already paused, so it must be started for the first Pause to
                 // answer no. That answer is kept in a variable because the operands of + have no
                 // fixed order of evaluation.
                 clock.Start();
                 const bool first = clock.Pause();
                 return Yes(first) + Yes(clock.Pause());
             },
             "noyes"},
            // The string table: arguments, and the missing label's placeholder.
            {"GetString with an argument", [&] { return Text(strings->GetString("greeting", "Anna")); }, "Hello Anna"},
            {"GetString of a missing label", [&] { return Text(strings->GetString("no_such_label")); }, "#####"},
            // Assets that are not there: empty handles.
            {"TTexture::Get of an empty name", [] { return Yes(TTexture::Get("", 0) == nullptr); }, "yes"},
            {"TTexture::Get of a missing picture", [] { return Yes(TTexture::Get("no/picture", 0) == nullptr); }, "yes"},
            {"TSound::Get of a missing sound", [] { return Yes(TSound::Get("no/sound.ogg", true, 0) == nullptr); }, "yes"},
            // Windows: the text refuses an empty box, an empty texture keeps the size.
            {"TText::Setup of a zero-wide box",
             [] {
                 TText text(true);
                 const TColor white(1.0f, 1.0f, 1.0f, 1.0f);
                 return Yes(text.Setup("x", 0, 20, 0, "fonts/cbox.mvec", 12, &white));
             },
             "no"},
            {"TImage::SetTexture of nothing keeps the size",
             [] {
                 TImage image(true);
                 // Gives the image a size of its own first, so that the answer shows whether the
                 // empty texture changed it.
                 image.Resize(30, 20);
                 image.SetTexture(nullptr, 0.5f);
                 return std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight());
             },
             "30x20"},
            {"FindChild at any depth",
             [&] {
                 Build("MakeDialog{ Window{ name = 'outer', x = 0, y = 0, w = 10, h = 10, Window{ name = 'inner', "
                       "x = 0, y = 0, w = 5, h = 5 } } }");
                 // The search starts at the screen, so it has to pass through the dialog and
                 // "outer" to reach "inner". A window not found answers "none", which fails the
                 // row instead of dereferencing null.
                 TWindow* found = manager->GetScreen()->FindChild("inner", -1);
                 return Text(found ? found->GetName() : TString("none"));
             },
             "inner"},
            // The game state: "++" raises the stored number.
            {"SetState of ++key",
             [] {
                 TGameState* state = TGameState::GetInstance();
                 state->SetState("PlayedGames", "4");
                 // The prefix belongs to the call and not to the key: the value passed is empty,
                 // and the raised number, 4 + 1 = 5, is read back under the plain name.
                 state->SetState("++PlayedGames", "");
                 return Text(state->GetState("PlayedGames"));
             },
             "5"},
            // Sound: a group never set plays at the master volume.
            {"GetGroupVolume of a group never set",
             [] {
                 TSoundManager* sound = TPlatform::GetInstance()->GetSoundManager();
                 // No row sets either group, so both must give the same volume. They are compared
                 // with each other, which keeps the row independent of what that volume is.
                 return Yes(sound->GetGroupVolume(4242) == sound->GetGroupVolume(-4242));
             },
             "yes"},
            // Game state and saves: profiles by name, the cleared logo.
            {"CreateProfile, then IsProfileName exactly",
             [] {
                 // Only the exact spelling matches here, hence "yesno". The profile stays for the
                 // next row, which finds it as "VINTNER".
                 GetProfileManager()->CreateProfile("Vintner");
                 return Yes(GetProfileManager()->IsProfileName("Vintner")) +
                        Yes(GetProfileManager()->IsProfileName("vintner"));
             },
             "yesno"},
            {"IsNameInUse ignores case",
             [] { return Yes(GetSettings()->IsNameInUse("VINTNER")) + Yes(GetSettings()->IsNameInUse("Other")); },
             "yesno"},
            {"CreatePlayerState makes one instance",
             [] {
                 CreatePlayerState();
                 TPlayerState* first = GetPlayerState();
                 CreatePlayerState();
                 // Checks the pointer for null as well, since two missing instances would also
                 // compare equal.
                 return Yes(first && first == GetPlayerState());
             },
             "yes"},
        };
        // A failed row is reported under its service's name and the loop goes on, so one run shows
        // every answer that differs.
        for (const Contract& contract : contracts)
            EXPECT_EQ(contract.answer(), contract.expected) << contract.service;
        // Comes after the loop, since the rows still use the settings, the profiles and the player
        // state.
        EndGameShell();
    });
}

}  // namespace
