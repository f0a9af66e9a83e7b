// TWinery: one winery the player owns. Its vineyard harvests a grape variety
// every day once planted, and the winery bottles its chosen blend every day
// from the supplies and grapes in stock. Records register with the game
// calendar while one exists, which lets them pass days.
#pragma once

#include "core/base/TString.h"
#include "state/WineKind.h"

#include <cstdint>

class TPlayerState;
struct TBlend;

class TWinery {
public:
    TWinery();
    ~TWinery();
    TWinery(const TWinery&) = delete;
    TWinery& operator=(const TWinery&) = delete;

    // The wine in production: its kind, and as quantity the bottles per day.
    const TWineLot& GetLot() const { return mLot; }
    TWineLot& GetLot() { return mLot; }
    void SetLot(const TWineLot& lot) { mLot = lot; }
    int GetTotalProduction() const { return mTotalProduction; }
    void SetTotalProduction(int total) { mTotalProduction = total; }
    // 1 while the winery produces a chosen blend.
    int GetStage() const { return mStage; }
    // Also rebuilds the HUD's wineries status while the career shows it.
    void SetStage(int stage);
    // 1 once the vineyard is planted.
    int GetGrapesStage() const { return mGrapesStage; }
    void SetGrapesStage(int stage) { mGrapesStage = stage; }
    int GetGrapesProduction() const { return mGrapesProduction; }
    void SetGrapesProduction(int units) { mGrapesProduction = units; }
    const TString& GetGrapeVariety() const { return mGrapeVariety; }
    void SetGrapeVariety(const TString& grape) { mGrapeVariety = grape; }
    int GetHireValue() const { return mHireValue; }
    void SetHireValue(int price) { mHireValue = price; }
    int GetHireProduction() const { return mHireProduction; }
    void SetHireProduction(int units) { mHireProduction = units; }
    bool IsPaused() const { return mPaused != 0; }
    void SetPaused(bool paused) { mPaused = paused ? 1 : 0; }
    TPlayerState* GetOwner() const { return mOwner; }
    // A null owner is ignored.
    void SetOwner(TPlayerState* owner);
    // The winery definition's seedbed rows belong to the vineyard game.
    void SetSeedbedRows(int) {}

    // The lot's blend exists and the stock holds one bottle's supplies.
    bool HasSupplies() const;
    // The lot's blend exists and the seeds hold one bottle's grapes.
    bool HasGrapes() const;

    // One day of grapes from the vineyard into the seeds.
    void Harvest();
    // One day of bottling, as far as the stock allows.
    void Produce();
    // n days, each a harvest and a day of bottling unless paused.
    void OnDaysPassed(int days);

private:
    const TBlend* GetBlend() const;
    // Bottles the stock allows of the wanted count, in 64 bits.
    int64_t LimitByStock(const TBlend& blend, int64_t wanted) const;

    TWineLot mLot;
    int mTotalProduction = 0;
    int mStage = 0;
    int mGrapesStage = 0;
    int mGrapesProduction = 0;
    TString mGrapeVariety;
    int mHireValue = 0;
    int mHireProduction = 0;
    TPlayerState* mOwner = nullptr;
    uint8_t mPaused = 0;
};
