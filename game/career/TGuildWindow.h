// TGuildWindow: the guild of the country the player is in. Its member's
// portrait stands on the left; on the right a panel with two tabs shows the
// member's description or the country's current request (the first of its
// list) with the buttons to accept it, deliver it or leave. A country
// without a request points the player to one whose guild has one. Accepting
// and delivering change the request in the player state and call the
// quest's own functions in the career's quest script; a delivery saves the
// game. The guild leaves by sending the career its close-screen message.
// Only the career creates it (in its guild view).
#pragma once

#include "core/windows/TImage.h"
#include "state/PlayerRecords.h"

#include <map>
#include <memory>

class TButton;
class TShadowedButton;
class TSound;
class TText;

class TGuildWindow : public TImage {
    VL_WINDOW_IDENTITY(TGuildWindow, TImage)

public:
    // The player state's entry of a country: its name and its record.
    using TCountryEntry = std::map<TString, CountryRecord>::value_type;

    // The hall's background and the click sound; the screen is built by
    // SetCountry.
    TGuildWindow();
    // Stops the click sound and takes a guild script's "RefreshGuild".
    ~TGuildWindow() override;

    // Builds the screen for the country (its portrait, the panel with the
    // dialogue box and the two tabs, the close button of
    // "scripts/gui/guildbuttons.lua") and shows the request tab. The entry
    // must outlive the window; countries are never removed during play.
    void SetCountry(TCountryEntry* country);
    // The request tab: the body text and buttons for the first request.
    void ShowRequest();
    // The name tab: the member's description.
    void ShowDescription();
    // The request tab again, after the career skipped a day.
    void Refresh() { ShowRequest(); }

    // Accept, deliver, leave and the two tabs.
    bool OnMessage(TMessage* message) override;

    // What the screen shows now (null when not built or refused).
    TImage* GetPortrait() const { return mPortrait; }
    TText* GetRequestText() const { return mRequestText; }
    TWindow* GetPanel() const { return mPanel; }
    TWindow* GetTabPage() const { return mTabPage; }
    TShadowedButton* GetMainButton() const { return mMainButton; }
    TShadowedButton* GetLaterButton() const { return mLaterButton; }
    TButton* GetCloseButton() const { return mCloseButton; }
    TButton* GetDescriptionTab() const { return mDescriptionTab; }
    TButton* GetRequestTab() const { return mRequestTab; }

private:
    struct TRequestView;

    void BuildPanel(const TString& memberName);
    TButton* AddTab(const char* name, const char* picture, const TString& label, int size, const TColor& colour,
                    int x, int y);
    void LoadCloseButton();
    // The tab page emptied, the chosen tab in front.
    void ClearTabPage(bool requestInFront);
    TRequestView ChooseRequestView();
    TRequestView HintElsewhere();
    void AddRequestButtons(const TRequestView& view);
    void AddBadge();
    void Accept();
    void Deliver();
    void CloseGuild();
    const QuestStatus* FirstRequest() const;

    TImage* mPortrait = nullptr;
    TText* mRequestText = nullptr;
    TWindow* mPanel = nullptr;
    TWindow* mTabPage = nullptr;
    TShadowedButton* mMainButton = nullptr;
    TShadowedButton* mLaterButton = nullptr;
    TButton* mCloseButton = nullptr;
    TButton* mDescriptionTab = nullptr;
    TButton* mRequestTab = nullptr;
    uint8_t mJustAccepted = 0;
    TCountryEntry* mCountry = nullptr;
    std::shared_ptr<TSound> mClickSound;
};
