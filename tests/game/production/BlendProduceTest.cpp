// A blend's page in the book makes the production screen that the career
// shows produce its blend, whatever countries the blend is limited to: the
// chooser warns of them, the page does not ask.
#include "WineryFixture.h"

#include "core/base/TMessage.h"
#include "production/CBlendInfoDisplay.h"
#include "state/BlendCatalog.h"
#include "state/GameMessages.h"

namespace {

TEST_F(WineryTest, ABlendsPageProducesItsBlendHereEvenWhenItIsMadeElsewhere)
{
    const char* const blends[] = {"chianti", "bordeaux_rouge", "porto"};
    RunCareer([&] {
        TWineryWindow* screen = EnterItalysWinery();
        ASSERT_NE(screen, nullptr);
        CBlendInfoDisplay* page = AddBlendPage();
        for (const char* blend : blends) {
            SCOPED_TRACE(blend);
            ASSERT_FALSE(GetBlend(GetBlendId(blend))->mRegions.empty());
            SendGameMessage(page, kGameShowBlend, blend);
            page->SendMessage(new TMessage(kButtonPress, "produce_wine"));
            EXPECT_EQ(screen->GetWinery()->GetLot().mKind.mBlend, GetBlendId(blend));
            EXPECT_EQ(screen->GetWinery()->GetStage(), 1);
        }
    });
}

}  // namespace
