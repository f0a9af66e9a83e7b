// The fader window.
#include "shell/widgets/TFaderWindow.h"

#include "core/windows/TText.h"
#include "core/windows/TWindowManager.h"
#include "core/windows/TWindowStyle.h"

#include <cmath>

namespace {

// The fade ends once the alpha is this close to the final one.
constexpr float kCloseEnough = 0.001f;

void ListenToMouse(TWindow* window, bool listen)
{
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager)
        return;
    if (listen)
        manager->AddMouseListener(window);
    else
        manager->RemoveMouseListener(window);
}

}  // namespace

TWindow* TFaderWindow::Create()
{
    return new TFaderWindow();
}

TFaderWindow::TFaderWindow() : TImage(true) {}

TFaderWindow::~TFaderWindow()
{
    ListenToMouse(this, false);
}

void TFaderWindow::Init(TWindowStyle& style)
{
    TImage::Init(style);
    mWait = style.GetInt("wait", 0);
    mSkip = style.GetBool("skip", true) ? 1 : 0;
    mStartAlpha = float(style.GetNumber("startalpha", 0.0));
    SetAlpha(mStartAlpha);
    if (mSkip)
        ListenToMouse(this, true);
}

void TFaderWindow::PostInit(TWindowStyle& style)
{
    TWindow::PostInit(style);
    ApplyAlpha();
    mFinalAlpha = float(style.GetNumber("finalalpha", 1.0));
    const int duration = style.GetInt("duration", 5000);
    // The tick count of the fade truncates; below one tick the whole way is
    // one step, so the first tick reaches the final alpha.
    const int ticks = duration / kTick;
    mStep = (mFinalAlpha - GetAlpha()) / float(ticks > 0 ? ticks : 1);
    SetTimer(kTick, true, true, false);
}

bool TFaderWindow::OnTimer()
{
    if (mWait > 0) {
        mWait -= kTick;
        return true;
    }
    SetAlpha(GetAlpha() + mStep);
    ApplyAlpha();
    if (std::fabs(GetAlpha() - mFinalAlpha) > kCloseEnough)
        return true;
    ListenToMouse(this, false);
    return false;
}

bool TFaderWindow::OnMouseDown(const TPoint&)
{
    if (!mSkip)
        return false;
    Finish();
    return true;
}

void TFaderWindow::Finish()
{
    // A skipped fade always ends fully shown, whatever its final alpha.
    SetAlpha(1.0f);
    ApplyAlpha();
    // The released timer task ends at its next pass without calling us.
    ReleaseTimer();
    ListenToMouse(this, false);
}

void TFaderWindow::ApplyAlpha()
{
    TWindowFader fader(GetAlpha());
    VisitChildren(fader, false);
}

bool TWindowFader::Process(TWindow* window)
{
    if (TText* text = WindowCast<TText>(window))
        text->SetAlpha(mAlpha);
    else if (TImage* image = WindowCast<TImage>(window))
        image->SetAlpha(mAlpha);
    window->VisitChildren(*this, false);
    return true;
}
