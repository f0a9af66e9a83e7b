// The players' screen.
#include "shell/TProfileManagerWnd.h"

#include "core/base/TMessage.h"
#include "core/scripthost/LuaBinding.h"
#include "core/windows/TButton.h"
#include "core/windows/TModalWindow.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/app/TPlatform.h"
#include "platform/app/TStringTable.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "shell/widgets/TShadowedButton.h"
#include "state/CustomLogo.h"
#include "state/TPlayerState.h"

#include <cmath>

namespace {

// Runs the screen on which the player picks, makes, renames and deletes profiles, and keeps the
// selection in step with the player state and the title screen. The constructor builds a clipped
// list of toggle buttons and a panel beside it. Button presses arrive in OnMessage and dialog
// answers through bound script functions; both lead to ShowProfile, which reads the career
// summary, redraws the panel and refreshes the menu, or to ClearPanel once the last profile is
// gone. The store's names are cached in mNames, which has to be read again after the store
// changes.
constexpr int kEffectsGroup = 0;
constexpr const char* kPopupSound = "audio/sfx/gui/popup_sound.ogg";
constexpr const char* kClickSound = "assets/audio/sfx/buttons/default_click.ogg";
constexpr const char* kFont = "fonts/cbox.mvec";
constexpr const char* kScrollTimer = "scroll_names";
// Named after its script, so that the script can close it by name.
constexpr const char* kDeleteQuestion = "scripts/deleteprofileverify.lua";
constexpr const char* kNameDialog = "scripts/neweditname.lua";

// The list: a viewport that clips the entries, which move inside it.
constexpr TPoint kViewportAt{29, 70};
constexpr int kViewportWidth = 175;
// The viewport keeps this height only until the first RefreshList cuts it down to kViewportHeight.
constexpr int kViewportBuiltHeight = 300;
constexpr int kViewportHeight = 190;
constexpr int kEntryWidth = 175;
constexpr int kEntryHeight = 30;
constexpr int kEntrySize = 20;

// The selected profile's panel, beside the list: its name over the whole
// width, the logo at the left, the four lines of its career right of it and
// the edit and delete buttons under the logo.
constexpr TPoint kPanelAt{224, 30};
constexpr int kPanelWidth = 630;
constexpr int kPanelHeight = 360;
constexpr int kTitleTop = 5;
constexpr int kTitleHeight = 45;
constexpr int kTitleSize = 35;
constexpr TPoint kLogoAt{20, 60};
constexpr int kLineLeft = 300;
constexpr int kFirstLineTop = 80;
// The four career lines start at 80, 120, 160 and 200 inside the panel, which keeps them above the
// OK button at 300.
constexpr int kLineGap = 40;
constexpr int kLineWidth = 320;
constexpr int kLineHeight = 26;
constexpr int kLineSize = 26;
constexpr TPoint kEditAt{20, 280};
constexpr TPoint kDeleteAt{160, 280};
constexpr TPoint kOkAt{490, 300};
// Under the list.
constexpr TPoint kNewAt{35, 300};
constexpr int kScrollGap = 5;

constexpr int kButtonDisplacement = 2;
constexpr const char* kShadow = "buttons/stddone_shadow";

// Each list entry has one label per layer of its toggle button, in the
// order they are added: checked or pressed, checked rolled over, rolled
// over, and the plain one of layer 0.
constexpr uint32_t kLabelLayers[] = {1, 3, 2, 0};
// Colours the label of layer 0, which shows the bare name; the other three layers are black and
// take their text through Golden.
const TColor kPlainColour(0.5372549f, 0.39607844f, 0.18431373f, 1.0f);
const TColor kBlack(0.0f, 0.0f, 0.0f, 1.0f);

// Without a platform or string table the label itself is returned, so a caller still gets
// something to show.
TString Text(const TString& label, const TString& arg1 = TString(), const TString& arg2 = TString())
{
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    return strings ? strings->GetString(label, arg1, arg2) : label;
}

TString Golden(const TString& text)
{
    return Text("outline_golden", text);
}

// " 7": the number with one blank before it, as the texts expect.
TString Figure(int32_t value)
{
    return TString::Format(" %d", value);
}

// Adds the child with attachment; a refused child is deleted and null returned.
template <class T>
T* Attach(TWindow* parent, T* child, TPoint at)
{
    // The child belongs to the parent only once AddChild accepts it. Until then it is deleted
    // here, so callers must use the returned pointer, or test it, before touching the child again.
    if (!parent || !parent->AddChild(child, true)) {
        delete child;
        return nullptr;
    }
    child->MoveTo(at.x, at.y);
    return child;
}

TShadowedButton* ShadowedButton(const char* name, const char* face, const char* shadow, const TString& label,
                                bool clicks)
{
    auto* button = static_cast<TShadowedButton*>(TShadowedButton::Create());
    button->Build(face, shadow, kButtonDisplacement, label, TShadowedButton::kDefaultWidthFraction,
                  TShadowedButton::kDefaultHeightFraction, TShadowedButton::kDefaultLabelFlags);
    // The OK button passes false because OnMessage plays its click; the others leave the sound to
    // the button itself.
    if (clicks)
        button->SetSound(TButton::kClickSound, kClickSound);
    button->SetName(name);
    return button;
}

// A button that shows one picture in every state.
TButton* PictureButton(const char* name, const char* picture)
{
    auto* button = new TButton();
    auto* image = new TImage(true);
    image->SetTexture(TTexture::Get(picture, 0), 1.0f);
    // The image goes in with all layers selected, which is what makes it appear in every state;
    // layer 0 is selected again afterwards.
    button->SelectLayer(kAllLayers);
    if (!button->AddChild(image, true))
        delete image;
    button->SelectLayer(0);
    // The texture is set before this, so the button takes the picture's size, which BuildButtons
    // needs to centre it.
    button->FitToChildren();
    button->SetName(name);
    return button;
}

void SetShown(TWindow* window, bool shown)
{
    // Only the visible bit changes. A null window is accepted, so the result of FindChild can be
    // passed straight in.
    if (window)
        window->SetFlags(shown ? window->GetFlags() | kWindowVisible : window->GetFlags() & ~kWindowVisible);
}

}  // namespace

TWindow* TProfileManagerWnd::Create()
{
    return new TProfileManagerWnd();
}

TProfileManagerWnd::TProfileManagerWnd() : TImage(true)
{
    mPopupSound = TSound::Get(kPopupSound, true, kEffectsGroup);
    mList = new TWindow();
    auto* viewport = new TWindow();
    viewport->Resize(kViewportWidth, kViewportBuiltHeight);
    mViewport = Attach(this, viewport, kViewportAt);
    // The list takes entries only once it hangs in the viewport. If either attachment is refused,
    // mList becomes null, and the methods that use the list test for that.
    if (mViewport && mViewport->AddChild(mList, true)) {
        RefreshList();
    } else {
        delete mList;
        mList = nullptr;
    }
    auto* panel = new TWindow();
    panel->Resize(kPanelWidth, kPanelHeight);
    mInfoPanel = Attach(this, panel, kPanelAt);
    TPlayerState* player = GetPlayerState();
    // Needs both an entry and a player state; otherwise the panel stays without texts until a
    // profile is shown.
    if (mInfoPanel && mEntryCount > 0 && player) {
        TString selected = player->GetProfileName();
        bool listed = false;
        for (const TString& name : mNames)
            listed = listed || name == selected;
        // An active name the store no longer lists falls back to the first one: with "Ann" and
        // "Bob" listed and "Carl" active, "Ann" is selected.
        if (selected.IsEmpty() || !listed) {
            selected = mNames.front();
            player->SetProfileName(selected);
        }
        ShowProfile(selected);
    }
    BuildButtons();
    // Repeated here because the call inside RefreshList came before the panel and its buttons
    // existed and so returned early.
    UpdateButtons(mNames.empty());
    if (lua_State* L = MainScriptState())
        LuaBindMember(L, "deleteProfile", this, &TProfileManagerWnd::DeleteSelectedProfile);
    if (mPopupSound)
        mPopupSound->Play(false);
}

TProfileManagerWnd::~TProfileManagerWnd()
{
    // The bound functions hold this object's pointer, so a script calling them after the window is
    // gone would reach a dead object.
    if (lua_State* L = MainScriptState())
        LuaUnbindObject(L, this);
}

void TProfileManagerWnd::BuildButtons()
{
    Attach(mInfoPanel, ShadowedButton("profile_ok", "buttons/stddone", kShadow, TString(), false), kOkAt);
    Attach(mInfoPanel, ShadowedButton("profile_delete", "buttons/delete", kShadow, Text("profile_delete"), true),
           kDeleteAt);
    Attach(mInfoPanel, ShadowedButton("profile_edit", "buttons/stdok", kShadow, Text("edit_profile"), true), kEditAt);
    Attach(this, ShadowedButton("profile_new", "buttons/change_blend", "buttons/change_blend_shadow", Text("new"), true),
           kNewAt);
    TButton* up = PictureButton("scroll_names_up", "buttons/scrollup");
    // The middle of the viewport is 29 + 175 / 2 = 116 in whole pixels; half of each scroll
    // button's width is taken off to find its left edge.
    const int centre = kViewportAt.x + kViewportWidth / 2;
    // The position is worked out before Attach runs, while the button surely exists. The z-order
    // is set only on success, since a refused button has been deleted.
    if (Attach(this, up, TPoint{centre - up->GetWidth() / 2, kViewportAt.y - up->GetHeight() - kScrollGap}))
        up->SetZOrder(1);
    TButton* down = PictureButton("scroll_names_down", "buttons/scrolldown");
    // Measured from the reduced viewport height: 70 + 190 + 5 puts the button's top at 265.
    Attach(this, down, TPoint{centre - down->GetWidth() / 2, kViewportAt.y + kViewportHeight + kScrollGap});
}

// The list ------------------------------------------------------------------------

void TProfileManagerWnd::RefreshList()
{
    if (!mList)
        return;
    // Resetting both the position and the index matters: a glide still running reads mScrollIndex
    // at its next tick and would otherwise pull the new list back down.
    mList->MoveTo(mList->GetRect().left, 0);
    mScrollIndex = 0;
    if (!mList->GetChildren().empty())
        mList->DeleteChildren();
    mNames.clear();
    GetProfileManager()->GetProfileNames(mNames);
    mEntryCount = 0;
    // The rebuilt entries are all unchecked, so callers follow up with ShowProfile to mark the
    // selected one.
    for (size_t i = 0; i < mNames.size(); ++i)
        AddEntry(int(i), mNames[i]);
    mList->FitToChildren();
    if (mViewport)
        mViewport->Resize(kViewportWidth, kViewportHeight);
    UpdateButtons(mNames.empty());
}

void TProfileManagerWnd::AddEntry(int index, const TString& name)
{
    // Rows start at 10 and lie 40 apart, so index 3 sits at 10 + 3 * 40 = 130.
    auto* entry = Attach(mList, new TButton(), TPoint{0, kFirstRowTop + kRowHeight * index});
    if (!entry)
        return;
    entry->SetType(TButton::kToggleButton);
    for (uint32_t layer : kLabelLayers) {
        entry->SelectLayer(layer);
        auto* label = new TText(false);
        // The four labels share this name, built from the profile's, and SetProfileEdit finds them
        // by it.
        label->SetName(name + "_text");
        label->Setup(layer == 0 ? name : Golden(name), kEntryWidth, kEntryHeight, 1, kFont, kEntrySize,
                     layer == 0 ? &kPlainColour : &kBlack);
        if (Attach(entry, label, TPoint{0, 0}))
            entry->FitToChildren();
    }
    entry->SetName(name);
    ++mEntryCount;
}

TButton* TProfileManagerWnd::Entry(const TString& name) const
{
    // Gives null when there is no list, no such child, or a child that is not a button; callers
    // test for it.
    return mList ? WindowCast<TButton>(mList->FindChild(name, -1)) : nullptr;
}

void TProfileManagerWnd::UpdateButtons(bool listEmpty)
{
    TWindow* remove = mInfoPanel ? mInfoPanel->FindChild("profile_delete", -1) : nullptr;
    // The delete button stands for the whole set: until BuildButtons has added it, there is
    // nothing to show or hide.
    if (!remove)
        return;
    SetShown(remove, !listEmpty);
    SetShown(mInfoPanel->FindChild("profile_edit", -1), !listEmpty);
    // Five profiles fit without scrolling and hide both buttons; a sixth shows them and allows one
    // step.
    const bool scrolls = mNames.size() > size_t(kVisibleRows);
    for (const char* name : {"scroll_names_up", "scroll_names_down"})
        for (TWindow* child : GetChildren())
            if (child->GetName() == name)
                SetShown(child, scrolls);
}

// The selection -------------------------------------------------------------------

void TProfileManagerWnd::ShowProfile(const TString& name)
{
    TPlayerState* player = GetPlayerState();
    mSelectedName = name;
    if (player)
        player->SetProfileName(name);
    GetProfileManager()->ReadCareerSummary(name, mSummary);
    // The player state receives the logo before the menu is refreshed, as the title screen takes
    // its name and picture from there.
    if (player)
        player->GetLogo() = mSummary.mLogo;
    if (TButton* entry = Entry(name))
        entry->SetChecked(true);
    ShowStatistics();
    ShowPanelText(mTitleText, Golden(name), 0, kTitleTop, kPanelWidth, kTitleHeight, 1, kTitleSize);
    ShowLogo();
    if (player)
        player->SetProfileName(name);
    // Comes last, when the name and the logo texture are both up to date.
    RefreshMenu(this);
}

void TProfileManagerWnd::ShowStatistics()
{
    const int x = kLineLeft;
    // The figures go into the table's text first and the outline is put round the finished line,
    // so each line passes through Text twice.
    ShowPanelText(mPiecesText, Golden(Text("vino_ultimae_pieces", Figure(mSummary.mLegendaryPieces))), x,
                  kFirstLineTop, kLineWidth, kLineHeight, 0, kLineSize);
    ShowPanelText(mElapsedText, Golden(Text("elapsed_time", Figure(mSummary.mDays), Figure(mSummary.mWeeks))), x,
                  kFirstLineTop + kLineGap, kLineWidth, kLineHeight, 0, kLineSize);
    ShowPanelText(mMoneyText, Golden(Text("money_count", Figure(mSummary.mMoney))), x, kFirstLineTop + 2 * kLineGap,
                  kLineWidth, kLineHeight, 0, kLineSize);
    ShowPanelText(mBlendsText, Golden(Text("blends_owned", Figure(mSummary.mBlends))), x,
                  kFirstLineTop + 3 * kLineGap, kLineWidth, kLineHeight, 0, kLineSize);
}

void TProfileManagerWnd::ShowPanelText(TText*& text, const TString& shown, int x, int y, int width, int height,
                                       int flags, int size)
{
    // Position, size and flags count only when the text is made; later calls replace the words
    // alone. If attaching fails, the pointer stays null and the next showing tries again.
    if (text) {
        text->SetText(shown);
        return;
    }
    if (!mInfoPanel)
        return;
    auto* made = new TText(false);
    made->SetName("status");
    made->Setup(shown, width, height, flags, kFont, size, &kBlack);
    text = Attach(mInfoPanel, made, TPoint{x, y});
}

void TProfileManagerWnd::ShowLogo()
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    if (!mLogoImage && mInfoPanel) {
        auto* image = new TImage(true);
        image->SetName("status");
        mLogoImage = Attach(mInfoPanel, image, kLogoAt);
    }
    // Drawn even when the panel has no image, because the title screen shows the same texture.
    RenderCustomLogo(mSummary.mLogo, player->GetLogoTextureHandle());
    if (mLogoImage)
        mLogoImage->SetTexture(GetLogoTexture(*player), 1.0f);
}

void TProfileManagerWnd::RefreshMenu(TWindow* current)
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptString(current, "refreshInfo()");
}

// Buttons -------------------------------------------------------------------------

bool TProfileManagerWnd::OnMessage(TMessage* message)
{
    if (message->mType != kButtonPress)
        return false;
    const TString name = message->mName;
    // Only the entries' own presses pick profiles: a player may be called
    // like one of the buttons below.
    if (mList && message->mTarget == mList)
        return HandleListPress(name);
    if (name == "profile_ok") {
        if (std::shared_ptr<TSound> click = TSound::Get(kClickSound, true, kEffectsGroup))
            click->Play(false);
        if (TPlayerState* player = GetPlayerState())
            player->SetProfileName(mSelectedName);
        RefreshMenu(this);
        TWindowManager* manager = TWindowManager::GetInstance();
        // Popping the modal is the last step; the name is stored and the menu refreshed before it,
        // and no member is used after it.
        if (TModalWindow* modal = GetModal(); modal && manager)
            manager->DoPopModal(modal->GetIdString());
        return true;
    }
    if (name == "profile_new") {
        OpenNameDialog("profile_new", TString(), &TProfileManagerWnd::SetProfileNew);
        return true;
    }
    if (name == "profile_edit") {
        OpenNameDialog("profile_edit", TString::Format("%s", mSelectedName.CStr()), &TProfileManagerWnd::SetProfileEdit);
        return true;
    }
    if (name == "profile_delete") {
        if (!mNames.empty())
            if (TWindowManager* manager = TWindowManager::GetInstance())
                manager->RunScriptFile(this, kDeleteQuestion);
        return true;
    }
    // With seven profiles the index runs from 0 to 7 - 5 = 2. The size is cast to int first, so a
    // list shorter than five gives a negative limit and not a huge unsigned one.
    if (name == "scroll_names_up" && mScrollIndex > 0)
        StartScroll(mScrollIndex - 1);
    else if (name == "scroll_names_down" && mScrollIndex < int(mNames.size()) - kVisibleRows)
        StartScroll(mScrollIndex + 1);
    return false;
}

bool TProfileManagerWnd::HandleListPress(const TString& name)
{
    if (name == mSelectedName) {
        // The entry's own click has just unchecked it.
        if (TButton* entry = Entry(name))
            entry->SetChecked(true);
        return true;
    }
    for (const TString& listed : mNames) {
        if (listed != name)
            continue;
        // Toggle buttons do not release each other, so the old entry is unchecked here while
        // mSelectedName still names it; ShowProfile then checks the new one.
        if (TButton* previous = Entry(mSelectedName))
            previous->SetChecked(false);
        ShowProfile(listed);
        return true;
    }
    return false;
}

// The name dialog: a new name from the script's own dialog call, a rename
// from a dialog that holds the selected name as its body.
void TProfileManagerWnd::OpenNameDialog(const char* title, const TString& body,
                                        void (TProfileManagerWnd::*handler)(TString))
{
    TWindowManager* manager = TWindowManager::GetInstance();
    // Both dialogs answer through the one script name "SetProfile", so it is bound anew at each
    // opening to the handler that fits.
    if (lua_State* L = MainScriptState())
        LuaBindMember(L, "SetProfile", this, handler);
    if (!manager)
        return;
    if (body.IsEmpty()) {
        if (TWindowScript* script = manager->GetScript())
            script->DoLuaString(TString::Format("DisplayDialog{\"%s\", title=\"%s\"};", kNameDialog, title));
        return;
    }
    manager->DoDialog(kNameDialog, body, title, kNameDialog);
}

void TProfileManagerWnd::StartScroll(int index)
{
    mTimerName = kScrollTimer;
    mScrollIndex = index;
    SetTimer(kTick, true, true, false);
}

bool TProfileManagerWnd::OnTimer()
{
    if (mTimerName != kScrollTimer || !mList)
        return false;
    // Worked out afresh at each tick, so a further press during a glide simply changes where it is
    // heading.
    const int target = -kRowHeight * mScrollIndex;
    const int top = mList->GetRect().top;
    const int distance = target - top;
    // The step is cut to whole pixels, so a distance of 1 would give int(0.6) = 0 and never
    // arrive; the last pixel is therefore set directly.
    if (std::abs(distance) <= 1) {
        mList->MoveTo(mList->GetRect().left, target);
        return false;
    }
    // Gliding from 0 to -40, the top passes -24, -33, -37, -38 and -39 before it is set to -40.
    mList->MoveTo(mList->GetRect().left, top + int(float(distance) * kGlideShare));
    return true;
}

// The dialogs' answers -------------------------------------------------------------

void TProfileManagerWnd::SetProfileNew(TString name)
{
    mEnteredName = name;
    GetProfileManager()->CreateProfile(name);
    RefreshList();
    // Asks the store and not CreateProfile, so a name that was already there is selected too.
    // Otherwise the former selection is shown again, as the rebuild lost its check mark.
    if (GetProfileManager()->IsProfileName(name)) {
        ShowProfile(name);
        mSelectedName = name;
    } else if (!mSelectedName.IsEmpty()) {
        ShowProfile(mSelectedName);
    }
}

void TProfileManagerWnd::SetProfileEdit(TString name)
{
    mEnteredName = name;
    TProfileManager* profiles = GetProfileManager();
    if (name == mSelectedName || profiles->IsProfileName(name))
        return;
    // The store refuses a name another profile has in any case; only then
    // are the entry's labels changed.
    const TString old = mSelectedName;
    if (!profiles->RenameProfile(old, name))
        return;
    if (TButton* entry = Entry(old)) {
        entry->SetName(name);
        entry->SelectLayer(kAllLayers);
        const TString labelName = old + "_text";
        for (TWindow* child : entry->GetChildren())
            if (auto* label = WindowCast<TText>(child); label && label->GetName() == labelName) {
                label->SetText(Golden(name));
                label->SetName(name + "_text");
            }
        entry->SetState(entry->GetState());
    }
    mSelectedName = name;
    if (TPlayerState* player = GetPlayerState())
        player->SetProfileName(name);
    // Only the names are read again. The entries stay, so the list keeps its scroll position, and
    // later lookups go by name and not by row.
    mNames.clear();
    profiles->GetProfileNames(mNames);
    ShowProfile(name);
}

void TProfileManagerWnd::DeleteSelectedProfile()
{
    GetProfileManager()->DeleteProfile(mSelectedName);
    RefreshList();
    if (!mNames.empty()) {
        // A copy, so the name does not depend on mNames while the profile is being shown.
        const TString first = mNames.front();
        if (TPlayerState* player = GetPlayerState())
            player->SetProfileName(first);
        ShowProfile(first);
    } else {
        ClearPanel();
    }
    mScrollIndex = 0;
}

void TProfileManagerWnd::ClearPanel()
{
    mSelectedName = TString();
    for (TText* text : {mElapsedText, mMoneyText, mTitleText, mPiecesText, mBlendsText})
        if (text)
            text->SetText(TString());
    if (mLogoImage) {
        // An image exists only if ShowLogo attached it to the panel, so mInfoPanel cannot be null
        // here. Clearing the pointer lets ShowLogo make a new image for the next profile.
        mInfoPanel->RemoveChild(mLogoImage);
        if (TWindowManager* manager = TWindowManager::GetInstance())
            manager->DeleteLater(mLogoImage);
        else
            delete mLogoImage;
        mLogoImage = nullptr;
    }
    TProfileManager* profiles = GetProfileManager();
    profiles->ClearPlayerLogo();
    if (TPlayerState* player = GetPlayerState()) {
        // Uses the player state's logo, since mSummary still holds the career shown last.
        RenderCustomLogo(player->GetLogo(), player->GetLogoTextureHandle());
        player->SetProfileName(TString());
    }
    RefreshMenu(this);
}
