// Particle systems on a fresh display machine: a system with its own
// 2D renderer, and readers of its script state and streams.
#pragma once

#include "core/particles/TLuaParticleSystem.h"
#include "core/scripthost/TScript.h"
#include "platform/renderer/TextureFixture.h"

#include "GoldenImage.h"
#include "LuaEval.h"

#include "lauxlib.h"

#include <memory>
#include <string>
#include <vector>

class ParticleSystemTest : public TextureTest {
protected:
    ~ParticleSystemTest() override { mSystem.reset(); }

    TLuaParticleSystem& System()
    {
        if (!mSystem)
            mSystem = std::make_unique<TLuaParticleSystem>();
        return *mSystem;
    }

    // The value of a Lua expression in a system's state, as text; errors as "error: ...".
    static std::string Eval(TLuaParticleSystem& system, const std::string& expression)
    {
        return LuaEvalText(system.GetScript()->GetState(), expression);
    }
    std::string Eval(const std::string& expression) { return Eval(System(), expression); }

    // Runs statements in a system's state; they must not fail.
    static void Run(TLuaParticleSystem& system, const std::string& text)
    {
        lua_State* L = system.GetScript()->GetState();
        ASSERT_EQ(luaL_loadstring(L, text.c_str()), 0) << lua_tostring(L, -1);
        ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
    }
    void Run(const std::string& text) { Run(System(), text); }

    // A file's bytes (the test effects beside the tests).
    static std::string ReadFile(const std::string& path);

    // The window's pixels in the back buffer, opaque.
    TPicture Picture(int width, int height)
    {
        TPicture picture;
        picture.width = width;
        picture.height = height;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.argb.push_back(0xFF000000u | Rgb(x, y));
        return picture;
    }

    // A stream as "Class/args" words: members as "m<first>x<count>",
    // constants as "c<value>[,<value>...]".
    static std::string Describe(const TParticleStream& stream);

    std::unique_ptr<TLuaParticleSystem> mSystem;
};
