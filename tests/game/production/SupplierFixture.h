// The supplier's shop and its rows over a career in the running engine, on
// the content the build made: a career at the game's screen size in the
// chosen country with the player's money set, the shop attached to the
// career as the career attaches it, the rows found by their names
// ("offer_<item>", "cart_<item>"), and the dialog a screen opened on top.
#pragma once

#include "game/career/HudFixture.h"

#include "core/windows/TButton.h"
#include "core/windows/TTextEdit.h"
#include "platform/app/TPlatform.h"
#include "platform/sound/TSound.h"
#include "platform/sound/TSoundInstance.h"
#include "platform/sound/TSoundManager.h"
#include "platform/sound/TSoundStream.h"
#include "production/TSoldSupplyDisplay.h"
#include "production/TSupplierItemDisplay.h"
#include "production/TSupplierWindow.h"
#include "state/TPlayerState.h"

#include <string>

class SupplierTest : public HudTest {
protected:
    // A career in the scene with the money, and the scene's shop attached.
    static TSupplierWindow* OpenShop(const char* scene, int money)
    {
        MakeProfile("Ann");
        if (!StartHud())
            return nullptr;
        GetPlayerState()->SetMoney(money);
        return AttachShop(scene);
    }
    // Another shop, of the scene, attached to the running career.
    static TSupplierWindow* AttachShop(const char* scene)
    {
        TCarreer* career = TCarreer::GetInstance();
        career->SetScene(scene);
        career->SetStateIndex(TCarreer::kViewingSupplier);
        auto* shop = new TSupplierWindow();
        if (!career->AddChild(shop, true)) {
            delete shop;
            return nullptr;
        }
        return shop;
    }
    static void CloseShop(TSupplierWindow* shop)
    {
        TCarreer::GetInstance()->RemoveChild(shop);
        delete shop;
    }

    static TSupplierItemDisplay* Offer(TSupplierWindow* shop, const std::string& item)
    {
        return WindowCast<TSupplierItemDisplay>(shop->FindChild(("offer_" + item).c_str(), -1));
    }
    static TSoldSupplyDisplay* CartRow(TSupplierWindow* shop, const std::string& item)
    {
        return WindowCast<TSoldSupplyDisplay>(shop->FindChild(("cart_" + item).c_str(), -1));
    }

    // Types the amount into the offer's field and presses its add button as
    // the player does; the press arrives with the next event.
    static void Add(TSupplierWindow* shop, const std::string& item, const char* amount)
    {
        TSupplierItemDisplay* offer = Offer(shop, item);
        ASSERT_NE(offer, nullptr) << item;
        ASSERT_NE(offer->GetAmountField(), nullptr) << item;
        offer->GetAmountField()->SetText(amount);
        Press(offer, nullptr);
    }
    // Presses the button of that name (the first add button of the window
    // when null) and lets the press arrive.
    static void Press(TWindow* window, const char* name)
    {
        TButton* button = nullptr;
        for (const char* candidate : {"add_supply", "add_seed"})
            if (!button)
                button = WindowCast<TButton>(window->FindChild(name ? name : candidate, -1));
        ASSERT_NE(button, nullptr) << (name ? name : "add button");
        button->Press();
        Idle();
    }

    // The script that made the top dialog ("" when none is open) and its body.
    static std::string TopDialog()
    {
        if (TWindowManager::GetInstance()->ModalCount() < 2)
            return "";
        return Eval("gDialogTable and gDialogTable[1] or ''");
    }
    static void CloseDialog(const char* button)
    {
        auto* pressed = Find<TButton>(button);
        ASSERT_NE(pressed, nullptr) << button;
        pressed->Press();
        Idle();
        Idle();
    }

    // The voices that play the sound of the file now.
    static int Voices(const char* file)
    {
        TSoundManager* manager = TPlatform::GetInstance()->GetSoundManager();
        if (!manager)
            return 0;
        TSoundLock lock;
        int count = 0;
        for (const auto& stream : manager->GetState()->streams) {
            std::shared_ptr<TSoundInstance> voice = stream->GetInstance();
            if (voice && voice->IsPlaying() && voice->GetSound() && voice->GetSound()->GetName() == file)
                ++count;
        }
        return count;
    }

    static int Money() { return GetPlayerState()->GetMoney(); }
    static int Seeds(const char* grape) { return GetPlayerState()->GetSeedQnt(grape); }
    static int Supplies(const char* supply) { return GetPlayerState()->GetSupplyQnt(supply); }
    static bool Visible(TWindow* window) { return window && (window->GetFlags() & kWindowVisible); }
};
