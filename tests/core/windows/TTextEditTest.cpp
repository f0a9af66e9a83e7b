// Text entry fields built from script tables in a modal layer, typed into
// with the window system's key and character events: the length limit, the
// ignore list, Backspace and the cursor keys, password masking, the blinking
// cursor, pasting, Tab between the fields, keys left to the hot keys, and
// typed markup shown as it is.
#include "ScriptedWindowFixture.h"

#include "core/text/TTextLayout.h"
#include "core/windows/TButton.h"
#include "core/windows/TTextEdit.h"

#include <string>
#include <vector>

namespace {

class TextEditTest : public ScriptedWindowTest {
protected:
    // A layer with the fields, each 200 x 24 below the last; the first has
    // the focus.
    static std::vector<TTextEdit*> Form(const std::vector<std::string>& styles)
    {
        TWindowManager* manager = TWindowManager::GetInstance();
        auto* form = new TestModal("form");
        manager->PushModal(form);
        std::vector<TTextEdit*> fields;
        for (size_t i = 0; i < styles.size(); ++i) {
            std::string name = "field" + std::to_string(i + 1);
            Build("TextEdit{ name = '" + name + "', x = 10, y = " + std::to_string(10 + 30 * int(i)) +
                      ", w = 200, h = 24" + (styles[i].empty() ? "" : ", " + styles[i]) + " }()",
                  form);
            fields.push_back(Find<TTextEdit>(name.c_str()));
        }
        manager->SetFocus(fields.front());
        manager->GetScript()->DoLuaString("gMessageQueue = {}");
        return fields;
    }
    static TTextEdit* Field(const std::string& style = "") { return Form({style}).front(); }

    // Types the text as character events, one per byte; how many were taken.
    static int Type(const std::string& text)
    {
        int taken = 0;
        for (unsigned char c : text) {
            TTextEdit* field = WindowCast<TTextEdit>(TWindowManager::GetInstance()->GetFocus());
            taken += field && field->OnChar(c);
            Idle();
        }
        return taken;
    }
    static void Key(int code, int modifiers = 0) { Send(kEventKeyDown, 0, 0, code, modifiers); }
    static std::string Shown(TTextEdit* field) { return field->GetLayout()->GetText().CStr(); }
    // The kTextEditChanged messages that reached the script.
    static int ChangeCount()
    {
        std::string queue = ScriptQueue();
        int count = 0;
        for (size_t at = queue.find("7 "); at != std::string::npos; at = queue.find("7 ", at + 1))
            ++count;
        return count;
    }
};

TEST_F(TextEditTest, TheLimitCountsBytesLessOneOrCharactersInUtf8Mode)
{
    const struct {
        const char* style;
        const char* typed;
        int taken;
        const char* kept;
    } cases[] = {
        {"", "abcdefghij", 9, "abcdefghi"},
        {"utf8 = true", "abcdefghijk", 10, "abcdefghij"},
        {"length = 4", "abcd", 3, "abc"},
        {"utf8 = true, length = 3", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 3, "\xc3\xa9\xc3\xa9\xc3\xa9"},
        // Without "utf8" or "password" only single bytes are typed.
        {"", "a\xc3\xa9" "b", 2, "ab"},
        // A character that neither the field's font nor the default font has.
        {"utf8 = true", "a\xe4\xb8\xad" "b", 2, "ab"},
    };
    RunWindows([&](TWindowManager* manager) {
        for (const auto& c : cases) {
            TTextEdit* field = Field(c.style);
            int taken = 0;
            for (const char* p = c.typed; *p; p += Utf8SequenceLength(p))
                taken += field->OnCharText(TString(p, unsigned(Utf8SequenceLength(p))));
            EXPECT_EQ(taken, c.taken) << c.style;
            EXPECT_STREQ(field->GetText().CStr(), c.kept) << c.style;
            Idle();
            EXPECT_EQ(ChangeCount(), c.taken) << c.style;
            manager->PopModal();
            Idle();
        }
    });
}

TEST_F(TextEditTest, AnIgnoredCharacterIsSwallowedButCountsAsAChange)
{
    RunWindows([](TWindowManager*) {
        TTextEdit* field = Field("ignore = ' -'");
        Send(kEventChar, 0, 0, 'a');
        Send(kEventChar, 0, 0, ' ');
        Send(kEventChar, 0, 0, '-');
        Send(kEventChar, 0, 0, 'b');
        EXPECT_STREQ(field->GetText().CStr(), "ab");
        EXPECT_EQ(ScriptQueue(), "7 field1; 7 field1; 7 field1; 7 field1");
    });
}

TEST_F(TextEditTest, BackspaceAndTheCursorKeysEditAtTheCursor)
{
    RunWindows([](TWindowManager* manager) {
        TTextEdit* field = Field("utf8 = true");
        // At the start Backspace is refused and nothing is posted.
        EXPECT_FALSE(field->OnCharText("\b"));
        EXPECT_EQ(manager->PostedMessageCount(), 0);
        field->SetText("ab\xc3\xa9");
        EXPECT_EQ(field->GetCursor(), 4u);
        Key(kKeyLeft, kModExtended);
        EXPECT_EQ(field->GetCursor(), 2u);
        Send(kEventCharWide, 0, 0, 'x');
        EXPECT_STREQ(field->GetText().CStr(), "abx\xc3\xa9");
        Key(kKeyRight, kModExtended);
        Key(kKeyRight, kModExtended);
        EXPECT_EQ(field->GetCursor(), 5u);
        EXPECT_TRUE(field->OnCharText("\b"));
        EXPECT_STREQ(field->GetText().CStr(), "abx");
        Key(kKeyLeft, kModExtended);
        Key(kKeyLeft, kModExtended);
        Key(kKeyDelete, kModExtended);
        EXPECT_STREQ(field->GetText().CStr(), "ax");
        EXPECT_EQ(field->GetCursor(), 1u);
        // Return is left to the layer.
        EXPECT_FALSE(field->OnCharText("\r"));
        // SetText takes any length.
        field->SetText("a text far longer than the limit of the field");
        EXPECT_EQ(field->GetText().Length(), 45);
    });
}

TEST_F(TextEditTest, APasswordShowsOneStarPerByte)
{
    RunWindows([](TWindowManager* manager) {
        TTextEdit* field = Field("password = true, length = 20");
        Send(kEventCharWide, 0, 0, 's');
        Send(kEventCharWide, 0, 0, 0xE9);
        Send(kEventChar, 0, 0, 0x80);
        EXPECT_STREQ(field->GetText().CStr(), "s\xc3\xa9\xe2\x82\xac");
        manager->SetFocus(nullptr);
        field->OnTimer();
        EXPECT_EQ(Shown(field), "******");
    });
}

TEST_F(TextEditTest, TheCursorShowsInTheSecondHalfOfEachPeriodWhileTheFieldHasTheFocus)
{
    const struct {
        uint32_t at;
        bool focus;
        const char* shown;
    } cases[] = {
        {0, true, "ab"},      {400, true, "ab"},      {401, true, "a<cursor>b"}, {799, true, "a<cursor>b"},
        {800, true, "ab"},    {1200, true, "ab"},     {1201, true, "a<cursor>b"}, {1201, false, "ab"},
        {1599, false, "ab"},
    };
    RunWindows([&](TWindowManager* manager) {
        TTextEdit* field = Field();
        field->SetText("ab");
        Key(kKeyLeft, kModExtended);
        uint32_t start = TPlatform::GetInstance()->GetTime();
        uint32_t now = start;
        for (const auto& c : cases) {
            Advance(start + c.at - now);
            now = start + c.at;
            manager->SetFocus(c.focus ? field : nullptr);
            field->OnTimer();
            EXPECT_EQ(Shown(field), c.shown) << c.at << (c.focus ? " with" : " without") << " the focus";
        }
    });
}

TEST_F(TextEditTest, APasteReplacesTheTextWithTheClipboardsFiltered)
{
    const struct {
        const char* style;
        const char* clipboard;
        const char* kept;
    } cases[] = {
        {"", "ab\n", "ab"},
        {"ignore = 'x'", "axbx", "ab"},
        {"length = 3", "abcdef", "abc"},
        // What typing would refuse is left out before the length is counted.
        {"length = 3, ignore = '<>'", "<a>bcd", "abc"},
        {"length = 3", "\ta\r\nbcd", "abc"},
        // A field of single bytes takes the rest of a text with accents.
        {"", "caf\xc3\xa9s", "cafs"},
        {"utf8 = true", "caf\xc3\xa9", "caf\xc3\xa9"},
        {"utf8 = true, length = 4", "Zo\xc3\xab M\xc3\xbcller", "Zo\xc3\xab "},
        // A character that no font of the field has is left out.
        {"utf8 = true", "a\xe4\xb8\xad" "b", "ab"},
    };
    RunWindows([&](TWindowManager* manager) {
        for (const auto& c : cases) {
            TTextEdit* field = Field(c.style);
            field->SetText("xyz");
            ASSERT_TRUE(TPlatform::GetInstance()->SetClipboardText(c.clipboard));
            Key('V', kModCtrl);
            EXPECT_STREQ(field->GetText().CStr(), c.kept) << c.clipboard;
            EXPECT_EQ(field->GetCursor(), uint32_t(field->GetText().Length()));
            // A paste that took place is a change like typing.
            Idle();
            EXPECT_EQ(ChangeCount(), std::string(c.kept) == "xyz" ? 0 : 1) << c.clipboard;
            manager->PopModal();
            Idle();
        }
        // Shift+Insert pastes too.
        TTextEdit* field = Field();
        TPlatform::GetInstance()->SetClipboardText("ok");
        Key(kKeyInsert, kModShift | kModExtended);
        EXPECT_STREQ(field->GetText().CStr(), "ok");
    });
}

TEST_F(TextEditTest, TabMovesTheFocusThroughTheFieldsOfTheLayerAndRoundAgain)
{
    RunWindows([](TWindowManager* manager) {
        std::vector<TTextEdit*> fields = Form({"", "", ""});
        ASSERT_EQ(fields[0]->GetEditGroup()->size(), 3u);
        EXPECT_EQ(fields[0]->GetEditGroup(), fields[2]->GetEditGroup());
        for (int step : {1, 2, 0, 1}) {
            Send(kEventChar, 0, 0, '\t');
            EXPECT_EQ(manager->GetFocus(), fields[size_t(step)]);
        }
        // A field that goes leaves the order.
        manager->SetFocus(fields[0]);
        fields[1]->GetParent()->RemoveChild(fields[1]);
        manager->DeleteLater(fields[1]);
        Idle();
        EXPECT_EQ(fields[0]->GetEditGroup()->size(), 2u);
        Send(kEventChar, 0, 0, '\t');
        EXPECT_EQ(manager->GetFocus(), fields[2]);
    });
}

TEST_F(TextEditTest, KeysWithCtrlOrAltReachTheHotKeysAndPlainKeysStopAtTheField)
{
    RunWindows([this](TWindowManager* manager) {
        Field();
        auto* form = static_cast<TModalWindow*>(manager->GetTopModal());
        form->AddHotKey("ctrl-s", "save");
        form->AddHotKey("s", "plain");
        Key('S', kModCtrl);
        EXPECT_TRUE(LogHas("Button:'save'"));
        Key('S');
        EXPECT_FALSE(LogHas("Button:'plain'"));
        // Keys from 91 on are not the field's.
        Key(112);
        EXPECT_EQ(ScriptQueue(), "4 raw:p");
    });
}

TEST_F(TextEditTest, TypedMarkupIsShownAsItIsAndPressesNothing)
{
    RunWindows([](TWindowManager* manager) {
        Build("Button{ name = 'ok', x = 300, y = 200, w = 10, h = 10 }()", manager->GetScreen());
        TTextEdit* field = Field("length = 40");
        const std::string link = "<a id='ok'>x</a>";
        EXPECT_EQ(Type(link), int(link.size()));
        EXPECT_EQ(field->GetText().CStr(), link);
        manager->SetFocus(nullptr);
        field->OnTimer();
        EXPECT_EQ(Shown(field), "\\<a id='ok'>x\\</a>");
        // The whole typed text is laid out as characters.
        TRect bounds;
        field->GetTextBounds(bounds);
        Click(10 + bounds.left + bounds.Width() / 2, 10 + 12);
        EXPECT_EQ(ScriptQueue().find("3 ok"), std::string::npos);

        field->SetText("");
        manager->SetFocus(field);
        const std::string font = "<font size=\"5000\">\\W";
        EXPECT_EQ(Type(font), int(font.size()));
        EXPECT_EQ(field->GetText().CStr(), font);
        manager->SetFocus(nullptr);
        field->OnTimer();
        EXPECT_EQ(Shown(field), "\\<font size=\"5000\">\\\\W");
        field->GetTextBounds(bounds);
        EXPECT_LE(bounds.Height(), 24);
    });
}

TEST_F(TextEditTest, TheInitialLabelIsTakenAsItIsWhileLabelsAreKeys)
{
    RunWindows([](TWindowManager* manager) {
        manager->SetUseStringTable(true);
        TTextEdit* field = Field("label = 'PLAYER'");
        EXPECT_STREQ(field->GetText().CStr(), "PLAYER");
        EXPECT_TRUE(manager->GetUseStringTable());
        // A text window next to it still takes its label as a key.
        Build("Text{ name = 'caption', w = 100, h = 20, label = '#shown' }()", manager->GetTopModal());
        EXPECT_EQ(Find<TText>("caption")->GetText(), TString("shown"));
    });
}

}  // namespace
