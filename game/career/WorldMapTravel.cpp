// The world map's journeys: the clicks on stamps and on the close button,
// buying the ticket, the journey's 101 ticks and the arrival.
#include "career/SceneTextures.h"
#include "career/TWorldMapWindow.h"
#include "core/animation/TAnimatedSprite.h"
#include "core/base/DebugLog.h"
#include "core/base/TMessage.h"
#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "minigames/TClockDial.h"
#include "platform/app/TPlatform.h"
#include "platform/app/TStringTable.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "shell/widgets/TBlockerWindow.h"
#include "shell/widgets/TSpriteButton.h"
#include "state/DataFile.h"
#include "state/GameMessages.h"
#include "state/TGameCalendar.h"
#include "state/TPlayerState.h"

namespace {

constexpr int kEffectsGroup = 0;
// The dial in the middle of the lower map, its background around it, the
// caption below and the traveller in the top-right corner.
const TPoint kDialCentre{512, 520};
const TPoint kDialBackground{415, 457};
const TPoint kCaption{0, 650};
const TPoint kTraveller{883, 100};
constexpr int kCaptionHeight = 70;
constexpr int kCaptionSize = 70;

const char kNoMoneyDialog[] = "DisplayDialog{'scripts/ok.lua', title='nomoney_title', body='canttravel'}";

// The share of the journey's 101 ticks still ahead, the arriving one
// included, when that many ticks are left.
float TravelDialFraction(int ticksLeft)
{
    return float(ticksLeft + 1) / float(TWorldMapWindow::kTravelTicks + 1);
}

bool IsPlace(const TString& name)
{
    TPlayerState* player = GetPlayerState();
    return player && player->GetCountries().count(name) != 0;
}

}  // namespace

bool TWorldMapWindow::OnMessage(TMessage* message)
{
    if (message->mType == kGeneric && message->mName == "mouse_over") {
        if (mMouseOverSound)
            mMouseOverSound->Play(false);
        KeepMarkersInFront();
        return false;
    }
    if (message->mType != kButtonPress)
        return false;
    const TString name = message->mName;
    if (name == "close") {
        SendGameMessage(this, kGameCloseScreen);
        return true;
    }
    if (!IsPlace(name))
        return false;
    if (mTicketBought)
        return true;
    if (name == mCurrentPlace) {
        SendGameMessage(this, kGameCloseScreen);
        return true;
    }
    BuyTicket(name);
    return true;
}

// A stamp under the mouse comes to the front of the stamp layer; the
// request markers stay in front of every stamp, and the stamp's ticket in
// front of them.
void TWorldMapWindow::KeepMarkersInFront()
{
    if (!mStampLayer)
        return;
    const std::vector<TWindow*> children = mStampLayer->GetChildren();
    TWindow* ticket = nullptr;
    for (TWindow* child : children) {
        auto* stamp = WindowCast<TSpriteButton>(child);
        if (stamp && stamp->IsHovered() && stamp->GetTooltip() && stamp->GetTooltip()->GetParent() == mStampLayer)
            ticket = stamp->GetTooltip();
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (WindowCast<TImage>(*it) && (*it)->GetName().Find("marker_") == 0)
            (*it)->SetZOrder(1);
    if (ticket)
        ticket->SetZOrder(1);
}

// Money equal to the price is enough; the price is not income spent.
bool TWorldMapWindow::BuyTicket(const TString& destination)
{
    TDataFile map("data/worldmap.xml", "data");
    const TXmlNode* places = map.GetTop() ? map.GetTop()->FindChild("places") : nullptr;
    const int vehicle = GetVehicle(mCurrentPlace, destination, places);
    const int days = GetTravelDays(mCurrentPlace, destination, places);
    const int price = GetTravelPrice(mCurrentPlace, destination, places);
    TPlayerState* player = GetPlayerState();
    if (!player || player->GetMoney() < price) {
        if (TWindowManager* manager = TWindowManager::GetInstance())
            manager->RunScriptString(this, kNoMoneyDialog);
        return false;
    }
    StartTravel(destination, days, vehicle);
    player->SetMoney(player->GetMoney() - price);
    mDestination = destination;
    BeginJourney();
    mTicketBought = 1;
    ReleaseSceneTextures();
    LoadSceneTextures(destination);
    return true;
}

void TWorldMapWindow::BeginJourney()
{
    SetTimer(kTickMs, true, true, false);
    auto* blocker = new TBlockerWindow();
    blocker->SetName("blocker");
    blocker->Resize(1024, 768);
    Adopt(blocker, this);
}

// The stuck player's way out: to Italy, free, with the scene pictures kept.
void TWorldMapWindow::StartFreeTrip()
{
    TDataFile map("data/worldmap.xml", "data");
    const TXmlNode* places = map.GetTop() ? map.GetTop()->FindChild("places") : nullptr;
    const int days = GetTravelDays(mCurrentPlace, kHintPlace, places);
    const int vehicle = GetVehicle(mCurrentPlace, kHintPlace, places);
    StartTravel(kHintPlace, days, vehicle);
    BeginJourney();
}

void TWorldMapWindow::StartTravel(const TString& destination, int days, int vehicle)
{
    mDestination = destination;
    mTravelDays = days;
    mTicksLeft = kTravelTicks;
    delete mDial;
    mDial = new TClockDial();
    mDial->Load();
    mDial->SetPosition(kDialCentre.x, kDialCentre.y);
    mDial->Update(TravelDialFraction(mTicksLeft - 1));
    mTraveling = 1;

    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
    auto* caption = new TText(true);
    caption->SetName("traveling");
    const TColor white(1.0f, 1.0f, 1.0f, 1.0f);
    caption->Setup(strings ? strings->GetString("traveling") : TString("traveling"), 1024, kCaptionHeight, 1,
                   "fonts/amano.mvec", kCaptionSize, &white);
    if (Adopt(caption, this))
        caption->MoveTo(kCaption.x, kCaption.y);

    const char* kind = vehicle != 0 ? "plane" : "train";
    if (mTraveller)
        mTraveller->Die();
    mTraveller = TAnimatedSprite::Create(0);
    mTraveller->mDrawSpec.mMatrix.m[2][0] = float(kTraveller.x);
    mTraveller->mDrawSpec.mMatrix.m[2][1] = float(kTraveller.y);
    const TString folder = "gui/worldmap/anim/travel_";
    mTraveller->SetTexture(TAnimatedTexture::Get(folder + kind + ".xml", folder + kind + ".png", TString()));
    mTravelSound = TSound::Get(TString("audio/sfx/world_map/") + kind + ".ogg", true, kEffectsGroup);
    mTraveller->Play("DoAnim");
    mTravelSoundPending = 1;

    auto* background = new TImage(true);
    background->SetName("clock_bg");
    background->SetTexture(TTexture::Get("gui/clockbg", 0), 1.0f);
    if (Adopt(background, this))
        background->MoveTo(kDialBackground.x, kDialBackground.y);
}

// The dial counts the journey down: it shows n / 101 on the tick that leaves
// n - 1, from 100 / 101 down to 1 / 101; the 101st tick arrives.
bool TWorldMapWindow::Update()
{
    if (mTicksLeft > 0) {
        --mTicksLeft;
        if (mDial)
            mDial->Update(TravelDialFraction(mTicksLeft));
        if (TWindowManager* manager = TWindowManager::GetInstance())
            manager->Invalidate();
        return true;
    }
    Arrive();
    return false;
}

// The career goes to the destination's scene and saves the game; it
// deletes the map.
void TWorldMapWindow::Arrive()
{
    if (TGameCalendar* calendar = GetGameCalendar())
        calendar->AdvanceDays(mTravelDays);
    else
        DebugLog("TWorldMapWindow: no calendar, the journey's %d days do not pass", mTravelDays);
    SendGameMessage(this, kGameArrived, mDestination);
    mTraveling = 0;
}
