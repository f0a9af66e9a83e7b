// TRankingWnd: the ranking screen (script type "Ranking"). It scores every
// profile's saved game, for the career or the free mode, and lists them five
// rows to a page, highest score first. Its script gives it the page buttons
// "nextpage" and "prevpage" and the page counter "pagetext"; the window adds
// the mode's title, which slides across a strip when the arrow switches the
// mode, and the rows. Reading the profiles leaves the store's active profile
// as it was.
#pragma once

#include "core/windows/TWindow.h"
#include "shell/ranking/RankScore.h"

#include <memory>
#include <vector>

class TButton;
class TImage;
class TSound;
class TText;

class TRankingWnd : public TWindow {
    VL_WINDOW_IDENTITY(TRankingWnd, TWindow)

public:
    static constexpr int kRowsPerPage = 5;
    static constexpr int kCareerMode = 0;
    static constexpr int kFreeMode = 1;

    // Binds "NextPage", "PrevPage" and "PlayCloseSound".
    TRankingWnd();
    // Unbinds them.
    ~TRankingWnd() override;

    // Links the page controls, builds the titles and the mode switch, then
    // reads the profiles and shows the first page.
    void PostInit(TWindowStyle& style) override;
    // The mode switch ("change_mode"): the other mode's ranking on the same
    // page, its title sliding in. Never consumes.
    bool OnMessage(TMessage* message) override;
    // One step of the titles' slide; false once they rest.
    bool OnTimer() override;

    // Script functions.
    void NextPage();
    void PrevPage();
    void PlayCloseSound();

    // Reads every profile of the chosen mode, sorts and shows the page.
    void Refresh();
    void ShowPage();

    int GetMode() const { return mMode; }
    int GetPage() const { return mPage; }
    int GetPageCount() const { return mPageCount; }
    const std::vector<RankRecord>& GetRecords() const { return mRecords; }
    TWindow* GetRows() const { return mRows; }
    TText* GetCareerTitle() const { return mCareerTitle; }
    TText* GetFreeTitle() const { return mFreeTitle; }
    TButton* GetModeButton() const { return mModeButton; }
    TImage* GetModeArrow() const { return mModeArrow; }

private:
    void LinkPageControls();
    void BuildTitles();
    TText* AddTitle(TWindow* strip, const char* label, int x);
    void BuildModeSwitch();
    void ShowModeSwitch();
    void ReadRecords();

    std::vector<RankRecord> mRecords;
    int32_t mPage = 0;
    int32_t mPageCount = 0;
    TWindow* mRows = nullptr;
    TText* mPageText = nullptr;
    TButton* mNextPage = nullptr;
    TButton* mPrevPage = nullptr;
    TText* mCareerTitle = nullptr;
    TText* mFreeTitle = nullptr;
    TButton* mModeButton = nullptr;
    TImage* mModeArrow = nullptr;
    int32_t mMode = kCareerMode;
};
