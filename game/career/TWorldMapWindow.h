// TWorldMapWindow: the screen from which the player travels between the
// places of "data/worldmap.xml". Every place shows its country picture,
// greyed while the player has not unlocked it; an unlocked place has a
// stamp (a sprite button) with a ticket (price, days, train or plane) and a
// marker when its country has an open request. A click on a stamp pays the
// ticket and plays the journey (traveller, clock dial, "traveling") for 101
// ticks of 32 ms; then the calendar advances by the travel days and the
// career hears that the player arrived (1002, named after the place). A
// stuck player's free trip goes to Italy the same way without a ticket.
//
// The career creates the map, tells it the current place before attaching
// it, and asks it whether a journey runs.
#pragma once

#include "core/windows/TImage.h"

#include <cstdint>
#include <memory>

class TAnimatedSprite;
class TButton;
class TClockDial;
class TSound;
class TSprite;
class TText;
class TXmlNode;

class TWorldMapWindow : public TImage {
    VL_WINDOW_IDENTITY(TWorldMapWindow, TImage)

public:
    // The journey's ticks: the dial moves on each, the arrival comes after.
    static constexpr int kTravelTicks = 100;
    static constexpr int kTickMs = 32;
    // Where the free trip of a stuck player goes.
    static constexpr const char* kHintPlace = "italy";

    TWorldMapWindow();
    ~TWorldMapWindow() override;

    // Builds the map and, with the travel hint, starts the free trip.
    bool OnAttach() override;
    void Draw() override;
    // The dial and the traveller, above every child.
    void PostDraw() override;
    bool OnMessage(TMessage* message) override;
    bool OnTimer() override { return Update(); }
    // One tick of the journey; false once the player has arrived.
    bool Update();

    // An empty place takes the close button away: only a trip leaves the map.
    void SetCurrentPlace(const TString& place);
    void SetTravelHint() { mTravelHint = 1; }
    bool HasTravelHint() const { return mTravelHint != 0; }
    bool IsTraveling() const { return mTraveling != 0; }
    void StartTravel(const TString& destination, int days, int vehicle);

    // The routes of the "places" element: 0 for a null element or an empty
    // name. A vehicle of 0 is the train, any other the plane.
    static int GetTravelDays(const TString& from, const TString& to, const TXmlNode* places);
    static int GetVehicle(const TString& from, const TString& to, const TXmlNode* places);
    static int GetTravelPrice(const TString& from, const TString& to, const TXmlNode* places);

    // For the tests and the career.
    const TString& GetCurrentPlace() const { return mCurrentPlace; }
    const TString& GetDestination() const { return mDestination; }
    int GetTicksLeft() const { return mTicksLeft; }
    bool IsTicketBought() const { return mTicketBought != 0; }
    TButton* GetCloseButton() const { return mCloseButton; }
    TWindow* GetCountryLayer() const { return mCountryLayer; }
    TWindow* GetStampLayer() const { return mStampLayer; }
    TClockDial* GetDial() const { return mDial; }
    const std::shared_ptr<TSprite>& GetRootSprite() const { return mRoot; }
    const std::shared_ptr<TAnimatedSprite>& GetTraveller() const { return mTraveller; }

private:
    void LoadButtons();
    void Build();
    void BuildPlace(const TXmlNode& place, const TString& folder, const TString& stampPrefix,
                    const TString& countryPrefix, const TXmlNode* places);
    void AddLockedStamp(const TString& animation, const TPoint& stamp);
    void AddMarker(const TString& place, const TPoint& stamp);
    void KeepMarkersInFront();
    // The child added to the parent in front; deleted when refused (false).
    static bool Adopt(TWindow* child, TWindow* parent);
    bool BuyTicket(const TString& destination);
    // The 32 ms ticks and the blocker over the whole map.
    void BeginJourney();
    void StartFreeTrip();
    void Arrive();

    std::shared_ptr<TSprite> mRoot;
    TWindow* mCountryLayer = nullptr;
    TWindow* mStampLayer = nullptr;
    TButton* mCloseButton = nullptr;
    TClockDial* mDial = nullptr;
    int mTicksLeft = 0;
    TString mCurrentPlace;
    TString mDestination;
    int mTravelDays = 0;
    uint8_t mTravelHint = 0;
    uint8_t mTicketBought = 0;
    uint8_t mTraveling = 0;
    std::shared_ptr<TSound> mMouseOverSound;
    std::shared_ptr<TSound> mTravelSound;
    std::shared_ptr<TAnimatedSprite> mTraveller;
    uint8_t mTravelSoundPending = 0;
};
