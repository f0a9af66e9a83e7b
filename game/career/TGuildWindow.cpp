// The guild window: the member, the request tab and the description tab.
#include "career/TGuildWindow.h"

#include "state/GameText.h"
#include "career/TCarreer.h"
#include "core/base/DebugLog.h"
#include "core/scripthost/LuaBinding.h"
#include "core/scripthost/TScript.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TLayeredWindow.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowScript.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "shell/widgets/AdoptChild.h"
#include "shell/widgets/TShadowedButton.h"
#include "state/GameMessages.h"
#include "state/TPlayerState.h"
#include "state/saves/TProfileManager.h"

#include <memory>

namespace {

constexpr const char kBackground[] = "gui/memberguild/bg";
constexpr const char kDialogueBox[] = "gui/memberguild/dialogue_box.png";
constexpr const char kNameTab[] = "gui/memberguild/name_tab";
constexpr const char kRequestTab[] = "gui/memberguild/request_tab";
constexpr const char kPortraitFolder[] = "guildmembers/";
constexpr const char kButtonsScript[] = "scripts/gui/guildbuttons.lua";
constexpr const char kClickSound[] = "audio/sfx/buttons/default_click.ogg";
constexpr const char kFace[] = "buttons/guild";
constexpr const char kLaterFace[] = "buttons/maybe_later";
constexpr const char kShadow[] = "buttons/guild_shadow";
constexpr const char kNewBadge[] = "gui/worldmap/new";
constexpr const char kAcceptedBadge[] = "gui/worldmap/accepted";
constexpr const char kTabFont[] = "fonts/cbox.mvec";
constexpr const char kBodyFont[] = "fonts/temporarium.mvec";

constexpr int kEffectsGroup = 0;
constexpr int kPanelWidth = 471;
constexpr int kPanelHeight = 492;
constexpr int kPortraitTop = 30;
constexpr int kPanelLeft = 450;
constexpr int kPanelTop = 10;
constexpr int kBoxBottomMargin = 30;
constexpr int kTextLeft = 30;
// Taken off the page's width for the text: 471 - 62 leaves 409 for a line.
constexpr int kTextMargin = 62;
constexpr int kRequestTextTop = 170;
constexpr int kRequestTextHeight = 180;
constexpr int kDescriptionTop = 90;
constexpr int kBodySize = 18;
constexpr int kButtonTop = 410;
// A single button stands this far to the right of the page's centre.
constexpr int kSingleButtonShift = 10;
constexpr int kDisplacement = 2;
constexpr float kLabelWidth = 0.67f;
constexpr float kLabelHeight = 1.0f;
constexpr int kCentred = kHAlignCenter | kVAlignCenter;
constexpr int kLeftCentred = kHAlignLeft | kVAlignCenter;
constexpr int kBadgeLeft = 420;
constexpr int kBadgeTop = 90;
// The quest-resolved jingle of the career.
constexpr int kQuestResolvedJingle = 2;

const TColor kBlack(0.0f, 0.0f, 0.0f, 1.0f);
const TColor kRequestGreen(0.207f, 0.447f, 0.317f, 1.0f);

// The child added to the parent and moved there; null (and deleted) when
// the parent refuses it or is missing.
template <class T>
T* Adopt(TWindow* parent, T* child, int x, int y)
{
    T* adopted = AdoptChild(parent, child);
    if (!adopted)
        DebugLog("TGuildWindow: a window was refused and is left out");
    else
        adopted->MoveTo(x, y);
    return adopted;
}

TImage* NewImage(const TString& texture)
{
    auto* image = new TImage(true);
    image->SetTexture(TTexture::Get(texture, 0), 1.0f);
    return image;
}

TText* NewText(const TString& text, int width, int height, int align, const char* font, int size,
               const TColor& colour)
{
    auto* label = new TText(true);
    label->Setup(text, width, height, align, font, size, &colour);
    return label;
}

// Calls the quest's function, when its table in the career's quest script
// has it, for what it leaves in the quest texts; its result is dropped.
// Without a quest script (free mode) or a table of the quest's name every
// function counts as missing.
bool CallForTexts(const TString& quest, const char* function)
{
    TCarreer* career = TCarreer::GetInstance();
    if (!career || !career->CallQuestFunction(quest, function))
        return false;
    // The quest's answer is still on the script's stack and would pile up there with each call. A
    // successful call proves that the career has a quest script, so it needs no check.
    lua_pop(career->GetQuestScript()->GetState(), 1);
    return true;
}

bool HasQuestFunction(const TString& quest, const char* function)
{
    TCarreer* career = TCarreer::GetInstance();
    return career && career->HasQuestFunction(quest, function);
}

// Null without a career; the callers then show an empty text.
TQuestText* QuestText()
{
    TCarreer* career = TCarreer::GetInstance();
    return career ? &career->GetQuestText() : nullptr;
}

}  // namespace

// What the request tab shows: the body, the main button's label (a
// string-table label, or the condition text that names one) and its name.
struct TGuildWindow::TRequestView {
    TString body;
    TString label;
    // Empty means that the page gets no buttons at all.
    TString name;
    bool twoButtons = false;
};

TWindow* TGuildWindow::Create()
{
    return new TGuildWindow();
}

// Sets up the sound and the hall's picture only; the member, the panel and the buttons wait for
// SetCountry, as they depend on the country.
TGuildWindow::TGuildWindow() : TImage(true)
{
    mClickSound = TSound::Get(kClickSound, true, kEffectsGroup);
    SetTexture(TTexture::Get(kBackground, 0), 1.0f);
}

TGuildWindow::~TGuildWindow()
{
    if (mClickSound)
        mClickSound->Stop();
    if (TWindowManager* manager = TWindowManager::GetInstance())
        if (TWindowScript* script = manager->GetScript())
            LuaUnbind(script->GetState(), "RefreshGuild");
}

// To be called once, since the portrait and the panel are added without removing earlier ones. The
// entry is borrowed: later presses read it again, so it has to outlive the window.
void TGuildWindow::SetCountry(TCountryEntry* country)
{
    mCountry = country;
    if (!mCountry) {
        // A scene the player state has no record of: the hall and the way
        // out only.
        DebugLog("TGuildWindow: no country record; the guild shows no member");
        LoadCloseButton();
        return;
    }
    // The country's key makes the names: "abc" gives the text label "abc_guild_name" and the
    // portrait "guildmembers/abc".
    const TString memberName = GameText(mCountry->first + "_guild_name");
    TImage* portrait = NewImage(TString(kPortraitFolder) + mCountry->first);
    portrait->SetName(memberName);
    mPortrait = Adopt(this, portrait, 0, kPortraitTop);
    BuildPanel(memberName);
    ShowRequest();
    LoadCloseButton();
}

// The panel is put together outside the tree and added to the guild last, so a refusal has to be
// handled in one place only.
void TGuildWindow::BuildPanel(const TString& memberName)
{
    auto* panel = new TWindow();
    panel->Resize(kPanelWidth, kPanelHeight);
    auto* page = new TWindow();
    page->Resize(kPanelWidth, kPanelHeight);
    page->SetName("tabs_window");
    mTabPage = Adopt(panel, page, 0, 0);
    TImage* box = NewImage(kDialogueBox);
    // Measured from the panel's lower edge: a box 300 high goes to 492 - 300 - 30 = 162.
    Adopt(panel, box, 0, kPanelHeight - box->GetHeight() - kBoxBottomMargin);
    // Set before the tabs are made, because AddTab adds them to mPanel.
    mPanel = panel;
    mDescriptionTab = AddTab("description_btn", kNameTab, memberName, 25, kBlack, 25, 90);
    if (mDescriptionTab)
        mDescriptionTab->SetZOrder(0);
    mRequestTab = AddTab("request_btn", kRequestTab, GameText("guild_request_button"), 24, kRequestGreen, 310, 103);
    // In front of the description tab, as the guild opens on the request page; ClearTabPage swaps
    // the two later.
    if (mRequestTab)
        mRequestTab->SetZOrder(1);
    // A refused panel has been deleted together with its children, so every pointer into it is
    // cleared. The methods that fill the page check for that.
    if (!Adopt(this, panel, kPanelLeft, kPanelTop)) {
        mPanel = nullptr;
        mTabPage = nullptr;
        mDescriptionTab = nullptr;
        mRequestTab = nullptr;
    }
}

// Built from the inside out: the label lies centred on the picture, the picture in the button, and
// the button takes its size from them before it joins the panel. Without the picture there is no
// label either.
TButton* TGuildWindow::AddTab(const char* name, const char* picture, const TString& label, int size,
                              const TColor& colour, int x, int y)
{
    auto* tab = new TButton();
    tab->SelectLayer(kAllLayers);
    tab->SetName(name);
    if (TImage* image = Adopt(tab, NewImage(picture), 0, 0))
        Adopt(image, NewText(label, image->GetWidth(), image->GetHeight(), kCentred, kTabFont, size, colour), 0, 0);
    tab->FitToChildren();
    return Adopt(mPanel, tab, x, y);
}

void TGuildWindow::LoadCloseButton()
{
    // The script below adds its buttons again, so the earlier one has to go first or there would
    // be two.
    if (mCloseButton) {
        RemoveChild(mCloseButton);
        delete mCloseButton;
        mCloseButton = nullptr;
    }
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager || !manager->RunScriptFile(this, kButtonsScript))
        DebugLog("TGuildWindow: %s did not run; the guild has no close button", kButtonsScript);
    mCloseButton = WindowCast<TButton>(FindChild("close", -1));
}

// Null both without a country record and without requests. The pointer leads into the country's
// list, so it must not be used once the first request has been removed.
const QuestStatus* TGuildWindow::FirstRequest() const
{
    if (!mCountry || mCountry->second.mRequests.empty())
        return nullptr;
    return &mCountry->second.mRequests.front();
}

void TGuildWindow::ClearTabPage(bool requestInFront)
{
    // The tab of the page on show gets 1 and the other 0, so it overlaps its neighbour.
    if (mDescriptionTab)
        mDescriptionTab->SetZOrder(requestInFront ? 0 : 1);
    if (mRequestTab)
        mRequestTab->SetZOrder(requestInFront ? 1 : 0);
    if (!mTabPage)
        return;
    // Later, not now: the button whose press brought the guild here is
    // among them and is still on its way out of its own handler.
    mTabPage->DeleteChildren();
    // Cleared at once although the windows go later: from here on they must not be reached through
    // these pointers.
    mRequestText = nullptr;
    mMainButton = nullptr;
    mLaterButton = nullptr;
}

void TGuildWindow::ShowRequest()
{
    ClearTabPage(true);
    if (!mCountry)
        return;
    const TRequestView view = ChooseRequestView();
    // The fallback width only keeps the sum going: without a page, Adopt deletes the text and
    // returns null.
    const int width = mTabPage ? mTabPage->GetWidth() : kPanelWidth;
    mRequestText = Adopt(mTabPage,
                         NewText(view.body, width - kTextMargin, kRequestTextHeight, kLeftCentred, kBodyFont,
                                 kBodySize, kBlack),
                         kTextLeft, kRequestTextTop);
    AddRequestButtons(view);
    if (mTabPage)
        mTabPage->SetZOrder(1);
    AddBadge();
}

// The quest's functions do not return their texts; they leave them in the career's quest texts, so
// each has to be called before its text is read. An unknown state gives an empty view, which has
// no buttons.
TGuildWindow::TRequestView TGuildWindow::ChooseRequestView()
{
    const QuestStatus* request = FirstRequest();
    if (!request)
        return HintElsewhere();
    TRequestView view;
    const TString& quest = request->mQuest;
    TQuestText* texts = QuestText();
    switch (request->mState) {
    case kRequestFulfilled:
        CallForTexts(quest, "getFulfilledText");
        view = {texts ? texts->GetFulfilled() : TString(), "guild_ok", "check_quest_list"};
        break;
    case kRequestAccepted: {
        // The text that "condition" leaves does two jobs: when it is not empty the wine can be
        // delivered, and it is also the label of the button that does so. When it is empty there
        // is just an OK button that closes the guild.
        CallForTexts(quest, "condition");
        const TString condition = texts ? texts->GetCondition() : TString();
        const bool deliverable = !condition.IsEmpty();
        view.label = deliverable ? condition : TString("guild_ok");
        view.name = deliverable ? "deliver_wine" : "close";
        view.twoButtons = deliverable;
        // The first page after accepting shows the confirmation, if the quest has one; every later
        // page shows the pending text. Both are read back through GetPending below.
        if (mJustAccepted && HasQuestFunction(quest, "getConfirmationText"))
            CallForTexts(quest, "getConfirmationText");
        else
            CallForTexts(quest, "getPendingText");
        // Used up by this one page, whichever text it shows.
        mJustAccepted = 0;
        view.body = texts ? texts->GetPending() : TString();
        break;
    }
    case kRequestAvailable:
        // The text is read only after a successful call. Otherwise the body stays empty instead of
        // showing what another quest left there.
        if (CallForTexts(quest, "getAvailableText") && texts)
            view.body = texts->GetAvailable();
        view.label = "guild_accept";
        view.name = "accept_quest";
        view.twoButtons = true;
        break;
    default:
        break;
    }
    return view;
}

// A country without a request names the first country (in name order, but
// for the hidden ones starting with "_") whose guild offers one; failing
// that, the first where an accepted request waits; failing that, the
// member has nothing to say but the idle text.
TGuildWindow::TRequestView TGuildWindow::HintElsewhere()
{
    // The caller has made sure of mCountry, which the idle text below needs.
    TRequestView view{TString(), "guild_ok", "close"};
    TPlayerState* player = GetPlayerState();
    TString accepted;
    if (player) {
        for (const auto& [name, record] : player->GetCountries()) {
            if (name.CStr()[0] == '_' || record.mRequests.empty())
                continue;
            const int state = record.mRequests.front().mState;
            if (state == kRequestAvailable) {
                view.body = GameText("guild_hint_text", GameText(name), GameText(name + "_guild_name"));
                return view;
            }
            // Only remembered, since an available request further on still wins. With accepted
            // requests in "a" and "c" and an available one in "d", the hint names "d"; without "d"
            // it names "a".
            if (state == kRequestAccepted && accepted.IsEmpty())
                accepted = name;
        }
    }
    view.body = accepted.IsEmpty() ? GameText(mCountry->first + "_idle") : GameText("guild_hint_text2", GameText(accepted));
    return view;
}

void TGuildWindow::AddRequestButtons(const TRequestView& view)
{
    if (view.name.IsEmpty() || !mTabPage)
        return;
    auto* main = new TShadowedButton();
    main->Build(kFace, kShadow, kDisplacement, GameText(view.label), kLabelWidth, kLabelHeight, kCentred);
    main->SetName(view.name);
    const int width = mTabPage->GetWidth();
    const int buttonWidth = main->GetWidth();
    if (!view.twoButtons) {
        // With a page 471 wide and a button of 150 this gives 160 + 10 = 170.
        mMainButton = Adopt(mTabPage, main, (width - buttonWidth) / 2 + kSingleButtonShift, kButtonTop);
        return;
    }
    // The space left over is shared out before, between and after the buttons: with 471 and two of
    // 150 the gap is 171 / 3 = 57, so they stand at 57 and 264. Both buttons must fit the page, as
    // the division is unsigned and a negative rest would turn into a huge gap.
    const int gap = int(unsigned(width - 2 * buttonWidth) / 3u);
    mMainButton = Adopt(mTabPage, main, gap, kButtonTop);
    auto* later = new TShadowedButton();
    later->Build(kLaterFace, kShadow, kDisplacement, GameText("guild_maybe_later"), kLabelWidth, kLabelHeight, kCentred);
    // The same name as the OK button's, so putting the request off just closes the guild and
    // leaves the request as it is.
    later->SetName("close");
    mLaterButton = Adopt(mTabPage, later, 2 * gap + buttonWidth, kButtonTop);
}

// Replaces the request page, so the request's text and buttons are null while the description
// shows. Going back builds them again from the request's current state.
void TGuildWindow::ShowDescription()
{
    ClearTabPage(false);
    if (!mCountry || !mTabPage)
        return;
    Adopt(mTabPage,
          NewText(GameText(mCountry->first + "_guild_descr"), mTabPage->GetWidth() - kTextMargin,
                  mTabPage->GetHeight() - kDescriptionTop, kCentred, kBodyFont, kBodySize, kBlack),
          kTextLeft, kDescriptionTop);
    mTabPage->SetZOrder(1);
    AddBadge();
}

void TGuildWindow::AddBadge()
{
    const QuestStatus* request = FirstRequest();
    if (!request || request->mState == kRequestFulfilled)
        return;
    const char* badge = request->mState == kRequestAvailable ? kNewBadge : kAcceptedBadge;
    // No pointer is kept: the badge is a child of the page and goes with it when the page is next
    // cleared.
    if (TImage* image = Adopt(mTabPage, NewImage(badge), kBadgeLeft, kBadgeTop))
        image->SetZOrder(1);
}

// True ends the press here. Tab presses change the page but return false, as do unknown names, so
// they travel on to the parents.
bool TGuildWindow::OnMessage(TMessage* message)
{
    if (!message || message->mType != kButtonPress)
        return false;
    const TString& name = message->mName;
    if (name == "check_quest_list") {
        // This button stands under the thanks for a delivery, when that request has already left
        // the list. If another follows, the page shows it; if it was the last, the guild closes.
        if (FirstRequest())
            ShowRequest();
        else
            CloseGuild();
        return true;
    }
    if (name == "close") {
        CloseGuild();
        return true;
    }
    if (name == "accept_quest") {
        Accept();
        return true;
    }
    if (name == "deliver_wine") {
        Deliver();
        return true;
    }
    if (name == "description_btn")
        ShowDescription();
    else if (name == "request_btn")
        ShowRequest();
    return false;
}

void TGuildWindow::CloseGuild()
{
    // The window does not delete itself: the career answers by changing its state and removes the
    // guild in its next step, after this handler has returned.
    SendGameMessage(this, kGameCloseScreen);
}

void TGuildWindow::Accept()
{
    if (mClickSound)
        mClickSound->Play(false);
    const QuestStatus* request = FirstRequest();
    TPlayerState* player = GetPlayerState();
    if (!request || !player)
        return;
    // Copied, because AcceptRequest may change the record the request pointer leads to.
    const TString quest = request->mQuest;
    player->AcceptRequest(mCountry->first);
    CallForTexts(quest, "accept");
    // Has to be set before ShowRequest, which reads it to choose the confirmation text and clears
    // it again.
    mJustAccepted = 1;
    ShowRequest();
}

// The quest's "complete" takes the goods and says so through the complete
// flag. The flag is cleared first: it may still be set from an earlier
// quest (the career's own closing of a met goal calls "complete" too), and
// a stale flag would count goods that were never handed over.
void TGuildWindow::Deliver()
{
    if (mClickSound)
        mClickSound->Play(false);
    const QuestStatus* request = FirstRequest();
    TPlayerState* player = GetPlayerState();
    TCarreer* career = TCarreer::GetInstance();
    if (!request || !player)
        return;
    TQuestText* texts = QuestText();
    if (texts)
        texts->SetComplete(false);
    CallForTexts(request->mQuest, "complete");
    const TString country = mCountry->first;
    // The flag decides, not the call's result: a "complete" that ran but took no goods leaves it
    // clear, and the request stays open.
    if (texts && texts->IsComplete()) {
        player->FulfilRequest(country);
        // The page is built while the request is still first in the list, as its thanks come from
        // there. Removing it earlier would show the next request or a hint instead.
        ShowRequest();
        if (!mCountry->second.mRequests.empty())
            mCountry->second.mRequests.pop_front();
        // Saved after the removal, so that the delivered request is already off the list in the
        // saved game.
        GetProfileManager()->SaveGame(player->GetProfileName());
    } else {
        // Nothing was handed over: the requests are refreshed before the page is built again, so
        // it shows their state as it is now.
        player->RefreshRequests();
        ShowRequest();
    }
    if (career)
        career->PlayEventJingle(kQuestResolvedJingle);
}
