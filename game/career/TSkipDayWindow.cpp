/*
 * Plays a timed transition inside a modal and moves the game on by one day when it ends. Init
 * turns the style's length and percentages into tick marks, adds the pictures and the mouse
 * blocker, and starts the timer. Each tick compares mElapsed with those marks to set the
 * background's alpha, then advances mElapsed and turns the dial, which PostDraw paints separately
 * because it is not a child window. Once mElapsed has reached mTotalTime, the next tick calls
 * Finish instead.
 */
#include "career/TSkipDayWindow.h"

#include "career/TCarreer.h"
#include "core/windows/TImage.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowStyle.h"
#include "minigames/TClockDial.h"
#include "platform/renderer/TTexture.h"
#include "shell/widgets/AdoptChild.h"
#include "shell/widgets/TBlockerWindow.h"
#include "state/TGameCalendar.h"

#include <algorithm>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr const char* kBackgroundPicture = "backgrounds/skipdaybg";
constexpr const char* kClockBackgroundPicture = "gui/clockbg";
constexpr const char* kPictureName = "skipday_bg";
constexpr int kDialX = 512;
constexpr int kDialY = 350;
// The dial's background lies this far left of and above the dial.
constexpr int kClockBackgroundLeft = 97;
constexpr int kClockBackgroundUp = 63;

TImage* NamedPicture(const char* picture, float alpha)
{
    auto* image = new TImage(true);
    image->SetName(kPictureName);
    image->SetTexture(TTexture::Get(picture, 0), 1.0f);
    image->SetAlpha(alpha);
    return image;
}

}  // namespace

TWindow* TSkipDayWindow::Create()
{
    return new TSkipDayWindow();
}

TSkipDayWindow::TSkipDayWindow()
{
    mRect = TRect(0, 0, kScreenWidth, kScreenHeight);
}

TSkipDayWindow::~TSkipDayWindow() = default;

void TSkipDayWindow::Init(TWindowStyle& style)
{
    TWindow::Init(style);
    // A transition cannot run backwards: a negative length ends it at once.
    mTotalTime = float(std::max(0, style.GetInt("total_time", kDefaultTotalTime)));
    const int fadeIn = style.GetInt("fadein_percent", kDefaultFadePercent);
    const int fadeOut = style.GetInt("fadeout_percent", kDefaultFadePercent);
    // With the defaults of 200 ticks and 20 percent, the fade-in ends at tick 40 and the fade-out
    // starts at tick 160; the whole takes about 6.4 seconds.
    mFadeInEnd = mTotalTime * float(fadeIn) / 100.0f;
    mFadeOutStart = mTotalTime - mTotalTime * float(fadeOut) / 100.0f;
    mElapsed = 0.0f;

    mDial = std::make_unique<TClockDial>();
    mDial->Load();
    mDial->SetPosition(kDialX, kDialY);
    mBackground = AdoptChild(this, NamedPicture(kBackgroundPicture, 0.0f));
    mClockBackground = AdoptChild(this, NamedPicture(kClockBackgroundPicture, 1.0f));
    if (mClockBackground)
        mClockBackground->MoveTo(kDialX - kClockBackgroundLeft, kDialY - kClockBackgroundUp);
    auto* blocker = new TBlockerWindow();
    blocker->Resize(kScreenWidth, kScreenHeight);
    AdoptChild(this, blocker);
    SetTimer(kTickMs, true, true, false);
}

void TSkipDayWindow::PostDraw()
{
    if (mDial)
        mDial->Draw();
}

// With the default marks, tick 20 gives 0.5, ticks 41 to 159 give -1 and tick 180 gives 0.5 again.
// If the two fades overlap, the fade-in wins because it is tested first. The span tests prevent a
// division by zero.
float TSkipDayWindow::FadeAlpha() const
{
    if (mElapsed <= mFadeInEnd)
        // Without a fade-in the picture is there from the first tick.
        return mFadeInEnd > 0.0f ? mElapsed / mFadeInEnd : 1.0f;
    if (mElapsed >= mFadeOutStart) {
        const float span = mTotalTime - mFadeOutStart;
        return span > 0.0f ? (mTotalTime - mElapsed) / span : 1.0f;
    }
    return -1.0f;
}

bool TSkipDayWindow::OnTimer()
{
    // This comes before the division by mTotalTime below, so a length of 0 finishes on the first
    // tick and never divides.
    if (mElapsed >= mTotalTime) {
        Finish();
        return false;
    }
    const float alpha = FadeAlpha();
    if (alpha >= 0.0f && mBackground)
        mBackground->SetAlpha(alpha);
    mElapsed += 1.0f;
    // One turn beyond the first: the pie shows the share of the night gone
    // and the pointer keeps turning the same way.
    if (mDial)
        mDial->Update(1.0f + mElapsed / mTotalTime);
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->Invalidate();
    return true;
}

// The day must pass before the screen is refreshed, or it would still show the old one. The pop
// comes last, and neither this method nor OnTimer touches a member after it.
void TSkipDayWindow::Finish()
{
    if (TGameCalendar* calendar = GetGameCalendar())
        calendar->AdvanceDays(1);
    if (TCarreer* career = TCarreer::GetInstance())
        career->RefreshCurrentScreen();
    if (TWindowManager* manager = TWindowManager::GetInstance())
        manager->DoPopModal(kModalName);
}
