// TPlayerState: the state of the running career or free game. Money and
// total income, the stock, the owned and unlocked wineries, the known blends,
// the quality, price and supply-price records, the countries with their
// requests, the production reached per winery and blend, the legendary
// wine's progress, the award and event flags that screens consume, the
// player's logo, the music player, and the links to the HUD windows that
// show all this. One instance lives from the main menu to the program's end;
// every career and free game resets it and loads a saved game into it.
//
// Functions named as the quest and tutorial scripts know them (GiveMoney,
// HasThisLot, UnlockQuest...) take and return what the script binding
// converts, so the career binds them as they are.
#pragma once

#include "core/base/TString.h"
#include "state/LogoInfo.h"
#include "state/PlayerRecords.h"
#include "state/TInventoryStore.h"
#include "state/TMusicPlayer.h"
#include "state/WineKind.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class TCareerHudView;
class TMoneyView;
class TRequestListView;
class TStatusBarView;
class TTexture;
class TWinery;
class TXmlNode;

// Money and total income stay within 0 to this.
constexpr int kMaxMoney = 999999999;

class TPlayerState {
public:
    // Also an empty logo texture (when the display can make one) and, in the
    // platform, the listener that draws the logo again after display restores.
    TPlayerState();
    ~TPlayerState();
    TPlayerState(const TPlayerState&) = delete;
    TPlayerState& operator=(const TPlayerState&) = delete;

    // Empties the game: stock, logo texture, wineries (they leave the
    // calendar), blends, records, countries, legendary progress, key maps,
    // money; resets the calendar. Links, flags, the profile name, the scene
    // and the logo description stay.
    void ResetPlayerState();

    // HUD links, set by each window while it exists (null: none). The career
    // HUD is handed to the stock as well.
    void SetMoneyDisplay(TMoneyView* display) { mMoneyDisplay = display; }
    void SetRequestListDisplay(TRequestListView* display) { mRequestList = display; }
    void SetStatusBar(TStatusBarView* bar) { mStatusBar = bar; }
    void SetCareerGui(TCareerHudView* hud);
    // The links as they are: a window that goes clears only its own.
    TMoneyView* GetMoneyDisplay() const { return mMoneyDisplay; }
    TRequestListView* GetRequestListDisplay() const { return mRequestList; }
    TStatusBarView* GetStatusBar() const { return mStatusBar; }
    TCareerHudView* GetCareerGui() const { return mCareerHud; }

    // Money. Every change is worked out in 64 bits and held within 0 to
    // kMaxMoney.
    int GetMoney() const { return mMoney; }
    void SetMoney(int money);
    // Sales and purchases: a positive amount also counts as income.
    void AddMoney(int amount);
    // Script: as AddMoney without income; the money effect plays only while
    // the career shows its HUD.
    void GiveMoney(int amount);
    // Script: money less the amount; the counter is not told.
    void RemoveMoney(int amount);
    int GetTotalIncome() const { return mTotalIncome; }
    // Loading: taken as it is.
    void SetTotalIncome(int income) { mTotalIncome = income; }

    // Stock. Each change also marks the career HUD for a refresh.
    TInventoryStore& GetInventory() { return *mInventory; }
    const TInventoryStore& GetInventory() const { return *mInventory; }
    void AddWine(const TWineLot& lot);
    // The number of bottles removed from exactly the lot's kind.
    int RemoveWine(const TWineLot& lot);
    void AddSupply(const TString& name, int count);
    void RemoveSupply(const TString& name, int count);
    void AddSeed(const TString& name, int count);
    void RemoveSeed(const TString& name, int count);

    // Stock, as the scripts see it. A blend name the catalogue lacks names
    // no wine: nothing is given or removed and the answers are 0 and false.
    void GiveSupply(const TString& name, int count) { AddSupply(name, count); }
    void GiveSeed(const TString& name, int count) { AddSeed(name, count); }
    void GiveWine(const TString& blend, uint8_t classification, int count);
    // Bottles of the blend from the classification upward.
    void RemoveWine(const TString& blend, uint8_t classification, int count);
    int GetWineQnt(const TString& blend, uint8_t classification) const;
    bool HasThisLot(const TString& blend, uint8_t classification, int count) const;
    int GetSupplyQnt(const TString& name) const { return mInventory->GetSupplyQuantity(name); }
    int GetSeedQnt(const TString& name) const { return mInventory->GetSeedQuantity(name); }
    // False without an entry, even for a count of 0.
    bool HasThisSupply(const TString& name, int count) const;
    bool HasThisSeed(const TString& name, int count) const;
    // Supply units and grapes in stock together.
    int GetItemsQty() const;
    void GiveItem(const TString& name);
    void RemoveItem(const TString& name);
    bool HasItem(const TString& name) const { return mInventory->HasItem(name); }
    void ClearSeedsAndSupplies();

    // Wineries, by the name of the country scene they stand in. The numbers
    // answer -1 for a winery the player does not own.
    bool OwnsWinery(const TString& name) const { return mWineries.count(name) != 0; }
    // The winery of the career's current scene.
    bool OwnsSceneWinery() const;
    TWinery* FindWinery(const TString& name) const;
    const std::map<TString, std::unique_ptr<TWinery>>& GetWineries() const { return mWineries; }
    int GetWineryProductionStage(const TString& name) const;
    int GetProducedQuality(const TString& name) const;
    int GetProducedBlendType(const TString& name) const;
    int GetWineryProductionQuantity(const TString& name) const;
    bool IsWineryProducingGrapes(const TString& name) const;
    // The winery may be bought, unless it is owned already.
    void UnlockWinery(const TString& name);
    const std::set<TString>& GetUnlockedWineries() const { return mUnlockedWineries; }
    // Fills the winery from "data/wineries.xml" and owns it from then on
    // under the name, which leaves the unlocked wineries.
    void LoadWineryDefinition(const TString& name, TWinery* winery);
    // The same from the file's top element, read once for many wineries.
    void LoadWineryDefinition(const TString& name, TWinery* winery, const TXmlNode* definitions);

    // Blends and records.
    void AddBlend(uint8_t id);
    void GiveBlend(const TString& name);
    bool OwnsThisBlend(const TString& name) const;
    const std::set<uint8_t>& GetKnownBlends() const { return mKnownBlends; }
    // Loading: known without being new.
    void LoadKnownBlend(uint8_t id) { mKnownBlends.insert(id); }
    // Blends learnt since the blends tab last looked, and their flag.
    const std::vector<uint8_t>& GetNewBlends() const { return mNewBlends; }
    bool AreNewBlendsPending() const { return mNewBlendsPending != 0; }
    void ClearNewBlends();
    // Raises an existing record; records come only from the saved game.
    void SetQualityRecord(uint8_t blend, int8_t quality);
    std::map<uint8_t, uint8_t>& GetQualityRecords() { return mQualityRecords; }
    void RecountTopQuality();
    int GetTopQualityCount() const { return mTopQualityCount; }
    // False, and an empty country with price -1, without a record.
    bool GetPriceRecord(const WineKind& kind, PriceRecord& record) const;
    bool GetSupplyPriceRecord(const TString& supply, PriceRecord& record) const;
    // Replaces any record: callers decide whether the price is better.
    void SetPriceRecord(const WineKind& kind, const TString& country, int price);
    void SetSupplyPriceRecord(const TString& supply, const TString& country, int price);
    // Loading: both kinds of record start empty.
    void ClearPriceRecords() { mPriceRecords.clear(); }
    void ClearSupplyPriceRecords() { mSupplyPrices.clear(); }
    const std::map<WineKind, PriceRecord>& GetPriceRecords() const { return mPriceRecords; }
    const std::map<TString, PriceRecord>& GetSupplyPriceRecords() const { return mSupplyPrices; }
    ProductionSetting GetProductionSetting(const TString& winery, uint8_t blend) const;
    // Creates the setting, or raises each value that the new one beats.
    void SetProductionSetting(const TString& winery, uint8_t blend, int quality, int quantity);
    const std::map<TString, std::map<uint8_t, ProductionSetting>>& GetProductionSettings() const
    {
        return mProductionSettings;
    }

    // The legendary wine.
    int GetVinoUltimaePieces() const { return mLegendaryPieces; }
    void SetVinoUltimaePieces(int pieces) { mLegendaryPieces = pieces; }
    void GiveVinoUltimaePiece();
    // At exactly 15 pieces the legendary blend is learnt (each time); the
    // piece pop-up is queued in every case.
    void UpdateVinoUltimaePieces();
    void CompleteVinoUltimae();
    bool IsVinoUltimaeComplete() const { return mLegendaryComplete != 0; }
    void SetVinoUltimaeComplete(uint8_t complete) { mLegendaryComplete = complete; }

    // Countries and their requests; the first request is the current one.
    void UnlockLocation(const TString& country);
    void UnlockQuest(const TString& country, const TString& quest);
    void UnlockAcceptedQuest(const TString& country, const TString& quest);
    void AcceptRequest(const TString& country);
    void FulfilRequest(const TString& country);
    void CloseFirstRequest(const TString& country);
    void RefreshRequests();
    std::map<TString, CountryRecord>& GetCountries() { return mCountries; }
    const std::map<TString, CountryRecord>& GetCountries() const { return mCountries; }

    // Flags with one writer and one consumer, which reads and clears them.
    bool IsLegendaryEventPending() const { return mLegendaryEventPending != 0; }
    void ClearLegendaryEvent() { mLegendaryEventPending = 0; }
    bool IsQualityAwardPending() const { return mQualityAwardPending != 0; }
    void ClearQualityAward() { mQualityAwardPending = 0; }
    bool IsQuantityAwardPending() const { return mQuantityAwardPending != 0; }
    void SetQuantityAwardPending(bool pending) { mQuantityAwardPending = pending ? 1 : 0; }
    void SetTutorialCompleted() { mTutorialCompleted = 1; }
    bool IsTutorialCompleted() const { return mTutorialCompleted != 0; }
    // Loading.
    void SetTutorialCompletedFlag(uint8_t completed) { mTutorialCompleted = completed; }
    bool IsFreeModeSaved() const { return mFreeModeSaved != 0; }
    void SetFreeModeSaved(uint8_t saved) { mFreeModeSaved = saved; }

    // Queries over several parts of the state.
    // What the bottled wine is worth: what the current scene's cellar pays
    // for every bottle (state/WinePrices), held within the 32-bit range.
    int GetInventoryValue() const;
    // Sells every bottle at its value, plus the extra for each bottle of a
    // known blend; income does not grow.
    void SellAllWines(int extra);
    // Whether the player can still buy a ticket out of the current scene,
    // with money or with money and the wine's value.
    bool CanContinue() const;
    // Days the stock lasts the producing wineries; infinite with no need.
    float GetSupplyDaysLeft(const TString& supply) const;
    float GetGrapeDaysLeft(const TString& grape) const;
    bool CanAnyWineryProduce() const;
    // Whether the scene's winery has the stock for one bottle of any known
    // blend.
    bool CanProduceHere() const;
    bool HasEnoughSupplies(const TString& blend) const;

    // Who and where.
    const TString& GetProfileName() const { return mProfileName; }
    void SetProfileName(const TString& name) { mProfileName = name; }
    // The scene last saved or loaded; the career keeps the one it shows.
    const TString& GetCurrentScene() const { return mCurrentScene; }
    void SetCurrentScene(const TString& scene) { mCurrentScene = scene; }
    std::map<TString, int>& GetLocationKeyMap() { return mLocationKeys; }
    std::map<TString, int>& GetQuestKeyMap() { return mQuestKeys; }
    float GetMusicVolume() const { return mMusicVolume; }
    void SetMusicVolume(float volume) { mMusicVolume = volume; }
    float GetEffectsVolume() const { return mEffectsVolume; }
    void SetEffectsVolume(float volume) { mEffectsVolume = volume; }

    // The career's music, jingles and pop-up sound.
    TMusicPlayer& GetMusicPlayer() { return *mMusicPlayer; }

    // The player's logo and the texture it is rendered into.
    LogoInfo& GetLogo() { return mLogo; }
    std::shared_ptr<TTexture>& GetLogoTextureHandle() { return mLogoTexture; }

private:
    // Money changes in 64 bits: held within range, shown, the HUD flagged.
    void ChangeMoney(int64_t amount, bool income, bool effect);
    void GiveMoneyWide(int64_t amount);
    void ShowMoney();
    // The scene the career shows, or the one saved when no career runs.
    TString CurrentScene() const;
    void AppendRequest(const TString& country, const TString& quest, int state);
    QuestStatus* FirstRequest(const TString& country);

    uint8_t mLegendaryComplete = 0;
    int mLegendaryPieces = 0;
    uint8_t mTopQualityCount = 0;
    int mMoney = 0;
    int mTotalIncome = 0;
    TMoneyView* mMoneyDisplay = nullptr;
    TRequestListView* mRequestList = nullptr;
    TStatusBarView* mStatusBar = nullptr;
    TCareerHudView* mCareerHud = nullptr;
    uint8_t mFreeModeSaved = 0;
    uint8_t mLegendaryEventPending = 0;
    uint8_t mQualityAwardPending = 0;
    uint8_t mQuantityAwardPending = 0;
    std::shared_ptr<TTexture> mLogoTexture;
    LogoInfo mLogo;
    std::set<TString> mUnlockedWineries;
    std::map<TString, std::unique_ptr<TWinery>> mWineries;
    std::set<uint8_t> mKnownBlends;
    std::map<uint8_t, uint8_t> mQualityRecords;
    std::map<WineKind, PriceRecord> mPriceRecords;
    std::map<TString, PriceRecord> mSupplyPrices;
    std::map<TString, CountryRecord> mCountries;
    std::map<TString, std::map<uint8_t, ProductionSetting>> mProductionSettings;
    std::unique_ptr<TInventoryStore> mInventory;
    std::unique_ptr<TMusicPlayer> mMusicPlayer;
    float mMusicVolume = 1.0f;
    float mEffectsVolume = 1.0f;
    TString mProfileName;
    std::map<TString, int> mLocationKeys;
    std::map<TString, int> mQuestKeys;
    TString mCurrentScene = "italy";
    std::vector<uint8_t> mNewBlends;
    uint8_t mNewBlendsPending = 0;
    uint8_t mTutorialCompleted = 1;
};

// The instance: created by the main menu, destroyed at the program's end.
void CreatePlayerState();
TPlayerState* GetPlayerState();
void DestroyPlayerState();
