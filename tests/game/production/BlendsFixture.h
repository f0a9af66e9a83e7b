// The blends book and the blend chooser over a career's HUD, on the game's
// content: a new player who knows the blends a test names, the book's tab
// and its pages, what a list page shows column by column, and clicks on
// the windows the player would click.
#pragma once

#include "game/career/HudFixture.h"

#include "core/windows/TButton.h"
#include "core/windows/TImage.h"
#include "platform/renderer/TTexture.h"
#include "production/CBlendInfoDisplay.h"
#include "production/CBlendTab.h"
#include "production/CBlendsListDisplay.h"
#include "shell/widgets/CTabGroup.h"
#include "state/BlendCatalog.h"
#include "state/GameText.h"
#include "state/TPlayerState.h"

#include <initializer_list>
#include <string>
#include <vector>

class BlendsTest : public HudTest {
protected:
    static constexpr int kBlendsTab = 1;

    // A new profile "Ann" whose career knows the blends (catalogue ids).
    static void MakeKnowing(std::initializer_list<int> blends)
    {
        MakeProfile("Ann", [&](std::string& save) {
            std::string known;
            for (int id : blends)
                known += "<type>" + std::to_string(id) + "</type>";
            ReplaceOnce(save, "<wine_blends>\n      <type>1</type>", "<wine_blends>" + known);
        });
    }
    // The HUD of a new career of that player, null when it failed.
    static TCarreerGUI* StartKnowing(std::initializer_list<int> blends)
    {
        MakeKnowing(blends);
        return StartHud();
    }
    static CBlendTab* BlendsTab(TCarreerGUI* hud)
    {
        return hud ? WindowCast<CBlendTab>(hud->GetTabGroup()->GetPage(kBlendsTab)) : nullptr;
    }
    static CBlendsListDisplay* ListPage(CBlendTab* tab)
    {
        return tab ? WindowCast<CBlendsListDisplay>(tab->FindChild("blends_list_page", -1)) : nullptr;
    }
    static CBlendInfoDisplay* InfoPage(CBlendTab* tab)
    {
        return tab ? WindowCast<CBlendInfoDisplay>(tab->FindChild("blend_info", -1)) : nullptr;
    }
    // Whether the image shows the picture.
    static bool Shows(TImage* image, const std::string& picture)
    {
        return image && image->GetTexture() && image->GetTexture() == TTexture::Get(picture.c_str(), 0);
    }
    static std::string BlendName(int id)
    {
        const TBlend* blend = GetBlend(uint8_t(id));
        return blend ? blend->mName.CStr() : "";
    }
    // Column by column: the blend's id for a button, minus the id for a
    // greyed bottle, 0 for an empty column.
    static std::vector<int> PageBlends(CBlendTab* tab)
    {
        std::vector<int> columns(size_t(CBlendsListDisplay::kBlendsPerPage), 0);
        TWindow* list = tab ? tab->FindChild("blends_list", -1) : nullptr;
        if (!list)
            return {};
        const int width = list->GetWidth() / CBlendsListDisplay::kBlendsPerPage;
        for (TWindow* entry : list->GetChildren()) {
            const size_t column = size_t((entry->GetRect().left + entry->GetWidth() / 2) / width);
            auto* bottle = WindowCast<TImage>(entry->FindChild("bottle_image", -1));
            for (int id = 1; id <= CBlendsListDisplay::kLastBlendId; ++id)
                if (column < columns.size() && Shows(bottle, "bottles/" + BlendName(id) + "_blend"))
                    columns[column] = entry->FindChild("blend_button", -1) ? id : -id;
        }
        return columns;
    }
    static bool IsShownPart(TWindow* root, const char* name)
    {
        TWindow* part = root ? root->FindChild(name, -1) : nullptr;
        return part && (part->GetFlags() & kWindowVisible) != 0;
    }
    // A click in the middle of the window, and its press delivered.
    static void ClickCentre(TWindow* window)
    {
        ASSERT_NE(window, nullptr);
        const TRect rect = window->GetScreenRect();
        Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        Idle();
    }
};
