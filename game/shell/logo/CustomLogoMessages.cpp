// What the logo editor does with the presses of its buttons: the choices,
// the strips' scrolling and sliding, the lettering's style and size, and
// Accept and Cancel.
#include "shell/logo/TCustomLogo.h"

#include "core/base/TMessage.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TWindowManager.h"
#include "platform/sound/TSound.h"
#include "shell/widgets/TDraggableWindow.h"
#include "state/CustomLogo.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

const char kDialog[] = "customlogo";
// These must equal the names BuildPictureChooser gives the ninth buttons, stem plus digit:
// "backgrounds_0" and '9' make "backgrounds_09".
const char kNoBackground[] = "backgrounds_09";
const char kNoOrnament[] = "orna_09";
const char kColourSuffix[] = "_colorsettings";
// The strips are laid out with kThumbnailStep and kStyleStep in TCustomLogo.cpp. The values must
// agree, or a slide would stop between two places.
constexpr int kChoiceStep = 100;
constexpr int kStyleStep = 50;

// The name with its first occurrence of the part taken out.
TString Without(const TString& name, const char* part)
{
    std::string text = name.CStr();
    const size_t at = text.find(part);
    // Erasing at npos would throw, so a name without the part comes back unchanged.
    if (at != std::string::npos)
        text.erase(at, std::strlen(part));
    return text.c_str();
}

}  // namespace

// Each handler answers true when it has taken the press, and the first to do so ends the search.
bool TCustomLogo::OnMessage(TMessage* message)
{
    if (message->mType != kButtonPress) {
        if (message->mName != TRelTextEdit::kEnterMessage)
            return false;
        // Return in the name field becomes a press of Done, so both ways of accepting run the same
        // code.
        SendMessage(new TMessage(kButtonPress, "customize_done"));
        return true;
    }
    const TString& name = message->mName;
    if (OnChoice(name) || OnScroll(name) || OnStyle(name))
        return true;
    if (name == "fontsize++" || name == "fontsize--")
        return OnSize(name);
    if (name == "customize_cancel") {
        Cancel();
        return CloseDialog();
    }
    if (name == "customize_done") {
        Accept();
        // The record is already written by now, whatever CloseDialog answers.
        return CloseDialog();
    }
    return false;
}

void TCustomLogo::Play(const std::shared_ptr<TSound>& sound)
{
    if (sound)
        sound->Play(false);
}

void TCustomLogo::SetShown(const TString& name, bool shown)
{
    // An empty name means that nothing is chosen yet, so there is nothing to show or hide.
    TWindow* window = mPreview && !name.IsEmpty() ? mPreview->FindChild(name, -1) : nullptr;
    if (window)
        window->SetFlags(shown ? window->GetFlags() | kWindowVisible : window->GetFlags() & ~kWindowVisible);
}

// The ninth choices hide the picture (their sound plays even while the
// saved logo is replayed); the others show theirs.
bool TCustomLogo::OnChoice(const TString& name)
{
    // This test has to come before the lookup below: the preview holds a hidden picture for the
    // ninth choice too, and the lookup would find and show it.
    if (name == kNoBackground) {
        Play(mSelectingSound);
        SetShown(mBackgroundName, false);
        mBackgroundName = TString();
        return true;
    }
    if (name == kNoOrnament) {
        Play(mSelectingSound);
        SetShown(mOrnamentName, false);
        mOrnamentName = TString();
        mTextColors = TString(kNoOrnament) + kColourSuffix;
        RebuildTitle();
        return true;
    }
    // A saved logo without a background replays an empty name, which ends here.
    if (!mPreview || name.IsEmpty())
        return false;
    // The button "backgrounds_03" belongs to the preview picture "bgbackgrounds_03".
    const TString background = TString("bg") + name;
    if (mPreview->FindChild(background, -1)) {
        if (!mRestoring)
            Play(mSelectingSound);
        // The old picture is hidden before the new one is shown, so pressing the current choice
        // again leaves it visible.
        SetShown(mBackgroundName, false);
        SetShown(background, true);
        mBackgroundName = background;
        return true;
    }
    const TString ornament = TString("ornament") + name;
    if (TWindow* picture = mPreview->FindChild(ornament, -1)) {
        if (!mRestoring)
            Play(mSelectingSound);
        SetShown(mOrnamentName, false);
        SetShown(ornament, true);
        picture->SetZOrder(1);
        mOrnamentName = ornament;
        // The colour key comes from the button's name, not the picture's: "orna_03" gives
        // "orna_03_colorsettings". It must be set before RebuildTitle, which reads it.
        mTextColors = name + kColourSuffix;
        RebuildTitle();
        return true;
    }
    return false;
}

// A press at the strip's end is taken silently.
bool TCustomLogo::OnScroll(const TString& name)
{
    const struct {
        const char* name;
        int32_t* scroll;
        bool* sliding;
        int step;
    } strips[] = {
        {"scroll_ornaments_left", &mOrnamentScroll, &mOrnamentsSliding, -1},
        {"scroll_ornaments_right", &mOrnamentScroll, &mOrnamentsSliding, 1},
        {"scroll_backgrounds_left", &mBackgroundScroll, &mBackgroundsSliding, -1},
        {"scroll_backgrounds_right", &mBackgroundScroll, &mBackgroundsSliding, 1},
    };
    for (const auto& strip : strips) {
        if (name != strip.name)
            continue;
        // At the last position, 3, the strip stands at -300 and the 592-pixel viewport covers 300
        // to 892, which brings in the ninth place at 800.
        const int32_t next = *strip.scroll + strip.step;
        if (next >= 0 && next <= kMaxScroll) {
            Play(mChangingSound);
            *strip.scroll = next;
            *strip.sliding = true;
            StartSlide();
        }
        return true;
    }
    return false;
}

bool TCustomLogo::OnStyle(const TString& name)
{
    const int step = name == "styles_up" ? -1 : name == "styles_down" ? 1 : 0;
    if (step == 0)
        return false;
    const int next = mStyleIndex + step;
    // With an empty font list no index passes, so mFonts is never read out of range.
    if (next >= 0 && next < int(mFonts.size())) {
        Play(mChangingStyleSound);
        mStyleIndex = next;
        mStylesSliding = true;
        StartSlide();
        mTextStyle = mFonts[size_t(mStyleIndex)];
        RebuildTitle();
    }
    return true;
}

// At a limit the press is left to the dialog's script.
bool TCustomLogo::OnSize(const TString& name)
{
    if (name == "fontsize++") {
        // The limit is tested before the step, so an odd size can go from 39 to 41 and an even one
        // from 16 down to 14.
        if (mTextSize >= kLargestSize)
            return false;
        // After a shrink the name is already as wide as it may be, and the larger size will
        // probably be taken back, so no sound announces it.
        if (!mTitleShrunk)
            Play(mFontUpSound);
        mTextSize += kSizeStep;
    } else {
        if (mTextSize <= kSmallestSize)
            return false;
        Play(mFontDownSound);
        mTextSize -= kSizeStep;
    }
    // MakeTitleText may lower mTextSize again if the name has become too wide.
    RebuildTitle();
    return true;
}

void TCustomLogo::StartSlide()
{
    // One timer serves all three strips; the sliding flags tell OnTimer which of them to move.
    SetTimer(kSlideTick, true, true, false);
}

// A step covers a share of the way, at least a pixel, so that every strip
// arrives exactly at its target.
bool TCustomLogo::SlideStrip(const char* name, int target, bool across, float share)
{
    TWindow* strip = FindChild(name, -1);
    if (!strip)
        return false;
    const int at = across ? strip->GetRect().left : strip->GetRect().top;
    if (at == target)
        return false;
    // Truncation rounds toward zero. With 100 pixels to go and a share of 0.4 the steps are 40,
    // 24, 14, 8 and so on; at 2 pixels the share gives 0, and the one-pixel step finishes the way.
    int step = int(std::trunc(share * float(target - at)));
    if (step == 0)
        step = target > at ? 1 : -1;
    if (across)
        strip->MoveTo(at + step, 0);
    else
        strip->MoveTo(strip->GetRect().left, at + step);
    return true;
}

bool TCustomLogo::OnTimer()
{
    bool moved = false;
    if (mOrnamentsSliding) {
        // The target is worked out anew on each tick, so a press during a slide simply redirects
        // it. It is negative because the strip moves left to show later choices: scroll 2 means
        // -200. The flag drops on the tick that finds the strip at its target.
        mOrnamentsSliding = SlideStrip("ornaments_window", -kChoiceStep * mOrnamentScroll, true, 0.4f);
        moved |= mOrnamentsSliding;
    }
    if (mBackgroundsSliding) {
        mBackgroundsSliding = SlideStrip("backgrounds_window", -kChoiceStep * mBackgroundScroll, true, 0.4f);
        moved |= mBackgroundsSliding;
    }
    if (mStylesSliding) {
        mStylesSliding = SlideStrip("styles_window", -kStyleStep * mStyleIndex, false, 0.5f);
        moved |= mStylesSliding;
    }
    return moved;
}

void TCustomLogo::TradeOpenFlag()
{
    TPlayerState* player = GetPlayerState();
    // The trade happens only while the player holds the opening item, so a second call changes
    // nothing.
    if (player && player->HasItem("open_custom_logo")) {
        player->RemoveItem("open_custom_logo");
        player->GiveItem("close_custom_logo");
    }
}

void TCustomLogo::Cancel()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    player->GetLogo().mLogoCreated = 1;
    TradeOpenFlag();
}

void TCustomLogo::Accept()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    // After construction only RebuildTitle refreshes mPosX and mPosY, so a title moved since the
    // last rebuild would otherwise be stored at its old place.
    if (mPreview && mPreview->FindChild("title", -1) && mTitle) {
        mPosY = mTitle->GetRect().top;
        mPosX = mTitle->GetRect().left;
    }
    LogoInfo& logo = player->GetLogo();
    logo.mPosX = mPosX;
    logo.mPosY = mPosY;
    logo.mCompanyName = mCompanyName;
    logo.mTextSize = mTextSize;
    logo.mTextStyle = mTextStyle;
    logo.mTextScroll = mStyleIndex;
    logo.mTextColors = mTextColors;
    // The record keeps button names, not picture names: "ornamentorna_03" is stored as "orna_03",
    // which RestoreChoices can send as a press. No choice is stored as an empty name.
    logo.mOrnament = mOrnamentName.IsEmpty() ? TString() : Without(mOrnamentName, "ornament");
    logo.mBackground = mBackgroundName.IsEmpty() ? TString() : Without(mBackgroundName, "bg");
    // The texture is drawn from the record, so the fields above must be filled in first.
    RenderCustomLogo(logo, player->GetLogoTextureHandle());
    if (!player->GetProfileName().IsEmpty())
        GetProfileManager()->SaveLogo(player->GetProfileName());
    TradeOpenFlag();
    logo.mLogoCreated = 1;
}

// Only the editor's own dialog is closed; under another modal the press
// goes on to the script.
bool TCustomLogo::CloseDialog()
{
    TWindowManager* manager = TWindowManager::GetInstance();
    TModalWindow* top = manager ? manager->GetTopModal() : nullptr;
    if (!top || top->GetName() != kDialog)
        return false;
    manager->DoPopModal(kDialog);
    return true;
}
