// Input from the window system through the platform's event pump into the
// window tree, as the program's loop hands it over.
#include "WindowFixture.h"

#include <SDL.h>

namespace {

class WindowInputTest : public WindowTest {
public:
    // Hands every event the pump has to the window manager, until it idles twice.
    static void Pump()
    {
        TPlatform* platform = TPlatform::GetInstance();
        for (int idles = 0, calls = 0; idles < 2 && calls < 100; ++calls) {
            TPlatformEvent event;
            platform->GetNextEvent(&event);
            TWindowManager::GetInstance()->HandleEvent(event);
            idles = event.type == kEventIdle ? idles + 1 : 0;
        }
    }

    static void PushButton(bool press, int x, int y)
    {
        SDL_Event event{};
        event.type = press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = press ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    static void PushKey(SDL_Scancode scancode, SDL_Keycode sym)
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = sym;
        SDL_PushEvent(&event);
    }
};

TEST_F(WindowInputTest, ClicksAndKeysFromTheWindowSystemReachTheWindowTree)
{
    RunWindows([](TWindowManager* manager) {
        Pump();
        auto* dialog = new TestModal("dialog");
        manager->PushModal(dialog);
        auto* target = new TestWindow("target", TRect(10, 10, 110, 60));
        dialog->AddChild(target, true);
        target->mConsumeInput = true;
        PushButton(true, 30, 30);
        PushButton(false, 200, 200);
        PushKey(SDL_SCANCODE_K, SDLK_k);
        Advance(TWindowManager::kFrameInterval);
        Pump();
        EXPECT_EQ(Lines(":Mouse"), (std::vector<std::string>{"target:MouseDown 20,20"}));
        // The release on the dialog's empty part and the key went to nobody.
        EXPECT_EQ(ScriptQueue(), "4 mouse:up; 4 raw:K");
        // The change is drawn by an idle event that follows it.
        EXPECT_FALSE(manager->IsDirty());
    });
}

}  // namespace
