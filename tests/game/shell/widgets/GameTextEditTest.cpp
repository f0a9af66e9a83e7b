// The game's text fields in the running window system, typed into with the
// window system's character and key events: the field that clears its
// initial text and shows its dialog's OK button only while it holds text,
// the field of digits, and the logo editor's company-name field that
// mirrors its text into its owner and reports Return.
#include "core/windows/ScriptedWindowFixture.h"

#include "core/windows/TTextEdit.h"
#include "shell/GameMain.h"
#include "shell/widgets/TCustomTextEdit.h"
#include "shell/widgets/TNumberEdit.h"
#include "shell/widgets/TRelTextEdit.h"

#include <string>
#include <vector>

namespace {

class GameTextEditTest : public ScriptedWindowTest {
protected:
    void RunFields(const std::function<void()>& body)
    {
        RunWindows([&](TWindowManager*) {
            RegisterGameWindowTypes();
            body();
        });
    }
    // A layer holding the script's windows; the field named "field" has the focus.
    static TTextEdit* Form(const std::string& windows)
    {
        TWindowManager* manager = TWindowManager::GetInstance();
        auto* form = new TestModal("form");
        manager->PushModal(form);
        Build(windows, form);
        auto* field = Find<TTextEdit>("field");
        manager->SetFocus(field);
        return field;
    }
    // Types the text as character events; how many were taken.
    static int Type(const std::string& text)
    {
        int taken = 0;
        for (unsigned char c : text) {
            auto* field = WindowCast<TTextEdit>(TWindowManager::GetInstance()->GetFocus());
            taken += field && field->OnChar(c);
        }
        return taken;
    }
    static void Key(int code, int modifiers = kModExtended) { Send(kEventKeyDown, 0, 0, code, modifiers); }
    static bool Shown(const char* name) { return (Find<TWindow>(name)->GetFlags() & kWindowVisible) != 0; }
};

TEST_F(GameTextEditTest, TextEditIsTheGamesFieldAndClearsItsInitialTextAtTheFirstKeyOrClick)
{
    RunFields([] {
        TTextEdit* field = Form("TextEdit{ name = 'field', x = 10, y = 10, w = 100, h = 20, label = 'Name', "
                                "clearinitial = true }()");
        auto* custom = WindowCast<TCustomTextEdit>(field);
        ASSERT_NE(custom, nullptr) << "the game's field replaces the engine's";
        EXPECT_STREQ(field->GetText().CStr(), "Name");
        EXPECT_EQ(Type("A"), 1);
        EXPECT_STREQ(field->GetText().CStr(), "A") << "not NameA";
        EXPECT_EQ(Type("b"), 1);
        EXPECT_STREQ(field->GetText().CStr(), "Ab");
        TWindowManager::GetInstance()->PopModal();

        // A click clears it too, and is taken; later clicks are the text's.
        field = Form("TextEdit{ name = 'field', x = 10, y = 10, w = 100, h = 20, label = 'Name', "
                     "clearinitial = true }()");
        EXPECT_TRUE(field->OnMouseUp(TPoint{5, 5}));
        EXPECT_STREQ(field->GetText().CStr(), "");
        EXPECT_FALSE(field->OnMouseUp(TPoint{5, 5}));
        TWindowManager::GetInstance()->PopModal();

        // Without the key the initial text stays and is typed after.
        field = Form("TextEdit{ name = 'field', x = 10, y = 10, w = 100, h = 20, label = 'Name' }()");
        EXPECT_EQ(Type("A"), 1);
        EXPECT_STREQ(field->GetText().CStr(), "NameA");
    });
}

TEST_F(GameTextEditTest, TheEnableWindowShowsWhileTheFieldHoldsTypedText)
{
    RunFields([] {
        TTextEdit* field = Form("Window{ name = 'panel', x = 0, y = 0, w = 200, h = 100,"
                                "  TextEdit{ name = 'field', x = 10, y = 10, w = 100, h = 20, enablewindow = 'ok' },"
                                "  Window{ name = 'buttons', x = 0, y = 50, w = 100, h = 30,"
                                "    Window{ name = 'ok', x = 0, y = 0, w = 40, h = 20 } } }()");
        ASSERT_NE(field, nullptr);
        Find<TWindow>("ok")->SetFlags(0);
        EXPECT_STREQ(WindowCast<TCustomTextEdit>(field)->GetEnableWindowName().CStr(), "ok");
        Type("J");
        EXPECT_TRUE(Shown("ok")) << "the first character shows it";
        Type("o");
        EXPECT_TRUE(Shown("ok"));
        Type("\b");
        EXPECT_TRUE(Shown("ok")) << "one character is left";
        Type("\b");
        EXPECT_FALSE(Shown("ok")) << "Backspace at one character hides it";
        EXPECT_STREQ(field->GetText().CStr(), "");
        Type("\b");
        EXPECT_FALSE(Shown("ok")) << "at none it stays hidden";
        // Cursor keys change nothing.
        Type("x");
        Key(kKeyLeft);
        EXPECT_TRUE(Shown("ok"));
    });
}

TEST_F(GameTextEditTest, ANumberEditTakesDigitsOnlyButKeepsEditingKeysAndPastes)
{
    RunFields([] {
        TTextEdit* field = Form("NumberEdit{ name = 'field', x = 10, y = 10, w = 100, h = 20 }()");
        ASSERT_NE(WindowCast<TNumberEdit>(field), nullptr);
        for (const char* refused : {"a", "-", ".", " "}) {
            EXPECT_EQ(Type(refused), 0) << refused;
        }
        EXPECT_EQ(Type("7"), 1);
        EXPECT_EQ(Type("42"), 2);
        EXPECT_STREQ(field->GetText().CStr(), "742");
        Key(kKeyLeft);
        EXPECT_EQ(field->GetCursor(), 2u);
        Key(kKeyRight);
        EXPECT_EQ(Type("\b"), 1);
        EXPECT_STREQ(field->GetText().CStr(), "74");
        ASSERT_TRUE(TPlatform::GetInstance()->SetClipboardText("a1"));
        Key('V', kModCtrl);
        EXPECT_STREQ(field->GetText().CStr(), "a1") << "a paste is not filtered";
    });
}

// The logo editor as the company-name field sees it.
class RecordingOwner : public TRelTextEditOwner {
public:
    void SetCompanyName(const TString& name) override { mName = name.CStr(); }
    void RebuildTitle() override { ++mRebuilds; }
    std::string mName = "unset";
    int mRebuilds = 0;
};

// Receives what the field sends up.
class EditorWindow : public TestWindow {
public:
    EditorWindow() : TestWindow("editor", TRect(0, 0, 200, 100)) { mConsumeMessages = true; }
};

TEST_F(GameTextEditTest, TheCompanyNameFieldMirrorsItsTextIntoItsOwnerUpToTheFullLength)
{
    RunFields([] {
        TWindowManager* manager = TWindowManager::GetInstance();
        auto* form = new TestModal("form");
        manager->PushModal(form);
        auto* editor = new EditorWindow();
        ASSERT_TRUE(form->AddChild(editor, true));
        auto* field = static_cast<TRelTextEdit*>(TRelTextEdit::Create());
        RecordingOwner owner;
        field->SetOwner(&owner);
        TColor ink(0.0f, 0.0f, 0.0f, 1.0f);
        ASSERT_TRUE(field->Setup("", 150, 20, 0, nullptr, 16, &ink));
        ASSERT_TRUE(editor->AddChild(field, true));

        field->SetMaxLength(12);
        manager->SetFocus(field);

        // Twelve characters in a field of length 12; the thirteenth is refused.
        EXPECT_EQ(Type("Chateau Vinus"), 12);
        EXPECT_STREQ(field->GetText().CStr(), "Chateau Vinu");
        EXPECT_EQ(owner.mName, "Chateau Vinu");
        EXPECT_EQ(owner.mRebuilds, 12);
        // Backspace shortens both.
        EXPECT_EQ(Type("\b"), 1);
        EXPECT_STREQ(field->GetText().CStr(), "Chateau Vin");
        EXPECT_EQ(owner.mName, "Chateau Vin");
        // Cursor keys and Tab are refused, so the cursor stays at the end.
        Key(kKeyLeft);
        EXPECT_EQ(field->GetCursor(), 11u);
        // Return leaves the text, is refused, and reaches the editor.
        WindowLog().clear();
        EXPECT_FALSE(field->OnChar('\r'));
        EXPECT_STREQ(field->GetText().CStr(), "Chateau Vin");
        EXPECT_EQ(Messages(), std::vector<std::string>{"editor:Message 0 textedit_enter_key"});
        // Emptied, Backspace is a notice that still mirrors the empty name.
        field->SetText("");
        owner.mName = "unset";
        EXPECT_FALSE(field->OnChar('\b'));
        EXPECT_EQ(owner.mName, "");
    });
}

}  // namespace
