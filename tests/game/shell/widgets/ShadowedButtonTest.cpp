// The shadowed button in the running window system, over small pictures of
// the test's own: where each layer puts its face and shadow for a
// displacement, the label's box and its defaults (an explicit 0 counts as
// absent), no label for an empty text, the sounds that replace the
// button's, and the three states as the software display device draws them.
#include "core/windows/ScriptedWindowFixture.h"

#include "../BuiltAssets.h"

#include "core/text/TTextLayout.h"
#include "core/windows/TImage.h"
#include "core/windows/TText.h"
#include "platform/sound/TSound.h"
#include "shell/GameMain.h"
#include "shell/widgets/TShadowedButton.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds buttons over a red face and a blue shadow, mostly from script tables and once through
// code, then compares the windows in their layers and the pixels they draw. Each test hands its
// body to RunButtons, which registers the game's types first, because the script that Make runs
// calls ShadowedButton by name. Pictures and LabelOf read a layer's window list and rely on the
// face being at its front. Rectangles in the layer tests are relative to the button or its face,
// those in the drawing test are on the screen.
class ShadowedButtonTest : public ScriptedWindowTest {
protected:
    ShadowedButtonTest()
    {
        // Both pictures are 30 by 12, and the expected rectangles, the label boxes and the width
        // test in Pictures are all worked out from that size. Change it and they must change too.
        // The two colours let a drawn frame tell face from shadow.
        WritePicture("buttons/face.png", 30, 12, kRed);
        WritePicture("buttons/shadow.png", 30, 12, kBlue);
        for (const char* sound : {"audio/sfx/buttons/default_click.ogg", "audio/sfx/buttons/default_close.ogg"})
            CopyBuiltAsset(mTemp, sound);
    }
    // Every call is a RunWindows of its own, so a test that loops over cases calls this once per
    // case and each button starts afresh under the same name.
    void RunButtons(const std::function<void()>& body)
    {
        RunWindows([&](TWindowManager*) {
            RegisterGameWindowTypes();
            body();
        });
    }
    // A button from a script table at (50, 40).
    static TShadowedButton* Make(const std::string& keys)
    {
        // Extra keys go after a comma that is added only when there are some: displacement = 2
        // ends the table with shadow = 'buttons/shadow.png', displacement = 2.
        Build("ShadowedButton{ name = 'b', x = 50, y = 40, face = 'buttons/face.png', "
              "shadow = 'buttons/shadow.png'" + (keys.empty() ? "" : ", " + keys) + " }()");
        return Find<TShadowedButton>("b");
    }
    // The pictures of a layer, back to front, as "x,y texture" texts.
    static std::vector<std::string> Pictures(TShadowedButton* button, uint32_t layer)
    {
        std::vector<std::string> placed;
        const std::vector<TWindow*>& windows = button->GetLayer(layer);
        // The list runs front to back, so it is walked in reverse to put the shadow before the
        // face.
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            auto* image = WindowCast<TImage>(*it);
            // A window that is no image gives "?", an image without a texture "none". With a
            // texture, a width of 30 gives "picture". Face and shadow are equally wide, so only
            // their positions tell them apart.
            const char* what = !image ? "?" : image->GetTexture() == nullptr ? "none" : "";
            std::string name = *what ? what : (image->GetWidth() == 30 ? "picture" : "?");
            placed.push_back(std::to_string((*it)->GetRect().left) + "," + std::to_string((*it)->GetRect().top) +
                             " " + name);
        }
        return placed;
    }
    // The label is the first child of the layer's front window, the face, so its rectangle is
    // relative to the face. An empty layer or a face without children gives null.
    static TText* LabelOf(TShadowedButton* button, uint32_t layer)
    {
        const std::vector<TWindow*>& windows = button->GetLayer(layer);
        if (windows.empty() || windows.front()->GetChildren().empty())
            return nullptr;
        return WindowCast<TText>(windows.front()->GetChildren().front());
    }
};

TEST_F(ShadowedButtonTest, EachLayerPlacesItsFaceOverTheShadowByTheDisplacement)
{
    // The shadow lies at 4 plus the displacement, the pressed face at plus and the rolled-over
    // face at minus the displacement. For 2 the shadow is at 6,6 and ends at 6 + 30 = 36 and 6 +
    // 12 = 18, so a button at (50, 40) reaches to (86, 58).
    const struct {
        int displacement;
        const char* up;
        const char* pressed;
        const char* rollover;
        const char* shadow;
        TRect rect;
    } cases[] = {
        {0, "0,0", "0,0", "0,0", "4,4", TRect(50, 40, 84, 56)},
        {2, "0,0", "2,2", "-2,-2", "6,6", TRect(50, 40, 86, 58)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.displacement);
        RunButtons([&] {
            TShadowedButton* button = Make("displacement = " + std::to_string(c.displacement));
            ASSERT_NE(button, nullptr);
            const std::string shadow = std::string(c.shadow) + " picture";
            EXPECT_EQ(Pictures(button, 0), (std::vector<std::string>{shadow, c.up + std::string(" picture")}));
            EXPECT_EQ(Pictures(button, 1), (std::vector<std::string>{shadow, c.pressed + std::string(" picture")}));
            EXPECT_EQ(Pictures(button, 2), (std::vector<std::string>{shadow, c.rollover + std::string(" picture")}));
            EXPECT_TRUE(button->GetLayer(3).empty()) << "the checked rollover stays empty";
            EXPECT_EQ(button->GetCurrentLayer(), 0u);
            EXPECT_EQ(button->GetRect(), c.rect) << "fitted to the shadow's far edge";
            EXPECT_EQ(LabelOf(button, 0), nullptr) << "no label without a text";
        });
    }
}

TEST_F(ShadowedButtonTest, TheLabelsBoxIsAFractionOfTheFaceCentredOnIt)
{
    // In the last row half of 30 gives a width of 15, three quarters of 12 a height of 9, and the
    // flags 1.9 lose their fraction and become 1.
    const struct {
        const char* keys;
        int width, height, flags;
    } cases[] = {
        {"mylabel = 'Go'", 20, 12, 5},
        {"mylabel = 'Go', labelWidthPercentage = 0, labelHeightPercentage = 0, flags = 0", 20, 12, 5},
        {"mylabel = 'Go', labelWidthPercentage = 0.5, labelHeightPercentage = 0.75, flags = 1.9", 15, 9, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        RunButtons([&] {
            TShadowedButton* button = Make(c.keys);
            ASSERT_NE(button, nullptr);
            for (uint32_t layer = 0; layer < 3; ++layer) {
                TText* label = LabelOf(button, layer);
                ASSERT_NE(label, nullptr) << layer;
                ASSERT_NE(label->GetLayout(), nullptr);
                // The halves are whole-number divisions, so an odd remainder goes to the right and
                // bottom: a 15 by 9 label has its left at 15 / 2 = 7 and its top at 3 / 2 = 1,
                // giving (7, 1, 22, 10).
                EXPECT_EQ(label->GetRect(), TRect((30 - c.width) / 2, (12 - c.height) / 2, (30 - c.width) / 2 + c.width,
                                                  (12 - c.height) / 2 + c.height));
                EXPECT_EQ(label->GetLayout()->GetAlignment(), c.flags);
                EXPECT_STREQ(label->GetLayout()->GetText().CStr(), "Go") << "shown as it is";
                EXPECT_STREQ(label->GetLayout()->GetFontName().CStr(), "fonts/cbox.mvec");
                EXPECT_EQ(label->GetLayout()->GetSize(), 20);
                const TColor& colour = label->GetLayout()->GetColor();
                EXPECT_EQ(colour.r + colour.g + colour.b + colour.a, 4.0f) << "white";
                EXPECT_EQ(label->GetLineSpacing(), -3);
            }
        });
    }
}

TEST_F(ShadowedButtonTest, ClickAndOverSoundsReplaceThoseOfTheButtonsOwnKeys)
{
    // The first row gives each sound under both keys with different files, so the name shows which
    // key won. The second has no key for the over sound, and its null means that none may be set.
    const struct {
        const char* keys;
        const char* click;
        const char* over;
    } cases[] = {
        {"sound = 'audio/sfx/buttons/default_click.ogg', rolloversound = 'audio/sfx/buttons/default_click.ogg', "
         "clickSound = 'audio/sfx/buttons/default_close.ogg', overSound = 'audio/sfx/buttons/default_close.ogg'",
         "default_close", "default_close"},
        {"sound = 'audio/sfx/buttons/default_click.ogg', clickSound = ''", "default_click", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        RunButtons([&] {
            TShadowedButton* button = Make(c.keys);
            ASSERT_NE(button, nullptr);
            ASSERT_NE(button->GetSound(TButton::kClickSound), nullptr);
            // The table holds just the stem of the file name, so it is searched for within the
            // sound's full name.
            EXPECT_NE(std::string(button->GetSound(TButton::kClickSound)->GetName().CStr()).find(c.click),
                      std::string::npos);
            if (!c.over) {
                EXPECT_EQ(button->GetSound(TButton::kRolloverSound), nullptr);
                // Leaves only this case's body; the loop goes on with the next row.
                return;
            }
            ASSERT_NE(button->GetSound(TButton::kRolloverSound), nullptr);
            EXPECT_NE(std::string(button->GetSound(TButton::kRolloverSound)->GetName().CStr()).find(c.over),
                      std::string::npos);
        });
    }
}

TEST_F(ShadowedButtonTest, UpPressedAndRolledOverAreDrawnWithTheFaceMovedOverItsShadow)
{
    RunButtons([&] {
        TShadowedButton* button = Make("displacement = 2");
        ASSERT_NE(button, nullptr);
        // The button's corner (50, 40) plus the shadow's 6,6, and 30 by 12 in size. It is the same
        // in all three states, as only the face moves.
        const TRect shadow(56, 46, 86, 58);
        DrawFrame();
        EXPECT_EQ(Frame(), Expected(0, {{shadow, kBlue}, {TRect(50, 40, 80, 52), kRed}})) << "up";
        // This point lies on the face in every state, so rolling over, pressing and releasing can
        // all use it. The rolled-over face would start at (48, 38) and end at (78, 50).
        MouseTo(60, 45);
        DrawFrame();
        // The strip of the lifted face beyond the button's corner is cut off.
        EXPECT_EQ(Frame(), Expected(0, {{shadow, kBlue}, {TRect(50, 40, 78, 50), kRed}})) << "rolled over";
        Send(kEventMouseDown, 60, 45);
        DrawFrame();
        EXPECT_EQ(Frame(), Expected(0, {{shadow, kBlue}, {TRect(52, 42, 82, 54), kRed}})) << "pressed";
        Send(kEventMouseUp, 60, 45);
        // The entry with the button's name is looked for after the release, which has to follow a
        // press on the same button.
        EXPECT_EQ(ScriptQueue(), "3 b");
    });
}

TEST_F(ShadowedButtonTest, CodeBuildsTheSameLayersWithoutAShadowPicture)
{
    RunButtons([&] {
        auto* button = static_cast<TShadowedButton*>(TShadowedButton::Create());
        button->Build("buttons/face.png", TString(), 2, TString(), 0.67f, 1.0f, 5);
        ASSERT_TRUE(TWindowManager::GetInstance()->GetScreen()->AddChild(button, true));
        // The shadow's window is still made, at 4 + 2 = 6, but has no texture, so a layer holds
        // two windows here as well.
        EXPECT_EQ(Pictures(button, 1), (std::vector<std::string>{"6,6 none", "2,2 picture"}));
        // The pressed face ends at 2 + 30 = 32 and 2 + 12 = 14. The window without a texture at
        // 6,6 does not widen the button.
        EXPECT_EQ(button->GetRect(), TRect(0, 0, 32, 14)) << "the pressed face's far edge";
    });
}

}  // namespace
