// TProfileManagerWnd: the players' screen (script type "ProfileWindow"). A
// list of every profile, one toggle button each, scrolled five at a time;
// beside it the selected profile's name, winery logo and four lines of its
// career (legendary-wine pieces, time played, money, blends). The player
// chooses a profile by clicking it, makes a new one, renames or deletes the
// selected one (through the name dialog "scripts/neweditname.lua" and the
// question "scripts/deleteprofileverify.lua", which call back "SetProfile"
// and "deleteProfile"), and OK closes the screen. The selection is always
// the game's active profile, and the title screen follows it.
#pragma once

#include "core/windows/TImage.h"
#include "state/saves/TProfileManager.h"

#include <memory>
#include <vector>

class TButton;
class TSound;
class TText;

class TProfileManagerWnd : public TImage {
    VL_WINDOW_IDENTITY(TProfileManagerWnd, TImage)

public:
    // Rows of the list.
    static constexpr int kRowHeight = 40;
    static constexpr int kFirstRowTop = 10;
    static constexpr int kVisibleRows = 5;
    // The glide covers this share of the way left per tick of 32 ms.
    static constexpr float kGlideShare = 0.6f;
    static constexpr uint32_t kTick = 32;

    // Builds the list, the panel and the buttons, selects the player
    // state's profile (else the first), binds "deleteProfile" and pops up.
    TProfileManagerWnd();
    // Unbinds "deleteProfile" and "SetProfile".
    ~TProfileManagerWnd() override;

    // Presses of the list's entries select; the panel's buttons and the new
    // button open their dialogs or close the screen; the scroll buttons
    // move the list and let their presses go on.
    bool OnMessage(TMessage* message) override;
    // One step of the list's glide to its row.
    bool OnTimer() override;

    // One entry per profile of the store, the list back at its top.
    void RefreshList();
    // The edit and delete buttons while there are profiles; the scroll
    // buttons while more than five are listed.
    void UpdateButtons(bool listEmpty);
    // Makes the profile the selected and active one and shows it.
    void ShowProfile(const TString& name);

    // Script functions.
    // "SetProfile" of the new-name dialog.
    void SetProfileNew(TString name);
    // "SetProfile" of the rename dialog. A name another profile has, in any
    // case, changes nothing; the selected profile may change its own case.
    void SetProfileEdit(TString name);
    // "deleteProfile": deletes the selected profile.
    void DeleteSelectedProfile();

    const TString& GetSelectedName() const { return mSelectedName; }
    const std::vector<TString>& GetNames() const { return mNames; }
    int GetScrollIndex() const { return mScrollIndex; }
    TWindow* GetList() const { return mList; }
    TWindow* GetInfoPanel() const { return mInfoPanel; }
    TText* GetTitleText() const { return mTitleText; }
    TText* GetPiecesText() const { return mPiecesText; }
    TText* GetElapsedText() const { return mElapsedText; }
    TText* GetMoneyText() const { return mMoneyText; }
    TText* GetBlendsText() const { return mBlendsText; }
    TImage* GetLogoImage() const { return mLogoImage; }

private:
    void BuildButtons();
    void AddEntry(int index, const TString& name);
    // The list's entry of that name, when it is a button.
    TButton* Entry(const TString& name) const;
    bool HandleListPress(const TString& name);
    void StartScroll(int index);
    void OpenNameDialog(const char* title, const TString& body, void (TProfileManagerWnd::*handler)(TString));
    void ShowStatistics();
    // The text of the panel: made at the first showing, replaced later.
    void ShowPanelText(TText*& text, const TString& shown, int x, int y, int width, int height, int flags, int size);
    void ShowLogo();
    void ClearPanel();
    static void RefreshMenu(TWindow* current);

    std::vector<TString> mNames;
    TText* mPiecesText = nullptr;
    TText* mElapsedText = nullptr;
    TText* mBlendsText = nullptr;
    TText* mMoneyText = nullptr;
    TText* mTitleText = nullptr;
    TImage* mLogoImage = nullptr;
    TWindow* mList = nullptr;
    TWindow* mViewport = nullptr;
    TWindow* mInfoPanel = nullptr;
    ProfileSummary mSummary;
    TString mSelectedName;
    TString mEnteredName;
    TString mTimerName;
    int32_t mScrollIndex = 0;
    int32_t mEntryCount = 0;
    std::shared_ptr<TSound> mPopupSound;
};
