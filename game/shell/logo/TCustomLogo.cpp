// The logo editor's construction: its panel, the choosers, the name field
// and the title; the player's saved logo replayed into them.
#include "shell/logo/TCustomLogo.h"

#include "core/base/DebugLog.h"
#include "core/base/TMessage.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "shell/GameStrings.h"
#include "shell/widgets/TDraggableWindow.h"
#include "shell/widgets/TShadowedButton.h"
#include "state/DataFile.h"
#include "state/TPlayerState.h"

#include <algorithm>

namespace {

constexpr int kEffectsGroup = 0;
const char kFontsFile[] = "data/winerylogofonts.xml";
const char kPictures[] = "gui/customlogo/";
const char kClick[] = "assets/audio/sfx/buttons/default_click.ogg";

const TColor kDarkGreen(0.066f, 0.164f, 0.074f, 1.0f);
const TColor kBlack(0.0f, 0.0f, 0.0f, 1.0f);
constexpr int kLeftTop = 0;
constexpr int kCentredAcross = kHAlignCenter;
constexpr int kCentred = kHAlignCenter | kVAlignCenter;

// The preview's place on the panel, where the logo is composed at full size.
constexpr TPoint kPreviewPlace{70, 272};
// A thumbnail is its picture at a quarter of its size, a strip place every 100 pixels.
constexpr float kThumbnailScale = 0.25f;
// Must equal kChoiceStep in CustomLogoMessages.cpp, which turns a scroll position into pixels.
constexpr int kThumbnailStep = 100;
// Just under six places of 100 pixels are in view at once.
constexpr int kViewportWidth = 592;
// The style chooser shows one sample at a time.
constexpr int kStyleStep = 50;
// One pixel less each way than the 100 by 40 sample, and less than the 50-pixel step, so the
// neighbouring samples stay out of view.
constexpr int kStyleViewWidth = 99;
constexpr int kStyleViewHeight = 39;
// The title's box: the logo lays the name out in the same box.
constexpr int kTitleWidth = 240;
constexpr int kTitleHeight = 80;
constexpr int kNameLength = 12;
const char kNameIgnored[] = "<>~\\#^+=|[{]}";

TString Sound(const char* name)
{
    return TString("assets/audio/sfx/custom_logo/") + name + ".ogg";
}

std::shared_ptr<TSound> Streamed(const char* name)
{
    return TSound::Get(Sound(name), false, kEffectsGroup);
}

}  // namespace

TWindow* TCustomLogo::Create()
{
    return new TCustomLogo();
}

TCustomLogo::TCustomLogo()
{
    mChangingStyleSound = Streamed("changing_style");
    mFontUpSound = Streamed("font_up");
    mFontDownSound = Streamed("font_down");
    mSelectingSound = Streamed("selecting_bg");
    mChangingSound = Streamed("changing_bg");
    mPopupSound = TSound::Get("audio/sfx/gui/popup_sound.ogg", true, kEffectsGroup);
    // The fonts must be loaded before the saved style is clamped to their number and before
    // BuildStyleChooser makes a sample of each.
    LoadLogoFonts();

    TPlayerState* player = GetPlayerState();
    // This is a copy, so the player's record stays untouched until Accept or Cancel. Without a
    // player the editor starts from a default logo.
    const LogoInfo saved = player ? player->GetLogo() : LogoInfo();
    mPreview = new TWindow();
    mBackgroundScroll = mOrnamentScroll = 0;
    // A damaged save may name a style outside the list.
    mStyleIndex = std::clamp<int32_t>(saved.mTextScroll, 0, std::max<int32_t>(int32_t(mFonts.size()) - 1, 0));
    // BuildPanel centres the panel by the window's size, so the size has to be set first.
    Resize(1024, 768);
    BuildPanel();
    // If the panel is missing or refuses the preview, the preview is still owned here and must be
    // deleted. The null pointer then tells OnChoice, SetShown and RebuildTitle that there is
    // nothing to work on.
    if (!mPanel || !mPanel->AddChild(mPreview, true)) {
        delete mPreview;
        mPreview = nullptr;
    } else {
        mPreview->MoveTo(kPreviewPlace.x, kPreviewPlace.y);
        BuildBackgroundChooser();
        // The preview is fitted while it holds only the backgrounds, so the ornaments added next
        // have no part in its size. RebuildTitle later uses that size as the title's bounds.
        mPreview->FitToChildren();
        BuildOrnamentChooser();
        BuildStyleChooser();
        // The saved values must be in place before the next two calls: CreateNameEdit fills the
        // field from mCompanyName, and RestoreChoices builds the title from the name, style, size
        // and position.
        mPosY = saved.mPosY;
        mPosX = saved.mPosX;
        mCompanyName = saved.mCompanyName;
        mTextStyle = saved.mTextStyle;
        // A damaged save may hold any size; the editor keeps within its own.
        mTextSize = std::clamp<int32_t>(saved.mTextSize, kLeastTitleSize, kLargestSize + 1);
        CreateNameEdit();
        RestoreChoices();
        if (mNameEdit)
            if (TWindowManager* manager = TWindowManager::GetInstance())
                manager->SetFocus(mNameEdit);
    }
    if (mPopupSound)
        mPopupSound->Play(false);
}

TCustomLogo::~TCustomLogo()
{
    mFonts.clear();
    for (const auto& sound : {mChangingStyleSound, mFontUpSound, mFontDownSound, mSelectingSound, mChangingSound})
        if (sound)
            sound->Stop();
}

TWindow* TCustomLogo::GetPanel() const
{
    return mPanel;
}

void TCustomLogo::LoadLogoFonts()
{
    mFonts.clear();
    TDataFile file(kFontsFile, "data");
    // The order in the file is the style's index, which the saved logo stores as mTextScroll, so
    // reordering the file would change which sample a saved logo points to.
    ForEachDataElement(file.GetTop(), [&](TXmlNode& font) { mFonts.push_back(font.GetText()); });
}

// The saved background and ornament are pressed again, silently but for
// the ninth choices; the editor has no parent yet, so nothing it leaves
// goes anywhere.
void TCustomLogo::RestoreChoices()
{
    TPlayerState* player = GetPlayerState();
    const LogoInfo saved = player ? player->GetLogo() : LogoInfo();
    mRestoring = true;
    for (const TString& name : {saved.mBackground, saved.mOrnament.IsEmpty() ? TString("orna_09") : saved.mOrnament}) {
        // The press is handled before OnMessage returns, so it can live on the stack.
        TMessage press(kButtonPress, name);
        OnMessage(&press);
    }
    mRestoring = false;
}

// Takes over the window in every case: one that cannot be added is deleted, and the null result
// warns the caller not to use its pointer again.
TWindow* TCustomLogo::AddToPanel(TWindow* window, int x, int y)
{
    if (!mPanel || !mPanel->AddChild(window, true)) {
        delete window;
        return nullptr;
    }
    window->MoveTo(x, y);
    return window;
}

void TCustomLogo::AddLabel(const char* label, TPoint place, int width, int height, int flags, const char* font,
                           int size, const TColor& colour)
{
    auto* text = new TText(true);
    // The label's own text is looked up first and then passed as the argument of the
    // "outline_golden" string.
    text->Setup(GameString("outline_golden", GameString(label)), width, height, flags, font, size, &colour);
    AddToPanel(text, place.x, place.y);
}

void TCustomLogo::BuildPanel()
{
    mPanel = new TImage(true);
    mPanel->SetTexture(TTexture::Get(TString(kPictures) + "fundo", 0), 1.0f);
    // A refused panel leaves mPanel null, which AddToPanel and the constructor both check before
    // they add anything.
    if (!AddChild(mPanel, true)) {
        delete mPanel;
        mPanel = nullptr;
        return;
    }
    // Half the space left over goes on each side: a panel 724 wide would stand at (1024 - 724) / 2
    // = 150.
    mPanel->MoveTo((GetWidth() - mPanel->GetWidth()) / 2, (GetHeight() - mPanel->GetHeight()) / 2);
    AddLabel("choose_ornament", {50, 60}, 400, 30, kLeftTop, "fonts/cbox.mvec", 30, kDarkGreen);
    AddLabel("choose_background", {50, 160}, 400, 30, kLeftTop, "fonts/cbox.mvec", 30, kDarkGreen);
    AddLabel("company_name", {344, 290}, 170, 25, kLeftTop, "fonts/cbox.mvec", 25, kDarkGreen);
    AddLabel("customlogo_title", {0, 30}, 717, 25, kCentredAcross, "fonts/cbox.mvec", 20, kDarkGreen);
    // Between the background strip and the preview, which would hide it.
    AddLabel("clickanddrag", {62, 247}, 300, 25, kCentred, "fonts/temporarium.mvec", 18, kBlack);
    auto* boxes = new TImage(true);
    boxes->SetTexture(TTexture::Get(TString(kPictures) + "nome_box", 0), 1.0f);
    AddToPanel(boxes, 0, 0);
    const struct {
        const char* name;
        const char* face;
        TPoint place;
    } answers[] = {{"customize_done", "buttons/stddone", {570, 420}},
                   // Cancel's face is as wide as Done's, whose shadow it shares: it
                   // stands far enough left of Done not to overlap it.
                   {"customize_cancel", "buttons/logo_cancel", {440, 415}}};
    for (const auto& answer : answers) {
        auto* button = new TShadowedButton();
        button->Build(answer.face, "buttons/stddone_shadow", 1, TString(), TShadowedButton::kDefaultWidthFraction,
                      TShadowedButton::kDefaultHeightFraction, TShadowedButton::kDefaultLabelFlags);
        // OnMessage recognises the buttons by these names.
        button->SetName(answer.name);
        button->SetSound(TButton::kClickSound, kClick);
        AddToPanel(button, answer.place.x, answer.place.y);
    }
}

TWindow* TCustomLogo::PictureButton(const TString& name, TWindow* picture)
{
    auto* button = new TButton();
    // The layers are selected before the picture is added, so that the one picture serves them
    // all.
    button->SelectLayer(kAllLayers);
    if (!button->AddChild(picture, true))
        delete picture;
    button->SetName(name);
    button->FitToChildren();
    // The button has no parent yet; the caller must add it to a window or delete it.
    return button;
}

void TCustomLogo::AddArrow(const char* name, const char* picture, TPoint place)
{
    auto* image = new TImage(true);
    image->SetTexture(TTexture::Get(picture, 0), 1.0f);
    AddToPanel(PictureButton(name, image), place.x, place.y);
}

void TCustomLogo::BuildPictureChooser(const char* stem, const char* prefix, const char* stripName,
                                      const char* viewportName, TPoint place, int arrowsTop, const char* arrowsName)
{
    auto* strip = new TWindow();
    auto* viewport = new TWindow();
    for (int n = 1; n <= kChoices; ++n) {
        // The digit is a single character, so the scheme holds for at most nine choices: with n at
        // 3 the stem "orna_0" gives "orna_03", while 10 would give a colon.
        const TString thumbnail = TString::Format("%s%c", stem, char('0' + n));
        // One texture serves both the thumbnail and the full-size picture, which differ only in
        // scale.
        const std::shared_ptr<TTexture> picture = TTexture::Get(TString(kPictures) + thumbnail, 0);
        auto* frame = new TImage(true);
        frame->SetTexture(TTexture::Get(TString(kPictures) + "quadrado_peq", 0), 1.0f);
        auto* small = new TImage(true);
        small->SetTexture(picture, kThumbnailScale);
        // Centres the thumbnail in its frame: 60 pixels in a frame of 90 would start at 45 - 30 =
        // 15.
        if (frame->AddChild(small, true))
            small->MoveTo(frame->GetWidth() / 2 - small->GetWidth() / 2, frame->GetHeight() / 2 - small->GetHeight() / 2);
        else
            delete small;
        // The button's name is what OnChoice receives when it is pressed.
        TWindow* button = PictureButton(thumbnail, frame);
        // Places run from 0 for the first choice to 800 for the ninth.
        if (strip->AddChild(button, true))
            button->MoveTo(kThumbnailStep * (n - 1), 0);
        else
            delete button;
        auto* full = new TImage(true);
        full->SetTexture(picture, 1.0f);
        // Hidden until OnChoice shows it, so that all the pictures can lie in the preview
        // together.
        full->SetFlags(full->GetFlags() & ~kWindowVisible);
        // OnChoice finds the picture by this prefix and Accept takes the prefix off again, so a
        // change here must be made in both.
        full->SetName(TString(prefix) + thumbnail);
        if (!mPreview->AddChild(full, true))
            delete full;
    }
    strip->FitToChildren();
    // OnTimer looks the strip up by this name to slide it.
    strip->SetName(stripName);
    if (!viewport->AddChild(strip, true))
        delete strip;
    viewport->FitToChildren();
    // Fitting supplies the height; the width is then cut down from the whole strip to the part in
    // view.
    viewport->Resize(kViewportWidth, viewport->GetHeight());
    if (viewportName)
        viewport->SetName(viewportName);
    AddToPanel(viewport, place.x, place.y);
    // Makes names such as "scroll_ornaments_left", which must match the table in OnScroll. The
    // joined string lives until the call is over, so passing its characters is sound.
    AddArrow((TString("scroll_") + arrowsName + "_left").CStr(), "buttons/scrollLeft", {36, arrowsTop});
    AddArrow((TString("scroll_") + arrowsName + "_right").CStr(), "buttons/scrollRight", {647, arrowsTop});
}

void TCustomLogo::BuildBackgroundChooser()
{
    BuildPictureChooser("backgrounds_0", "bg", "backgrounds_window", nullptr, {60, 180}, 205, "backgrounds");
}

void TCustomLogo::BuildOrnamentChooser()
{
    BuildPictureChooser("orna_0", "ornament", "ornaments_window", "ornaments_mask", {60, 91}, 113, "ornaments");
}

void TCustomLogo::BuildStyleChooser()
{
    auto* strip = new TWindow();
    for (size_t i = 0; i < mFonts.size(); ++i) {
        auto* sample = new TText(true);
        // Samples are numbered from 1, each set in the font it stands for.
        sample->Setup(GameString("style_number", TString::Format("%d", int(i) + 1)), 100, 40, kCentred,
                      mFonts[i].CStr(), 26, &kBlack);
        if (strip->AddChild(sample, true))
            sample->MoveTo(0, kStyleStep * int(i));
        else
            delete sample;
    }
    auto* viewport = new TWindow();
    if (!viewport->AddChild(strip, true)) {
        delete strip;
        strip = nullptr;
    }
    viewport->MoveTo(568, 325);
    // The strip is fitted, named and placed only if the viewport took it; otherwise it has just
    // been deleted.
    if (strip) {
        strip->FitToChildren();
        strip->SetName("styles_window");
        // Starts at the saved style without a slide: index 3 puts the strip at -150, the same
        // target OnTimer would compute.
        strip->MoveTo(0, -kStyleStep * mStyleIndex);
    }
    viewport->Resize(kStyleViewWidth, kStyleViewHeight);
    AddToPanel(viewport, 568, 325);
    AddArrow("styles_up", "buttons/scrollUp", {606, 312});
    AddArrow("styles_down", "buttons/scrollDown", {606, 357});
    // OnSize compares with these exact names.
    AddArrow("fontsize++", "gui/customlogo/plus", {660, 320});
    AddArrow("fontsize--", "gui/customlogo/minus", {660, 345});
}

void TCustomLogo::CreateNameEdit()
{
    mNameEdit = new TRelTextEdit();
    mNameEdit->SetIgnore(kNameIgnored);
    mNameEdit->SetMaxLength(kNameLength);
    mNameEdit->Setup(mCompanyName, 500, 30, kCentredAcross, "fonts/temporarium.mvec", 20, &kBlack);
    mNameEdit->SetText(mCompanyName);
    // As owner, the editor receives the typed name through SetCompanyName and redraws it in
    // RebuildTitle.
    mNameEdit->SetOwner(this);
    // A refused field has been deleted by AddToPanel, so the pointer is cleared; the constructor
    // tests it before giving the focus.
    if (!AddToPanel(mNameEdit, 206, 330))
        mNameEdit = nullptr;
}

TText* TCustomLogo::MakeTitleText()
{
    auto* text = new TText(true);
    const TColor clear(0.0f, 0.0f, 0.0f, 0.0f);
    // The colour key picks the string and the company name is its argument, so a new ornament
    // recolours the lettering without touching the name.
    const TString shown = GameString(mTextColors, mCompanyName);
    text->Setup(shown, kTitleWidth, kTitleHeight, kCentred, mTextStyle.CStr(), mTextSize, &clear);
    mTitleShrunk = false;
    TRect bounds;
    text->GetTextBounds(bounds);
    // Shrinks two points at a time until the name fits in 190 pixels or another step would go
    // below 8; from 9 it stops, since 7 is too small. The loop changes mTextSize itself, so Accept
    // stores the reduced size, and a shorter name does not bring the old size back.
    while (bounds.Width() > kWidestTitle && mTextSize - kSizeStep >= kLeastTitleSize) {
        mTextSize -= kSizeStep;
        text->Setup(shown, kTitleWidth, kTitleHeight, kCentred, mTextStyle.CStr(), mTextSize, &clear);
        text->GetTextBounds(bounds);
        mTitleShrunk = true;
    }
    return text;
}

void TCustomLogo::RebuildTitle()
{
    if (!mPreview)
        return;
    TWindowManager* manager = TWindowManager::GetInstance();
    // Repeats until no window called "title" is left. Each one must leave the preview inside the
    // loop, or FindChild would return it again without end.
    while (TWindow* old = mPreview->FindChild("title", -1)) {
        // The old title's place is read before it goes, so the new one appears where the player
        // last left it.
        const TWindow* placed = mTitle ? static_cast<TWindow*>(mTitle) : old;
        mPosX = placed->GetRect().left;
        mPosY = placed->GetRect().top;
        old->GetParent()->RemoveChild(old);
        if (old == mTitle)
            mTitle = nullptr;
        // With a manager the old window is only handed over for later deletion; without one it is
        // deleted at once.
        if (manager)
            manager->DeleteLater(old);
        else
            delete old;
    }
    mTitle = new TDraggableWindow();
    // May lower mTextSize and set mTitleShrunk, which OnSize consults at the next press.
    TText* text = MakeTitleText();
    if (!mTitle->AddChild(text, true))
        delete text;
    // The window takes the size of its text, so a longer name or larger lettering also makes a
    // larger window to drag.
    mTitle->FitToChildren();
    if (!mPreview->AddChild(mTitle, true)) {
        delete mTitle;
        mTitle = nullptr;
        return;
    }
    mTitle->MoveTo(mPosX, mPosY);
    mTitle->SetZOrder(1);
    // The next rebuild and Accept both look for the title by this name.
    mTitle->SetName("title");
    // The bounds are the preview's own area, starting from its top left corner.
    mTitle->SetBounds(0, 0, mPreview->GetWidth(), mPreview->GetHeight());
}
