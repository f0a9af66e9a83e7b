// TDialog: a modal layer whose windows a script file builds, around a body
// text and a title that native code hands it. Game screens open one with
// TWindowManager::DoDialog; when attached it gives the script library's
// gDialogTable its texts, runs its script inside itself and makes the window
// script wait until it closes. A button inside it named "http=" followed by
// an address opens that address.
#pragma once

#include "core/windows/TModalWindow.h"

struct lua_State;

class TDialog : public TModalWindow {
    VL_ABSTRACT_WINDOW_IDENTITY(TDialog, TModalWindow)

public:
    TDialog(const TString& scriptFile, const TString& body, const TString& title);

    // Sets gDialogTable.body and .title, runs the script file, and hands the
    // window script "gDialogFunction", which waits for this dialog's close:
    // at once when the script waits for a message, else through
    // gCommandQueue. Then the layer's clock starts.
    bool OnAttach() override;
    // A message named "http=..." opens the rest of its name as a web
    // address (nothing when it is empty) and is consumed.
    bool OnMessage(TMessage* message) override;

    const TString& GetScriptFile() const { return mScriptFile; }
    const TString& GetBody() const { return mBody; }
    const TString& GetTitle() const { return mTitle; }

private:
    void HandTextsToScript(lua_State* L) const;
    void WaitForCloseInScript();

    TString mScriptFile;
    TString mBody;
    TString mTitle;
};
