// The options screen.
#include "shell/TCustomOptions.h"

#include "core/base/TMessage.h"
#include "core/prefs/TPrefs.h"
#include "core/windows/TButton.h"
#include "core/windows/TText.h"
#include "platform/app/TPlatform.h"
#include "platform/app/TStringTable.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundManager.h"
#include "shell/widgets/TAdjustBar.h"
#include "shell/widgets/TShadowedButton.h"
#include "state/TPlayerState.h"
#include "state/settings/TSettings.h"

namespace {

// Builds the whole options screen in the constructor, from the names and places below. Changes
// take effect as their messages arrive in OnMessage: bar movements go to the sound manager's
// groups and the check box to the platform. Nothing is stored until the destructor runs
// StoreSettings, which reads the levels back from the bars, so there is no way to leave the screen
// without keeping the changes.
constexpr const char* kPopupSound = "audio/sfx/gui/popup_sound.ogg";
constexpr const char* kTestSound = "audio/sfx/custom_options/sfx_test.ogg";
constexpr const char* kToggleSound = "audio/sfx/custom_options/toggle_fullscreen.ogg";
constexpr const char* kClickSound = "assets/audio/sfx/buttons/default_click.ogg";
constexpr const char* kFont = "fonts/cbox.mvec";
constexpr int kLabelSize = 25;
constexpr int kLabelWidth = 200;
constexpr int kLabelHeight = 30;
constexpr int kTitleWidth = 515;

constexpr const char* kRail = "gui/customoptions/rail";
constexpr const char* kKnob = "gui/customoptions/bar";
constexpr const char* kCheck = "gui/customoptions/check";
constexpr TPoint kMusicRail{83, 132};
constexpr TPoint kEffectsRail{83, 211};
constexpr TPoint kDoneAt{350, 245};
constexpr TPoint kBoxAt{240, 247};

const TColor kLabelColour(0.075f, 0.153f, 0.063f, 1.0f);
const TColor kTitleColour(0.0f, 0.0f, 0.0f, 1.0f);

TString Text(const TString& label, const TString& arg = TString())
{
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    // Without a string table the label itself is shown.
    return strings ? strings->GetString(label, arg) : label;
}

// Adds the child with attachment; a refused child is deleted and null returned.
template <class T>
T* Attach(TWindow* parent, T* child, TPoint at)
{
    if (!parent->AddChild(child, true)) {
        delete child;
        return nullptr;
    }
    child->MoveTo(at.x, at.y);
    return child;
}

}  // namespace

TWindow* TCustomOptions::Create()
{
    return new TCustomOptions();
}

TCustomOptions::TCustomOptions() : TImage(true)
{
    mPopupSound = TSound::Get(kPopupSound, true, kEffectsGroup);
    AddLabel("musiclevel", 70, 95, kLabelWidth, 0, kLabelColour);
    AddLabel("effectslevel", 70, 175, kLabelWidth, 0, kLabelColour);
    AddLabel("options", 0, 30, kTitleWidth, 1, kTitleColour);
    AddLabel("fullscreen", 70, 255, kLabelWidth, 0, kLabelColour);
    AddDoneButton();
    AddFullScreenBox();
    TPlatform* platform = TPlatform::GetInstance();
    mSoundManager = platform ? platform->GetSoundManager() : nullptr;
    TPlayerState* player = GetPlayerState();
    // The bar starts from the player state, or at full volume when there is none.
    mMusicBar = AddBar("bgVolume", kMusicRail, player ? player->GetMusicVolume() : 1.0f);
    mTestSound = TSound::Get(kTestSound, false, kEffectsGroup);
    mToggleSound = TSound::Get(kToggleSound, false, kEffectsGroup);
    mEffectsBar = AddBar("sfxVolume", kEffectsRail, player ? player->GetEffectsVolume() : 1.0f);
    if (mPopupSound)
        mPopupSound->Play(false);
}

TCustomOptions::~TCustomOptions()
{
    // This must run in the destructor's body: the bars are children held by the base class, whose
    // destructor runs afterwards, and their fractions are still needed.
    StoreSettings();
    if (mToggleSound)
        mToggleSound->Stop();
}

void TCustomOptions::AddLabel(const char* label, int x, int y, int width, int flags, const TColor& colour)
{
    auto* text = new TText(false);
    // The inner call looks up the label's text, and the outer one hands that text to
    // "outline_golden" as its argument.
    text->Setup(Text("outline_golden", Text(label)), width, kLabelHeight, flags, kFont, kLabelSize, &colour);
    Attach(this, text, TPoint{x, y});
}

void TCustomOptions::AddDoneButton()
{
    auto* done = static_cast<TShadowedButton*>(TShadowedButton::Create());
    done->Build("buttons/stddone", "buttons/stddone_shadow", 1, TString(), TShadowedButton::kDefaultWidthFraction,
                TShadowedButton::kDefaultHeightFraction, TShadowedButton::kDefaultLabelFlags);
    // This option is what ties the button to closing; OnMessage has no case for it.
    done->SetOptions(TButton::kOptionClose);
    done->SetSound(TButton::kClickSound, kClickSound);
    Attach(this, done, kDoneAt);
}

// The box shows its tick while checked (layers 1 and 3), and while pressed
// the state it is about to take.
void TCustomOptions::AddFullScreenBox()
{
    auto* box = new TButton();
    box->SetType(TButton::kToggleButton);
    box->SetName("toggleFS");
    // Each layer gets a picture of its own, deleted here when the box refuses it.
    for (uint32_t layer : {1u, 3u}) {
        box->SelectLayer(layer);
        auto* tick = new TImage(true);
        tick->SetTexture(TTexture::Get(kCheck, 0), 1.0f);
        if (!box->AddChild(tick, true))
            delete tick;
    }
    // The loop leaves layer 3 selected, so the selection goes back to 0 before the box is fitted.
    box->SelectLayer(0);
    box->FitToChildren();
    TPlatform* platform = TPlatform::GetInstance();
    // Attach has to be asked first: it deletes a refused box, which must then not be touched. The
    // box starts with the display's actual mode.
    if (Attach(this, box, kBoxAt) && platform)
        box->SetChecked(platform->IsFullScreen());
}

TAdjustBar* TCustomOptions::AddBar(const char* name, TPoint railCorner, float fraction)
{
    // The rail's picture gives the range; the bar's own picture shows it.
    const std::shared_ptr<TTexture> rail = TTexture::Get(kRail, 0);
    // Without the rail's picture the range shrinks to the single point railCorner.
    const int width = rail ? int(rail->GetWidth()) : 0;
    const int height = rail ? int(rail->GetHeight()) : 0;
    auto* bar = new TAdjustBar();
    bar->SetName(name);
    // Attach is not used here because SetRange gives the bar its place.
    if (!AddChild(bar, true)) {
        delete bar;
        return nullptr;
    }
    // The range runs from the given corner to the opposite one: a rail picture of 300 by 20 at
    // {83, 132} would give 83, 132 to 383, 152.
    bar->SetRange(railCorner.x, railCorner.y, railCorner.x + width, railCorner.y + height, kKnob,
                  TAdjustBar::kHorizontal, fraction);
    return bar;
}

// Returns true for the messages handled here and false for the rest, including a slider message
// whose bar could not be added.
bool TCustomOptions::OnMessage(TMessage* message)
{
    if (message->mType == kButtonPress && message->mName == "toggleFS") {
        if (mToggleSound)
            mToggleSound->Play(false);
        // The new mode is the opposite of the platform's present one; the box's own state is not
        // read.
        if (TPlatform* platform = TPlatform::GetInstance())
            platform->SetFullScreen(!platform->IsFullScreen());
        return true;
    }
    if (message->mType != kSliderValChanged)
        return false;
    if (message->mName == "bgVolume" && mMusicBar) {
        if (mSoundManager)
            mSoundManager->SetGroupVolume(kMusicGroup, mMusicBar->GetFraction());
        return true;
    }
    if (message->mName == "sfxVolume" && mEffectsBar) {
        if (mSoundManager)
            mSoundManager->SetGroupVolume(kEffectsGroup, mEffectsBar->GetFraction());
        // The release: the player hears the level chosen.
        if (!mEffectsBar->IsDragging() && mTestSound)
            mTestSound->Play(false);
        return true;
    }
    return false;
}

// The groups' own levels are stored, not the sound manager's products with
// the master volume: closing the options while the game is muted would
// otherwise store silence and lose the player's volumes.
void TCustomOptions::StoreSettings()
{
    // The preferences are asked for only when the settings exist. Without them the function ends
    // early, and the player state is not updated either.
    TPrefs* prefs = GetSettings() ? GetSettingsPrefs() : nullptr;
    if (!prefs)
        return;
    TPlayerState* player = GetPlayerState();
    // The bar's level comes first, then the player state's, then 1.0 when there is neither.
    const float music = mMusicBar ? mMusicBar->GetFraction() : player ? player->GetMusicVolume() : 1.0f;
    const float effects = mEffectsBar ? mEffectsBar->GetFraction() : player ? player->GetEffectsVolume() : 1.0f;
    // Key, size and slot must match what ReadStoredVolume reads: it takes only a value of exactly
    // sizeof(float) bytes from 0 to 1, and otherwise writes its fall-back over it.
    prefs->SetData("bgVol", &music, sizeof(music), TPrefs::kGlobalUser, true);
    prefs->SetData("sfxVol", &effects, sizeof(effects), TPrefs::kGlobalUser, true);
    if (player) {
        // The player state takes the same levels, because the constructor sets the bars from it
        // when the screen is opened again.
        player->SetMusicVolume(music);
        player->SetEffectsVolume(effects);
    }
    TPlatform* platform = TPlatform::GetInstance();
    // The mode is read from the platform at this moment, not from the box; without a platform 0 is
    // stored.
    prefs->SetInt("fullscreen", platform && platform->IsFullScreen() ? 1 : 0, TPrefs::kGlobalUser, true);
}
