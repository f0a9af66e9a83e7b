/*
 * Shows the career's task and the accepted requests as rows in a content window that slides inside
 * a fixed viewport. Refresh deletes the rows and builds them anew: the task row gives the top for
 * the request rows, and ReadRequestRecord supplies each request's texts and ticks from the quest
 * script. The rows' total height sets how far the list can scroll. A button press changes only the
 * scroll index and starts the timer; OnTimer then moves the content until it reaches that index.
 */
#include "career/TRequestListDisplay.h"

#include "state/GameText.h"
#include "career/QuestSteps.h"
#include "career/TCarreer.h"
#include "core/base/TMessage.h"
#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TLayeredWindow.h"
#include "core/windows/TText.h"
#include "platform/renderer/TTexture.h"
#include "shell/widgets/AdoptChild.h"
#include "state/TPlayerState.h"

#include <cmath>

namespace {

constexpr const char* kTitleFont = "fonts/cbox.mvec";
constexpr int kTitleSize = 20;
constexpr const char* kStepFont = "fonts/temporarium.mvec";
constexpr int kStepSize = 16;
const TColor kBlack(0.0f, 0.0f, 0.0f, 1.0f);
constexpr int kTopLeft = kHAlignLeft | kVAlignTop;
// The titles' lines stand closer than the font's own spacing.
constexpr int kTitlePadding = -5;
constexpr int kTitleWidth = 335;
constexpr int kTaskWidth = 330;
constexpr int kTextHeight = 100;
// Steps are indented to leave a column at x 0, where the bullet and the tick are drawn over each
// other.
constexpr int kStepIndent = 20;
constexpr int kStepWidth = 280;
constexpr int kRowGap = 10;
// Each tick covers a fifth of the distance left, which alone would never quite arrive; within
// kSnap of the target the content is put exactly on it.
constexpr float kEasing = 0.2f;
constexpr float kSnap = 0.1f;
constexpr const char* kBullet = "gui/main/checkgoal";
constexpr const char* kTick = "gui/customoptions/check.png";
constexpr float kTickScale = 0.4f;

TText* MakeText(bool toTexture, const TString& text, int width, const char* font, int size, int padding)
{
    auto* label = new TText(toTexture);
    label->Setup(text, width, kTextHeight, kTopLeft, font, size, &kBlack);
    label->SetLineSpacing(padding);
    return label;
}

TImage* MakePicture(const char* picture, float scale, int x, int y)
{
    auto* image = new TImage(false);
    image->SetTexture(TTexture::Get(picture, 0), scale);
    image->MoveTo(x, y);
    return image;
}

}  // namespace

TWindow* TRequestDisplay::Create()
{
    return new TRequestDisplay();
}

// Stacks the title and the steps, with extra collecting the height of wrapped step lines. With a
// two-line title (40), a first step of two lines and a second of one, the steps stand at y 40 and
// 80, and the result is 40 + 20 + 40 + 10 = 110.
int TRequestDisplay::Build(const TString&, const TRequestRecord& record)
{
    while (!mChildren.empty()) {
        TWindow* child = mChildren.front();
        RemoveChild(child);
        delete child;
    }
    TText* title = MakeText(true, record.mReminder, kTitleWidth, kTitleFont, kTitleSize, kTitlePadding);
    // The lines are counted before AdoptChild takes the label over; from then on only its result
    // is used, which can be null.
    const int titleHeight = title->GetLineCount() * kLineHeight;
    mTitle = AdoptChild(this, title);
    int extra = 0;
    const int steps = int(record.mStepsDone.size());
    for (int i = 0; i < steps; ++i) {
        const int y = titleHeight + extra + kLineHeight * i;
        AdoptChild(this, MakePicture(kBullet, 1.0f, 0, y - 4));
        // A step without a text still gets its bullet and an empty line, so the ticks stay beside
        // their own steps.
        const TString text = i < int(record.mStepTexts.size()) ? record.mStepTexts[size_t(i)] : TString();
        TText* step = MakeText(true, text, kStepWidth, kStepFont, kStepSize, 0);
        step->MoveTo(kStepIndent, y);
        const int lines = step->GetLineCount();
        AdoptChild(this, step);
        if (record.mStepsDone[size_t(i)])
            AdoptChild(this, MakePicture(kTick, kTickScale, 0, y));
        if (lines > 1)
            extra += kLineHeight * (lines - 1);
    }
    FitToChildren();
    return titleHeight + extra + kLineHeight * steps + kRowGap;
}

TWindow* TRequestListDisplay::Create()
{
    return new TRequestListDisplay();
}

TRequestListDisplay::TRequestListDisplay() : TImage(true)
{
    mRect = TRect(0, 0, kWidth, kHeight);
    auto* viewport = new TWindow();
    // 420 * 3 / 4 + 20 gives 335, the width of a title, and the viewport's left edge falls at 42.
    // It ends at 377, right where the scroll buttons begin.
    const int viewportWidth = kWidth * 3 / 4 + 20;
    viewport->Resize(viewportWidth, kHeight);
    viewport->MoveTo((kWidth - viewportWidth) / 2, 10);
    mViewport = AdoptChild(this, viewport);
    if (mViewport)
        mContent = AdoptChild(mViewport, new TWindow());
    AddScrollButton("scrollUp", "buttons/scrollup", 376, 7);
    AddScrollButton("scrollDown", "buttons/scrolldown", 376, 130);
}

void TRequestListDisplay::AddScrollButton(const char* name, const char* picture, int x, int y)
{
    auto* button = new TButton();
    button->SetName(name);
    button->SelectLayer(kAllLayers);
    AdoptChild(button, MakePicture(picture, 1.0f, 0, 0));
    button->FitToChildren();
    button->MoveTo(x, y);
    AdoptChild(this, button);
}

void TRequestListDisplay::Refresh()
{
    // mContent stays null when the viewport could not be adopted; the list then shows no rows and
    // OnTimer stops at once.
    if (!mContent)
        return;
    while (!mContent->GetChildren().empty()) {
        TWindow* child = mContent->GetChildren().front();
        mContent->RemoveChild(child);
        delete child;
    }
    mScrollLimit = 0;
    AddRequestRows(AddTaskRow());
    mContent->FitToChildren();
}

int TRequestListDisplay::AddTaskRow()
{
    TCarreer* career = TCarreer::GetInstance();
    if (!career || career->GetTaskText().IsEmpty())
        return 0;
    // The task's own words stand out in bold after the dash. The bold is
    // closed with "</b>": a bare "<" with no ">" after it is an ordinary
    // character in the markup and would show at the end of the task.
    const TString text = TString::Format("-<b>%s</b>", GameText(career->GetTaskText()).CStr());
    TText* task = MakeText(false, text, kTaskWidth, kTitleFont, kTitleSize, kTitlePadding);
    // A task of two lines puts the first request at 2 * 20 + 10 = 50. Without a task the requests
    // start at 0.
    const int top = task->GetLineCount() * TRequestDisplay::kLineHeight + 10;
    AdoptChild(mContent, task);
    return top;
}

void TRequestListDisplay::AddRequestRows(int top)
{
    TPlayerState* player = GetPlayerState();
    if (!player)
        return;
    int rowsHeight = 0;
    for (const auto& [country, record] : player->GetCountries()) {
        // Only the first request of a country counts: an accepted one further back is not shown
        // until it reaches the front.
        if (record.mRequests.empty() || record.mRequests.front().mState != kRequestAccepted)
            continue;
        const TRequestRecord row = ReadRequestRecord(record.mRequests.front().mQuest);
        // A skipped request adds nothing to rowsHeight, so it leaves no gap between the rows.
        if (row.mReminder.IsEmpty())
            continue;
        auto* display = new TRequestDisplay();
        const int height = display->Build(country, row);
        display->MoveTo(0, top + rowsHeight);
        rowsHeight += height;
        // Rows of 110 and 70 pixels give 180 / 60 = 3 steps, which move the content up by 150 at
        // most.
        mScrollLimit = rowsHeight / kRowsPerStep;
        AdoptChild(mContent, display);
    }
}

// At either end of the range the press is not consumed and no timer starts.
bool TRequestListDisplay::OnMessage(TMessage* message)
{
    if (message->mName == "scrollUp" && mScrollIndex > 0)
        --mScrollIndex;
    else if (message->mName == "scrollDown" && mScrollIndex < mScrollLimit)
        ++mScrollIndex;
    else
        return false;
    SetTimer(kTickMs, true, true, false);
    return true;
}

bool TRequestListDisplay::OnTimer()
{
    if (!mContent)
        return false;
    // The target is worked out at each tick, so a press during the movement simply redirects it.
    // From 0 to index 1 the offset runs -10, -18, -24.4 and on towards -50.
    const float target = float(-kScrollStep * mScrollIndex);
    const float distance = target - mScrollOffset;
    if (std::fabs(distance) > kSnap) {
        // The offset is kept as a float because the window's position is cut to whole pixels. Read
        // back from the window, it would stall at -46: a fifth of the last 4 pixels gives -46.8,
        // which is cut to -46 again.
        mScrollOffset += distance * kEasing;
        mContent->MoveTo(mContent->GetRect().left, int(mScrollOffset));
        return true;
    }
    mScrollOffset = target;
    mContent->MoveTo(mContent->GetRect().left, int(target));
    return false;
}

TRequestRecord ReadRequestRecord(const TString& quest)
{
    TRequestRecord row;
    TCarreer* career = TCarreer::GetInstance();
    // Without the quest script (free mode) or the quest's table, a request
    // has nothing to show.
    TQuestSteps steps(career ? career->GetQuestScript() : nullptr, quest);
    if (!steps.HasTable())
        return row;
    for (int step = 0; step < steps.GetStepCount(); ++step) {
        // Both lists grow together, so one index serves a step's tick and its text.
        row.mStepsDone.push_back(steps.IsStepDone(step));
        row.mStepTexts.push_back(steps.GetStepText(step));
    }
    // The quest text record is shared by all quests and keeps its last value, so the reminder is
    // read right after the call and only if the call succeeded.
    if (steps.CallReminder())
        row.mReminder = career->GetQuestText().GetReminder();
    return row;
}
