// The world map: its layers and buttons, the places with their country
// pictures, stamps, tickets and markers, and the drawing.
#include "career/TWorldMapWindow.h"

#include "career/TCarreer.h"
#include "career/WorldMapTicket.h"
#include "core/animation/TAnimatedSprite.h"
#include "core/base/DebugLog.h"
#include "core/sprites/End2dIfBegun.h"
#include "core/windows/TButton.h"
#include "core/windows/TWindowManager.h"
#include "minigames/TClockDial.h"
#include "platform/renderer/TRenderer.h"
#include "platform/renderer/TTexture.h"
#include "platform/sound/TSound.h"
#include "shell/widgets/TSpriteButton.h"
#include "state/DataFile.h"
#include "state/RouteLookup.h"
#include "state/TPlayerState.h"

namespace {

constexpr int kMapWidth = 1024;
constexpr int kMapHeight = 768;
constexpr int kEffectsGroup = 0;
// A locked place: its country picture and its grey stamp are faint.
constexpr float kLockedAlpha = 0.3f;
constexpr float kLockedGrey = 0.25f;
// A request's marker lies below and right of the stamp's corner.
const TPoint kMarkerOffset{90, 60};

TPoint ReadPoint(const TXmlNode& place, const char* element)
{
    // A place without this element is put at (0, 0) instead of being left out.
    const TXmlNode* node = place.FindChild(element);
    if (!node)
        return TPoint{0, 0};
    return TPoint{node->GetChildText("x").ToInt(), node->GetChildText("y").ToInt()};
}

TDrawSpec Identity()
{
    return TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0);
}

bool IsUnlocked(const TString& place)
{
    // A place is unlocked when the player's countries contain its name. Without a player state the
    // whole map is locked.
    TPlayerState* player = GetPlayerState();
    return player && player->GetCountries().count(place) != 0;
}

}  // namespace

TWindow* TWorldMapWindow::Create()
{
    return new TWorldMapWindow();
}

TWorldMapWindow::TWorldMapWindow() : TImage(true)
{
    SetTexture(TTexture::Get("gui/worldmap/bg", 0), 1.0f);
    mMouseOverSound = TSound::Get("audio/sfx/world_map/mouse_over.ogg", true, kEffectsGroup);
    // The country layer is added before the stamp layer, so the stamps lie over the country
    // pictures. A refused layer becomes null, and Adopt then deletes whatever was meant for it.
    for (TWindow** layer : {&mCountryLayer, &mStampLayer}) {
        *layer = new TWindow();
        (*layer)->Resize(kMapWidth, kMapHeight);
        if (!AddChild(*layer, true)) {
            delete *layer;
            *layer = nullptr;
        }
    }
    LoadButtons();
}

TWorldMapWindow::~TWorldMapWindow()
{
    mRoot.reset();
    // The dial is held by a plain pointer that this window owns, unlike the sprites and sounds,
    // which are released by reset.
    delete mDial;
    if (mMouseOverSound)
        mMouseOverSound->Stop();
    if (mTraveller)
        mTraveller->Die();
    mMouseOverSound.reset();
    mTravelSound.reset();
    mTraveller.reset();
}

void TWorldMapWindow::LoadButtons()
{
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->RunScriptFile(this, "scripts/gui/worldmapbuttons.lua");
    mCloseButton = WindowCast<TButton>(FindChild("close", -1));
}

// An empty place means there is no scene to go back to, so the close button is taken away. It is
// detached before the delete, and the field is cleared so that a second call returns early.
void TWorldMapWindow::SetCurrentPlace(const TString& place)
{
    mCurrentPlace = place;
    if (!place.IsEmpty() || !mCloseButton)
        return;
    if (TWindow* parent = mCloseButton->GetParent())
        parent->RemoveChild(mCloseButton);
    delete mCloseButton;
    mCloseButton = nullptr;
}

int TWorldMapWindow::GetTravelDays(const TString& from, const TString& to, const TXmlNode* places)
{
    // The three route lookups differ only in the table they read. The order of `from` and `to` is
    // passed on unchanged, and BuildPlace treats a result of 0 days as no journey to offer.
    return GetRouteValue(places, from, to, "distances");
}

int TWorldMapWindow::GetVehicle(const TString& from, const TString& to, const TXmlNode* places)
{
    return GetRouteValue(places, from, to, "vehicles");
}

int TWorldMapWindow::GetTravelPrice(const TString& from, const TString& to, const TXmlNode* places)
{
    return GetRouteValue(places, from, to, "prices");
}

bool TWorldMapWindow::OnAttach()
{
    // The root sprite must exist before Build, because AddLockedStamp adds its sprites to it. The
    // free trip starts only after the places have been built.
    mRoot = TSprite::Create(0, nullptr);
    mRoot->mDrawSpec.mFlags |= kDrawSpecOrigin;
    Build();
    if (mTravelHint)
        StartFreeTrip();
    return true;
}

// Takes over the child in either case: the parent gets it, or it is deleted when the parent is
// null or refuses it. After a false result the caller must not use the pointer again.
bool TWorldMapWindow::Adopt(TWindow* child, TWindow* parent)
{
    if (parent && parent->AddChild(child, true))
        return true;
    delete child;
    return false;
}

void TWorldMapWindow::Build()
{
    // The file object lives only until the end of this method, so no node may be kept beyond it.
    // The tickets are given plain numbers for that reason.
    TDataFile map("data/worldmap.xml", "data");
    const TXmlNode* data = map.GetTop();
    const TXmlNode* places = data ? data->FindChild("places") : nullptr;
    if (!places) {
        DebugLog("TWorldMapWindow: data/worldmap.xml has no places; the map shows none");
        return;
    }
    const TString folder = data->GetChildText("assetsdir");
    const TString stampPrefix = data->GetChildText("stampprefix");
    const TString countryPrefix = data->GetChildText("countryprefix");
    ForEachDataElement(places, [&](TXmlNode& place) {
        BuildPlace(place, folder, stampPrefix, countryPrefix, places);
    });
}

// The element's name is the key for everything about the place: its pictures, its button, the
// player's countries and the route tables. Renaming it in the data affects all of them.
void TWorldMapWindow::BuildPlace(const TXmlNode& place, const TString& folder, const TString& stampPrefix,
                                 const TString& countryPrefix, const TXmlNode* places)
{
    const TString name = place.GetName();
    const TPoint stamp = ReadPoint(place, "stamp");
    const TPoint country = ReadPoint(place, "country");
    const bool unlocked = IsUnlocked(name);

    auto* picture = new TImage(true);
    picture->SetTexture(TTexture::Get(folder + countryPrefix + name, 0), 1.0f);
    picture->MoveTo(country.x, country.y);
    if (!unlocked)
        picture->SetAlpha(kLockedAlpha);
    Adopt(picture, mCountryLayer);

    const TString animation = folder + stampPrefix + name;
    // A locked place gets a plain sprite instead of a button, so it has no click, ticket or
    // marker.
    if (!unlocked) {
        AddLockedStamp(animation, stamp);
        return;
    }
    auto* button = new TSpriteButton();
    button->SetName(name);
    button->SetAnimation(animation, true);
    button->MoveTo(stamp.x, stamp.y);
    TCarreer* career = TCarreer::GetInstance();
    const TString scene = career ? career->GetScene() : TString();
    const int days = GetTravelDays(scene, name, places);
    // A ticket needs a starting point that is itself on the map and a journey of at least one day.
    // The place the player is in gets none if its distance to itself is 0.
    if (places->FindChild(scene) && days != 0) {
        TPlayerState* player = GetPlayerState();
        const TTicket ticket{days, GetTravelPrice(scene, name, places), GetVehicle(scene, name, places),
                             player ? player->GetMoney() : 0};
        button->SetTooltip(MakeTicket(ticket));
    }
    Adopt(button, mStampLayer);
    AddMarker(name, stamp);
}

void TWorldMapWindow::AddLockedStamp(const TString& animation, const TPoint& stamp)
{
    TAnimatedTextureRef texture = TAnimatedTexture::Get(animation, TString(), TString());
    if (!texture) {
        DebugLog("TWorldMapWindow: no stamp animation '%s'", animation.CStr());
        return;
    }
    auto sprite = TAnimatedSprite::Create(0);
    sprite->SetTexture(texture);
    // The stamp's position is its corner, while the sprite is placed by its registration point, so
    // the two are added. A stamp at (200, 100) with a registration point of (30, 20) puts the
    // sprite at (230, 120).
    const TPoint reg = texture->GetRegPoint();
    sprite->mDrawSpec.mMatrix.m[2][0] = float(reg.x + stamp.x);
    sprite->mDrawSpec.mMatrix.m[2][1] = float(reg.y + stamp.y);
    sprite->mDrawSpec.mColor = TColor(kLockedGrey, kLockedGrey, kLockedGrey, 1.0f);
    sprite->mDrawSpec.mAlpha = kLockedAlpha;
    mRoot->AddChild(sprite);
}

// The first request of the place's country, unless it is fulfilled: new
// or accepted.
void TWorldMapWindow::AddMarker(const TString& place, const TPoint& stamp)
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    // Only the front request counts; later ones are not looked at even when the first is
    // fulfilled. A state that is neither fulfilled nor available gets the "accepted" picture.
    auto country = player->GetCountries().find(place);
    if (country == player->GetCountries().end() || country->second.mRequests.empty())
        return;
    const int state = country->second.mRequests.front().mState;
    if (state == kRequestFulfilled)
        return;
    auto* marker = new TImage(true);
    marker->SetName(TString("marker_") + place);
    marker->SetTexture(TTexture::Get(state == kRequestAvailable ? "gui/worldmap/new" : "gui/worldmap/accepted", 0),
                       1.0f);
    // A stamp at (200, 100) has its marker at (290, 160).
    marker->MoveTo(stamp.x + kMarkerOffset.x, stamp.y + kMarkerOffset.y);
    // Among the stamps: in front of its own stamp, but behind a stamp lifted
    // under the mouse and behind the ticket it shows.
    Adopt(marker, mStampLayer);
}

void TWorldMapWindow::Draw()
{
    TImage::Draw();
    if (!mRoot || !TRenderer::HasInstance())
        return;
    // The sprites under mRoot are not child windows, so they have to be rendered here, after the
    // map's own picture.
    End2dIfBegun block(TRenderer::GetInstance()->Begin2d());
    mRoot->Render(Identity(), -1);
}

void TWorldMapWindow::PostDraw()
{
    // The dial is drawn first, so the traveller appears over it.
    if (mDial)
        mDial->Draw();
    if (!mTraveller || !TRenderer::HasInstance())
        return;
    {
        End2dIfBegun block(TRenderer::GetInstance()->Begin2d());
        mTraveller->Render(Identity(), -1);
    }
    // The sound starts with the first frame that has drawn the traveller, and clearing the flag
    // keeps later frames from starting it again. While there is no traveller the early return
    // above leaves it pending.
    if (mTravelSoundPending && mTravelSound) {
        mTravelSound->Play(false);
        mTravelSoundPending = 0;
    }
}
