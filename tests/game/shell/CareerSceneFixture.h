// A new player's career in the real program, brought to Italy's scene: the
// steps that the career tests of the title screen's fixture share.
#pragma once

#include "TitleScreenFixture.h"

#include "career/TCarreer.h"
#include "career/TSceneBuilding.h"
#include "career/TSceneWindow.h"

class CareerSceneTest : public TitleScreenTest {
protected:
    static bool InState(int state)
    {
        TCarreer* game = TCarreer::GetInstance();
        return game && game->GetStateIndex() == state;
    }

    // The title screen's Career button, the opening's OK, then Italy's
    // scene; call it inside ASSERT_NO_FATAL_FAILURE.
    void EnterItalysScene(TPlatform* platform)
    {
        ASSERT_NO_FATAL_FAILURE(StartNewCareer(platform));
        ASSERT_TRUE(PumpUntil(platform, [] { return FindOnTop<TButton>("ok") != nullptr; })) << LogText();
        FindOnTop<TButton>("ok")->Press();
        ASSERT_TRUE(PumpUntil(platform, [] { return InState(TCarreer::kViewingScene); })) << LogText();
    }

    // A click on the scene's building, until the career shows its screen
    // (`viewing`); call it inside ASSERT_NO_FATAL_FAILURE.
    void EnterBuilding(TPlatform* platform, const char* building, int viewing)
    {
        TSceneBuilding* entrance = TCarreer::GetInstance()->GetSceneWindow()->GetBuilding(building);
        ASSERT_NE(entrance, nullptr) << building;
        entrance->Press();
        ASSERT_TRUE(PumpUntil(platform, [viewing] { return InState(viewing); })) << LogText();
    }
};
