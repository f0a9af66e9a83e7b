/*
 * Builds one ranking row as child windows. Setup copies the entry, lays down the two boxes, then
 * adds the texts, because children added later lie in front. It removes nothing from an earlier
 * call, so a row is set up once and the ranking makes new rows for every page.
 */
#include "shell/ranking/TRankEntryWnd.h"

#include "core/text/TTextLayout.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "platform/renderer/TTexture.h"
#include "shell/GameStrings.h"

namespace {

constexpr const char* kFont = "fonts/amano.mvec";
constexpr int kFontSize = 32;
constexpr int kTextTop = 16;
constexpr int kTextHeight = 48;
constexpr int kLeftMiddle = kVAlignCenter;
constexpr int kCentred = kHAlignCenter | kVAlignCenter;

}  // namespace

TWindow* TRankEntryWnd::Create()
{
    return new TRankEntryWnd();
}

void TRankEntryWnd::Setup(const RankEntry& entry)
{
    mEntry = entry;
    AddPicture("gui/ranking/namebox", 0);
    AddPicture("gui/ranking/scorebox", 180);
    // The position counts from 0 and the place from 1: position 5 reads "6.".
    AddText(TString::Format("%d.", mEntry.mPosition + 1), 12, 40, kLeftMiddle);
    AddText(mEntry.mName + ": ", 48, 250, kLeftMiddle);
    AddText(GameString("weeklyincome", TString::Format("%d", mEntry.mWeeklyIncome)), 180, 180, kCentred);
    // Each bonus has its own fixed x, so a missing one leaves a gap and the columns line up from
    // row to row. On screen the wineries bonus (410) stands left of the blends bonus (525).
    if (mEntry.mBlendsBonus)
        AddText(TString::Format("+ %d", kBlendsBonus), 525, 100, kCentred);
    if (mEntry.mWineriesBonus)
        AddText(TString::Format("+ %d", kWineriesBonus), 410, 100, kCentred);
    if (mEntry.mLegendaryBonus)
        AddText(TString::Format("+ %d", kLegendaryBonus), 640, 100, kCentred);
    AddText(TString::Format("%d", RankScore(mEntry)), 780, 160, kCentred);
    FitToChildren();
}

void TRankEntryWnd::AddPicture(const char* name, int x)
{
    auto* picture = new TImage(true);
    picture->SetTexture(TTexture::Get(name, 0), 1.0f);
    // A refused child still belongs to the caller, so it is deleted here and the row goes on
    // without it.
    if (!AddChild(picture, true)) {
        delete picture;
        return;
    }
    picture->MoveTo(x, 0);
}

void TRankEntryWnd::AddText(const TString& text, int x, int width, int alignment)
{
    auto* label = new TText(true);
    const TColor black(0.0f, 0.0f, 0.0f, 1.0f);
    label->Setup(text, width, kTextHeight, alignment, kFont, kFontSize, &black);
    if (!AddChild(label, true)) {
        delete label;
        return;
    }
    label->MoveTo(x, kTextTop);
}
