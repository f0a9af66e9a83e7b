// TSceneWindow: the screen of one wine country: a slowly scrolling sky, the
// country's landscape with its name in a frame at the top left, and up to
// five buildings (winery, cellar, guild, supplier, port). A building's click
// asks the career for its screen (game messages 1003 to 1007); a winery the
// player does not own offers itself for sale through "scripts/buyWinery.lua",
// which buys it by calling buyWinery.
//
// The career makes one whenever it enters the scene: it adds it, calls Build
// with the current scene and, after a journey, BuildTooltips. While it lives
// it binds buyWinery, getOfferText and getNomoneyText in the main script.
#pragma once

#include "core/windows/TImage.h"

#include <memory>

class TSceneBuilding;
class TSprite;
class TText;

class TSceneWindow : public TImage {
    VL_WINDOW_IDENTITY(TSceneWindow, TImage)

public:
    // The sky's step per 32 ms tick and its cycle.
    static constexpr float kScrollStep = 0.125f;
    static constexpr float kSkyWidth = 1024.0f;

    TSceneWindow();
    ~TSceneWindow() override;

    // The country's sky, landscape, name and buildings; the sky's timer.
    void Build(const TString& scene);
    // The country's arrival hints ("scripts/scenewindows/<scene>.lua"),
    // without those of the buildings the scene lacks.
    void BuildTooltips();

    // The sky behind the children.
    void Draw() override;
    // The buttons' names ("show_winery", ...), of any type.
    bool OnMessage(TMessage* message) override;
    // One step of the sky.
    bool OnTimer() override;

    // Scripts: buyWinery, getOfferText and getNomoneyText.
    void BuyWinery();
    TString GetOfferText();
    TString GetNomoneyText();

    const TString& GetSceneName() const { return mSceneName; }
    TImage* GetBackground() const { return mBackground; }
    TText* GetNameText() const { return mNameText; }
    // The building of that name ("winery", ...), null when not built.
    TSceneBuilding* GetBuilding(const TString& name) const;
    int GetPrice() const { return mPrice; }
    // The sky halves' left edges and the cycle's progress.
    float GetSkyX(int half) const;
    float GetScroll() const { return mScroll; }

private:
    void AddBuilding(TSceneBuilding*& field, const char* building, const char* button);
    void ClickWinery();
    // Removes and deletes the window of that name under `root`, when there is one.
    static void DeleteNamed(TWindow* root, const char* name);

    int32_t mPrice = 0;
    // Whether the price of this scene's winery was read from the data.
    bool mPriceRead = false;
    TString mSceneName;
    TText* mNameText = nullptr;
    TSceneBuilding* mWinery = nullptr;
    TSceneBuilding* mCellar = nullptr;
    TSceneBuilding* mGuild = nullptr;
    TSceneBuilding* mSupplier = nullptr;
    TSceneBuilding* mPort = nullptr;
    TImage* mBackground = nullptr;
    std::shared_ptr<TSprite> mSky[2];
    float mScroll = 0.0f;
    float mScrollStep = kScrollStep;
};
