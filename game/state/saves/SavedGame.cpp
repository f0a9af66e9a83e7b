// Whole saved games: the logo, saving and loading a game section by
// section, the tutorial's place, and the summaries the profile and ranking
// windows show.
#include "state/saves/TProfileManager.h"
#include "core/base/DebugLog.h"

#include "core/prefs/TPrefs.h"
#include "core/xml/TXmlNode.h"
#include "state/CareerViews.h"
#include "state/TPlayerState.h"
#include "state/saves/SafeNames.h"
#include "state/saves/SaveXml.h"
#include "state/settings/TSettings.h"

#include <cstring>

namespace {

constexpr int kGlobal = TPrefs::kGlobalUser;

void WriteLogo(TXmlNode* profile, const LogoInfo& logo)
{
    TXmlNode* element = ReplaceSection(profile, "logo");
    AddInt(element, "text_size", logo.mTextSize);
    AddText(element, "text_colors", logo.mTextColors);
    AddText(element, "text_style", logo.mTextStyle);
    AddInt(element, "text_scroll", logo.mTextScroll);
    AddText(element, "company_name", logo.mCompanyName);
    AddText(element, "ornament", logo.mOrnament);
    AddText(element, "bg", logo.mBackground);
    AddInt(element, "pos_y", logo.mPosY);
    AddInt(element, "pos_x", logo.mPosX);
    AddText(element, "logoCreated", logo.mLogoCreated ? "true" : "false");
}

// Every field but the created flag; the names that pick pictures and the
// font only when they are plain asset names.
LogoInfo ReadLogo(const TXmlNode* element)
{
    LogoInfo logo;
    logo.mBackground = PlainAssetName(ChildText(element, "bg"), "logo background");
    logo.mOrnament = PlainAssetName(ChildText(element, "ornament"), "logo ornament");
    logo.mTextStyle = PlainAssetName(ChildText(element, "text_style"), "logo font");
    logo.mCompanyName = ChildText(element, "company_name");
    logo.mTextColors = ChildText(element, "text_colors");
    logo.mTextScroll = ChildInt(element, "text_scroll");
    logo.mPosX = ChildInt(element, "pos_x");
    logo.mPosY = ChildInt(element, "pos_y");
    logo.mTextSize = ChildInt(element, "text_size");
    return logo;
}

}  // namespace

void TProfileManager::SaveLogo(const TString& name)
{
    TPlayerState* player = GetPlayerState();
    const int index = FindProfile(name);
    if (!player || index < 0)
        return;
    SetActiveIndex(index);
    // What the kept document gained since the last store is not the
    // profile's: the logo goes into the stored game.
    RereadDocument();
    WriteLogo(WritableProfile(), player->GetLogo());
    StoreDocument();
}

void TProfileManager::LoadLogo(const TString& name)
{
    TPlayerState* player = GetPlayerState();
    const int index = FindProfile(name);
    if (!player || index < 0)
        return;
    SetActiveIndex(index);
    ReadPlayerLogo();
    Prefs()->Save();
}

void TProfileManager::ReadPlayerLogo()
{
    const TXmlNode* element = Child(ProfileElement(), "logo");
    LogoInfo& logo = GetPlayerState()->GetLogo();
    logo = ReadLogo(element);
    logo.mLogoCreated = std::strcmp(ChildText(element, "logoCreated").CStr(), "true") == 0 ? 1 : 0;
}

// The profile a game is saved into or loaded from becomes the active one
// and the last user (written with the load's or the save's one write); -1
// (nothing changes) without a player state or profile.
int TProfileManager::SelectForGame(const TString& name)
{
    const int index = GetPlayerState() ? FindProfile(name) : -1;
    if (index < 0)
        return -1;
    SetActiveIndex(index);
    Prefs()->SetInt("last_user", index, kGlobal, false);
    return index;
}

// The game starts from the stored one (what the kept document gained
// since is not the profile's), and the store is written once, at the end.
bool TProfileManager::SaveGame(const TString& name)
{
    TPlayerState* player = GetPlayerState();
    const int index = SelectForGame(name);
    if (!player || index < 0)
        return false;
    TPrefs* prefs = Prefs();
    RereadDocument();
    WriteLogo(WritableProfile(), player->GetLogo());
    WriteMoney();
    WriteCalendar();
    WriteCurrentScene();
    WriteCurrentScreen();
    WriteWineries();
    WriteBlends();
    WriteCountries();
    WriteInventory();
    WriteWines();
    WriteQualityRecords();
    WriteSupplyPrices();
    if (player->IsTutorialCompleted())
        WriteTutorialCompleted();
    if (GetCurrentGameMode() == kCareerMode) {
        prefs->SetInt("data_saved", 1, index, false);
        if (!player->IsTutorialCompleted())
            SaveTutorialChapter();
    } else {
        prefs->SetInt("freeMode_data_saved", 1, index, false);
    }
    WritePriceRecords();
    WriteLocationKeys();
    WriteQuestKeys();
    WriteMinigames();
    WriteProductionSettings();
    WriteGameOverFlag();
    if (!StoreDocument()) {
        DebugLog("The game of %s could not be saved", name.CStr());
        return false;
    }
    DebugLog("The game of %s is saved", name.CStr());
    return true;
}

void TProfileManager::SaveBeforeQuit()
{
    if (TPlayerState* player = GetPlayerState())
        SaveGame(player->GetProfileName());
}

// The caller has reset the player state.
void TProfileManager::LoadGame(const TString& name)
{
    TPlayerState* player = GetPlayerState();
    const int index = SelectForGame(name);
    if (!player || index < 0)
        return;
    TPrefs* prefs = Prefs();
    RereadDocument();
    ReadMoney();
    ReadPlayerLogo();
    ReadCalendar();
    ReadWineries();
    ReadBlends();
    ReadCountries();
    ReadInventory();
    ReadWines();
    ReadQualityRecords();
    ReadSupplyPrices();
    ReadCurrentScene();
    ReadCurrentScreen();
    player->SetTutorialCompletedFlag(ReadTutorialCompleted() ? 1 : 0);
    player->SetFreeModeSaved(prefs->GetInt("freeMode_data_saved", 0, index) == 1 ? 1 : 0);
    ReadPriceRecords();
    ReadLocationKeys();
    ReadQuestKeys();
    ReadMinigames();
    ReadProductionSettings();
    ReadGameOverFlag();
    // The selection is kept.
    prefs->Save();
}

void TProfileManager::SaveTutorialChapter()
{
    TCareerController* career = GetCareerController();
    TXmlNode* tutorial = ReplaceSection(CareerBranch(true), "tutorial");
    AddText(tutorial, "completed", "0");
    AddText(tutorial, "chapter", career ? career->GetCurrentTaskName() : TString());
}

TString TProfileManager::LoadTutorialChapter()
{
    return ChildText(Child(CareerBranch(false), "tutorial"), "chapter");
}

void TProfileManager::ReadCareerSummary(const TString& name, ProfileSummary& summary)
{
    ReadSummary(name, "carreer_mode", true, summary);
}

void TProfileManager::ReadFreeModeSummary(const TString& name, ProfileSummary& summary)
{
    ReadSummary(name, "free_mode", false, summary);
}

// A name that matches no profile gives an empty summary and selects nothing.
void TProfileManager::ReadSummary(const TString& name, const char* branchName, bool career, ProfileSummary& summary)
{
    summary = ProfileSummary();
    TPrefs* prefs = Prefs();
    const int index = FindProfile(name);
    if (!prefs || index < 0)
        return;
    SetActiveIndex(index);
    RereadDocument();
    FillSummary(ProfileElement(), branchName, career, summary);
    prefs->Save();
}

void TProfileManager::PeekSummary(const TString& name, bool career, ProfileSummary& summary) const
{
    summary = ProfileSummary();
    const int index = FindProfile(name);
    if (index < 0)
        return;
    std::unique_ptr<TXmlNode> document = ReadStoredDocument(index);
    const TXmlNode* profile = document ? document->FindChild("profile") : nullptr;
    FillSummary(profile, career ? "carreer_mode" : "free_mode", career, summary);
}

// A branch without entries leaves the summary empty, logo and all.
void TProfileManager::FillSummary(const TXmlNode* profile, const char* branchName, bool career,
                                  ProfileSummary& summary)
{
    const TXmlNode* branch = Child(profile, branchName);
    if (CountEntries(branch) == 0)
        return;
    if (career) {
        summary.mLegendaryComplete = ChildInt(branch, "vinoultimae_complete") != 0 ? 1 : 0;
        summary.mLegendaryPieces = ChildInt(branch, "vinoultimae_pieces");
    }
    summary.mBlends = CountEntries(Child(branch, "wine_blends"));
    summary.mWineries = CountEntries(Child(branch, "wineries"));
    summary.mSpecialBlends = ChildInt(branch, "special_blends");
    summary.mWeeks = ChildInt(branch, "game_days");
    summary.mDays = ChildInt(branch, "game_weeks");
    summary.mTotalIncome = ChildInt(branch, "total_income");
    summary.mMoney = ChildInt(branch, "money");
    summary.mLogo = ReadLogo(Child(profile, "logo"));
}
