// Playing a movie through the movie host's control.
#include "platform/movie/TFlashMovie.h"

#include "core/base/SystemHelpers.h"
#include "core/windows/TWindow.h"
#include "core/windows/TWindowManager.h"
#include "platform/app/Settings.h"
#include "platform/renderer/TDxDisplayHandler.h"
#include "platform/renderer/TRenderer.h"
#include "platform/app/TPlatform.h"
#include "platform/app/TStringTable.h"

#include <filesystem>

namespace {

// Plays a movie by driving a control from the movie host through property and method names. Play
// hides the cursor, creates the control, checks its version, loads the file and then sets the
// window manager's flags; Stop undoes this and paints a black frame. A non-null mControl marks a
// movie that has to be undone, so a second Stop just puts the cursor flag back. Names reach the
// control byte by byte, while variable texts are decoded from UTF-8.
const char kProgramIdPrefix[] = "ShockwaveFlash.ShockwaveFlash.";
const char kFlashLabelPrefix[] = "FLASH_";

TPlatform* Platform()
{
    return TPlatform::GetInstance();
}

bool CurrentMouseVisible()
{
    return Platform() ? Platform()->GetData()->mMouseVisible : true;
}

void SetMouseVisible(bool visible)
{
    if (Platform())
        Platform()->SetMouseVisible(visible);
}

// The display cannot show a movie while it is broken.
bool IsDisplayBroken()
{
    return IsEnabled("dxbroken");
}

// For texts the player displays: the UTF-8 bytes C3 A9 become the single unit 00E9 here, where
// WidenBytes would give the two units 00C3 and 00A9.
std::u16string FromUtf8(const TString& text)
{
    return std::u16string(Utf8ToUtf16(text.CStr()));
}

TString ToUtf8(const std::u16string& text)
{
    return Utf16ToUtf8(text.c_str());
}

// Without a platform or a string table the text is empty, so the movie's variable is still set, to
// nothing.
TString LabelText(const TString& label)
{
    TStringTable* table = Platform() ? Platform()->GetStringTable() : nullptr;
    return table ? table->GetString(label) : TString();
}

}  // namespace

std::u16string WidenBytes(const TString& text)
{
    std::u16string wide;
    // The cast keeps bytes above 127 positive: where char is signed, E9 would otherwise widen to
    // FFE9 instead of 00E9.
    for (int i = 0; i < text.Length(); ++i)
        wide.push_back(char16_t(static_cast<unsigned char>(text.GetAt(i))));
    return wide;
}

// The flag is saved here as well as in Play, because the destructor's Stop writes it back even
// when Play was never called.
TFlashMovie::TFlashMovie(const TString& fileName) : mFileName(fileName), mSavedMouseVisible(CurrentMouseVisible()) {}

TFlashMovie::~TFlashMovie()
{
    Stop();
}

bool TFlashMovie::Play(bool loop, bool textVariables, bool cutScene)
{
    TPlatform* platform = Platform();
    if (cutScene && platform)
        platform->GetData()->ReleaseMouseCapture();
    if (IsDisplayBroken())
        return false;
    // Saved again just before hiding, as the flag may have changed since construction; the failure
    // paths below and Stop restore this value.
    mSavedMouseVisible = CurrentMouseVisible();
    SetMouseVisible(false);
    if (cutScene && platform)
        platform->GetData()->ShowArrowCursor(false);
    TMovieHost& host = GetMovieHost();
    if (!host.EnsureStarted() || IsDisplayBroken()) {
        SetMouseVisible(mSavedMouseVisible);
        return false;
    }
    // The setting can raise the required version but not lower it. With text variables, "7" asks
    // for version 7 in both the identifier and the check below, while "5" is ignored and 6 stays.
    int required = textVariables ? 6 : 4;
    TString programId = TString::Format("%s%d", kProgramIdPrefix, required);
    const TString wanted = GetSetting("flashmajorversion", "");
    if (!wanted.IsEmpty() && wanted.ToInt() > required) {
        required = wanted.ToInt();
        programId = TString(kProgramIdPrefix) + wanted;
    }
    const TRect area = platform ? platform->GetData()->GetClientRect() : TRect();
    // A cut-scene passes false for blockGameInput because it keeps input from the game through
    // mMovieBlocksInput below.
    mControl = host.CreateControl(programId, area, !cutScene);
    // The order matters: a null control ends the test first, and an old player is turned down
    // before it is given a file. No window manager flag is set yet, so a failure has just the
    // control and the cursor to undo.
    const bool started = mControl && GetFlashVersion() >= required && LoadMovie(loop, textVariables);
    if (!started) {
        mControl.reset();
        SetMouseVisible(mSavedMouseVisible);
        return false;
    }
    TWindowManager* manager = TWindowManager::GetInstance();
    if (manager)
        manager->mMoviePlaying = true;
    if (cutScene) {
        mCutScene = true;
        if (manager)
            manager->mMovieBlocksInput = true;
        mControl->BlockRightButton();
    }
    // The screen goes to the movie's window drawing.
    if (TDxDisplayHandler* display = TDxDisplayHandler::GetInstance())
        display->FlipToGdi();
    // From here a failure needs the full Stop, since the manager's flags are set and the screen
    // has been flipped to the movie.
    if (IsDisplayBroken()) {
        Stop();
        return false;
    }
    return true;
}

TString TFlashMovie::MoviePath() const
{
    // A file under assets/ wins over one at the name as given. The error code overload makes an
    // unreadable path count as no file instead of throwing.
    for (const TString& name : {TString("assets/") + mFileName, mFileName}) {
        TString path = GetFullPath(name);
        std::error_code error;
        if (!path.IsEmpty() && std::filesystem::is_regular_file(path.CStr(), error))
            return path;
    }
    return TString();
}

bool TFlashMovie::LoadMovie(bool loop, bool textVariables)
{
    const TString path = MoviePath();
    if (path.IsEmpty() || !Put("Movie", WidenBytes(path)) || !Put("Loop", loop))
        return false;
    // Without text variables the control starts the movie by itself.
    if (!textVariables)
        return true;
    // The movie is held still while its variables are filled in, so that it does not run on
    // without its texts. A variable that cannot be set does not fail the load.
    if (!Call("Stop", {}))
        return false;
    SetTextVariables();
    return Call("Play", {});
}

// The variables the movie names in "textvarnames" (each name ends with ';'),
// then every "FLASH_" label of the string table, get their texts.
void TFlashMovie::SetTextVariables()
{
    TMovieValue names;
    if (Call("GetVariable", {WidenBytes("textvarnames")}, &names) && std::holds_alternative<std::u16string>(names)) {
        TString list = ToUtf8(std::get<std::u16string>(names));
        // Each pass cuts one name off the front: "title;score;" sets title, then score. Text after
        // the last ';' is not used, so "title;score" sets title alone.
        for (int end = list.FindChar(';'); end >= 0; end = list.FindChar(';')) {
            const TString name = list.Mid(0, end);
            SetVariable(name, LabelText(name));
            list = list.Mid(end + 1);
        }
    }
    std::vector<TString> labels;
    if (TStringTable* table = Platform() ? Platform()->GetStringTable() : nullptr)
        table->GetFlashStrings(&labels);
    // The prefix is six characters long and is dropped from the variable's name but not from the
    // lookup: label "FLASH_Title" fills variable "Title" with the text of "FLASH_Title".
    for (const TString& label : labels)
        if (label.Mid(0, 6) == kFlashLabelPrefix)
            SetVariable(label.Mid(6), LabelText(label));
}

bool TFlashMovie::SetVariable(const TString& name, const TString& value)
{
    return Call("SetVariable", {WidenBytes(name), FromUtf8(value)});
}

bool TFlashMovie::IsPlaying()
{
    TMovieValue playing;
    return Get("Playing", &playing) && std::holds_alternative<bool>(playing) && std::get<bool>(playing);
}

int TFlashMovie::GetFlashVersion()
{
    TMovieValue version;
    if (!Call("FlashVersion", {}, &version) || !std::holds_alternative<int32_t>(version))
        return 0;
    // The major version sits in bits 16 to 23: 0x00060015 gives 6. The unsigned cast keeps the
    // shift free of sign bits.
    return int((uint32_t(std::get<int32_t>(version)) >> 16) & 0xFF);
}

void TFlashMovie::Stop()
{
    if (mControl) {
        // The control's window goes first, so that it no longer covers the black frame drawn
        // below.
        mControl.reset();
        TWindowManager* manager = TWindowManager::GetInstance();
        if (manager) {
            manager->mMoviePlaying = false;
            // The next frame draws the whole window tree over where the movie was.
            manager->Invalidate();
        }
        ShowBlackFrame();
        if (manager && mCutScene)
            manager->mMovieBlocksInput = false;
        mCutScene = false;
    }
    SetMouseVisible(mSavedMouseVisible);
}

// The screen gets the game back: the cursor is taken up afresh (its saved
// background is the movie's), and one black frame at once covers the movie
// until the game draws its own.
void TFlashMovie::ShowBlackFrame()
{
    TDxDisplayHandler* display = TDxDisplayHandler::GetInstance();
    if (!display)
        return;
    display->ResetCursorTracking();
    TWindowManager* manager = TWindowManager::GetInstance();
    TWindow* screen = manager ? manager->GetScreen() : nullptr;
    if (screen && TRenderer::HasInstance()) {
        TRenderer* renderer = TRenderer::GetInstance();
        // When drawing cannot begin, both the fill and EndDraw are skipped; the invalidated window
        // tree still covers the movie on the next frame.
        if (renderer->BeginDraw(false)) {
            renderer->FillRect(screen->GetRect(), TColor(0.0f, 0.0f, 0.0f, 1.0f));
            renderer->EndDraw(true);
        }
    }
    // Tracking starts over once more, so nothing saved while the black frame was drawn is carried
    // into the game's next frame.
    display->ResetCursorTracking();
}

bool TFlashMovie::Put(const char* name, const TMovieValue& value)
{
    return mControl && mControl->Exists() && mControl->PutProperty(WidenBytes(name), value);
}

bool TFlashMovie::Get(const char* name, TMovieValue* value)
{
    return mControl && mControl->Exists() && mControl->GetProperty(WidenBytes(name), value);
}

bool TFlashMovie::Call(const char* name, const std::vector<std::u16string>& arguments, TMovieValue* result)
{
    return mControl && mControl->Exists() && mControl->CallMethod(WidenBytes(name), arguments, result);
}
