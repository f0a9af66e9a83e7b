// The title screen's window.
#include "shell/TMainMenu.h"

#include "core/base/DebugLog.h"
#include "core/base/Geometry.h"
#include "core/particles/TLuaParticleSystem.h"
#include "core/scripthost/LuaBinding.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/app/RunEngine.h"
#include "platform/app/TPlatform.h"
#include "platform/renderer/TRenderer.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundManager.h"
#include "shell/StoredVolumes.h"
#include "shell/widgets/TFaderWindow.h"
#include "state/CustomLogo.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"
#include "state/settings/TSettings.h"

namespace {

constexpr int kEffectsGroup = 0;

constexpr const char* kDust = "gui/mainmenu/dust.lua";
// The dust moves by this step per redraw, not by the clock.
constexpr int32_t kDustStepMs = 32;
// Steps run before the first frame, so that the screen opens with the dust
// already in the air.
constexpr int kDustWarmUpSteps = 200;

constexpr const char* kMusic = "audio/music/bg_main_theme.ogg";
constexpr const char* kClick = "assets/audio/sfx/buttons/default_click.ogg";

// The active profile's name: white in the interface font, centred in its box.
constexpr int kNameWidth = 200;
constexpr int kNameHeight = 50;
constexpr int kNameFlags = 5;
constexpr const char* kNameFont = "fonts/cbox.mvec";
constexpr int kNameSize = 25;
constexpr float kLogoScale = 0.5f;

const char* const kFaders[] = {"menubuttons", "menutitle", "menulogo"};

}  // namespace

TWindow* TMainMenu::Create()
{
    return new TMainMenu();
}

TMainMenu::TMainMenu()
{
    mClick = TSound::Get(kClick, true, kEffectsGroup);
    const bool newPlayer = !GetPlayerState();
    CreatePlayerState();
    if (newPlayer)
        AdoptActiveProfile();
    ApplyStoredVolumes();
    mMusic = TSound::Get(kMusic, false, kMusicGroup);
    if (mMusic)
        mMusic->Play(true);
    if (lua_State* L = MainScriptState()) {
        LuaBindMember(L, "refreshInfo", this, &TMainMenu::RefreshInfo);
        LuaBindMember(L, "reEnableFaders", this, &TMainMenu::ReEnableFaders);
        BindMainMenuProfileFunctions(L);
    }
    mDust = std::make_unique<TLuaParticleSystem>();
    if (!mDust->Load(kDust)) {
        DebugLog("The title screen's dust %s cannot be loaded; the screen shows without it", kDust);
        mDust.reset();
        return;
    }
    for (int step = 0; step < kDustWarmUpSteps; ++step)
        mDust->Update(kDustStepMs);
}

TMainMenu::~TMainMenu()
{
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
}

// A returning player: the profile the preferences keep as active is the
// one the player chose or played last, so a new player state takes its name
// and the plaque shows it (not the last saved game's player, who may since
// have been switched away from). A state that lives on keeps its name.
void TMainMenu::AdoptActiveProfile()
{
    TPlayerState* player = GetPlayerState();
    const TString active = GetProfileManager()->GetActiveProfileName();
    if (player && !active.IsEmpty())
        player->SetProfileName(active);
}

void TMainMenu::PostDraw()
{
    // A harness that compares pictures holds the dust: it does not move, and
    // is left out so that pictures of two runs agree.
    if (!mDust || IsAmbientMotionHeld() || !TRenderer::HasInstance())
        return;
    mDust->Update(kDustStepMs);
    TRenderer* renderer = TRenderer::GetInstance();
    const bool own2d = !renderer->InBegin2d() && renderer->Begin2d();
    mDust->Draw(TVec3(0.0f, 0.0f, 0.0f));
    if (own2d)
        renderer->End2d();
}

void TMainMenu::ApplyStoredVolumes()
{
    TPlayerState* player = GetPlayerState();
    TPrefs* prefs = GetSettingsPrefs();
    if (!player || !prefs)
        return;
    player->SetMusicVolume(ReadStoredVolume(*prefs, kMusicVolume));
    player->SetEffectsVolume(ReadStoredVolume(*prefs, kEffectsVolume));
    TPlatform* platform = TPlatform::GetInstance();
    if (TSoundManager* sound = platform ? platform->GetSoundManager() : nullptr) {
        sound->SetGroupVolume(kMusicGroup, player->GetMusicVolume());
        sound->SetGroupVolume(kEffectsGroup, player->GetEffectsVolume());
    }
}

void TMainMenu::PostInit(TWindowStyle& style)
{
    TWindow::PostInit(style);
    FindInfoWindows();
    ShowLogo();
    PressCreditsAfterCareer();
    // The timer runs on the screen's clock, which stands still while a game
    // or a dialog lies over the title screen.
    SetTimer(kTick, true, true, false);
}

bool TMainMenu::OnTimer()
{
    PressCreditsAfterCareer();
    return true;
}

void TMainMenu::FindInfoWindows()
{
    TPlayerState* player = GetPlayerState();
    mNameText = WindowCast<TText>(FindChild("activeProfileName", -1));
    if (mNameText) {
        const TColor white(1.0f, 1.0f, 1.0f, 1.0f);
        mNameText->Setup(player ? player->GetProfileName() : TString(), kNameWidth, kNameHeight, kNameFlags,
                         kNameFont, kNameSize, &white);
    }
    mLogoImage = WindowCast<TImage>(FindChild("activeProfileLogo", -1));
    if (mLogoImage) {
        mLogoImage->SetName("custom_logo_window");
        if (TWindow* parent = mLogoImage->GetParent())
            parent->FitToChildren();
    }
}

void TMainMenu::ShowLogo()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    TProfileManager* profiles = GetProfileManager();
    if (profiles->IsProfileName(player->GetProfileName()))
        profiles->LoadLogo(player->GetProfileName());
    else
        profiles->ClearPlayerLogo();
    RenderCustomLogo(player->GetLogo(), player->GetLogoTextureHandle());
    if (!mLogoImage)
        return;
    mLogoImage->SetTexture(player->GetLogoTextureHandle(), kLogoScale);
    if (TWindow* parent = mLogoImage->GetParent())
        parent->FitToChildren();
}

void TMainMenu::PressCreditsAfterCareer()
{
    TSettings* settings = GetSettings();
    if (!settings || !settings->TakeCreditsOnReturn())
        return;
    if (TButton* credits = WindowCast<TButton>(FindChild("menuCredits", -1)))
        credits->Press();
}

void TMainMenu::RefreshInfo()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    if (mNameText)
        mNameText->SetText(player->GetProfileName());
    if (mLogoImage)
        mLogoImage->SetTexture(GetLogoTexture(*player), kLogoScale);
}

void TMainMenu::ReEnableFaders()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    for (const char* name : kFaders) {
        TFaderWindow* fader = WindowCast<TFaderWindow>(FindChild(name, -1));
        if (fader && fader->GetAlpha() < 1.0f && manager)
            manager->AddMouseListener(fader);
    }
}
