// The asset map: names and options, the search for a file's extension, the
// kind chosen by extension, reuse of registered assets and the messages.
// Textures, compiled scripts and models are the engine's own kinds; stand-ins
// of the sound, animated-texture and model kinds are registered here by the
// test, and a kind registered later takes its extensions over.
#include "FileLayerFixture.h"

#include "core/assets/AssetKinds.h"
#include "core/assets/TAssetMap.h"
#include "core/scripthost/TScriptCode.h"
#include "platform/renderer/TTexture.h"

#include <png.h>

#include <string>
#include <vector>

namespace {

// Stand-ins of the kinds that other subsystems load: they remember their file.
class FakeSound : public TAsset {
    VL_CLASS_IDENTITY(FakeSound, TAsset)
public:
    // The file name arrives with its options still attached, which lets tests see exactly what the
    // map handed to the loader.
    explicit FakeSound(const TString& file) : mFile(file) {}
    TString mFile;
};

class FakeAnimation : public TAsset {
    VL_CLASS_IDENTITY(FakeAnimation, TAsset)
public:
    explicit FakeAnimation(const TString& file) : mFile(file) {}
    TString mFile;
};

class FakeModel : public TAsset {
    VL_CLASS_IDENTITY(FakeModel, TAsset)
public:
    explicit FakeModel(const TString& file) : mFile(file) {}
    TString mFile;
};

class AssetMapTest : public FileLayerTest {
protected:
    AssetMapTest()
    {
        // The pointer set here is global and refers to a member of this fixture, so the destructor
        // has to clear it.
        TAsset::SetAssetManager(&assets);
        // A kind is its class identity, its extensions, the function that makes the registry key
        // from name and options, and the loader.
        RegisterAssetKind({FakeSound::ClassId(), {"ogg", "spx"}, &ParseAssetOptions, Loader<FakeSound>()});
        // The key takes the options after the name and ends in two colons.
        RegisterAssetKind({FakeAnimation::ClassId(),
                           {"xml", "anm"},
                           [](const TString& name, const TString& options) { return name + options + "::"; },
                           Loader<FakeAnimation>()});
        // This key leaves the options out, so a model is registered under its plain name.
        RegisterAssetKind(
            {FakeModel::ClassId(), {"mesh"}, [](const TString& name, const TString&) { return name; }, Loader<FakeModel>()});
    }

    // The loaders hold a pointer to this fixture, so the kinds have to go before it does. The
    // manager is still alive in this body, since members are destroyed after it.
    ~AssetMapTest() override
    {
        for (TClassId id : {FakeSound::ClassId(), FakeAnimation::ClassId(), FakeModel::ClassId()})
            UnregisterAssetKind(id);
        TAsset::SetAssetManager(nullptr);
    }

    // A loader that records each file it is asked for; files named "fail..." do not load.
    template <class T>
    std::function<TAssetRef(const TString&)> Loader()
    {
        // The call is recorded before the failure check, so loads also counts the attempts that
        // give nothing.
        return [this](const TString& file) -> TAssetRef {
            loads.push_back(file.CStr());
            // Find gives the position of the text, so 0 means that the name begins with it.
            if (file.Find("fail") == 0)
                return nullptr;
            return std::make_shared<T>(file);
        };
    }

    void PutAsset(const std::string& name, const std::string& bytes)
    {
        mTemp.Write("assets/" + name, bytes);
        // The index is built again after each write, so a test can add files after a map has
        // already been used.
        BuildAssetIndex();
    }

    // A 1 x 1 grey PNG.
    static std::string TinyPng()
    {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 1;
        image.height = 1;
        image.format = PNG_FORMAT_GRAY;
        const uint8_t pixel = 128;
        png_alloc_size_t size = 0;
        // With no buffer, libpng only reports the size needed. The second call writes the image
        // and sets size to the bytes used, to which the string is then cut.
        png_image_write_to_memory(&image, nullptr, &size, 0, &pixel, 0, nullptr);
        std::string bytes(size, '\0');
        png_image_write_to_memory(&image, bytes.data(), &size, 0, &pixel, 0, nullptr);
        bytes.resize(size);
        return bytes;
    }

    TAssetManager assets;
    std::vector<std::string> loads;
};

TEST_F(AssetMapTest, ABackslashNameIsHeldWithSlashesAndLoadedAsATexture)
{
    PutAsset("img/bg.png", TinyPng());
    TAssetMap map;
    map.AddAsset("img\\bg");
    // Both spellings find the asset, since the slashes are turned for the lookup as well as for
    // the stored name.
    EXPECT_TRUE(map.Contains("img/bg"));
    EXPECT_TRUE(map.Contains("img\\bg"));
    TTextureRef texture = map.GetTexture("img/bg");
    ASSERT_TRUE(texture);
    // The extension found by the search is part of the texture's file name, although the map knows
    // the asset without it.
    EXPECT_EQ(texture->GetData()->mFileName, "img/bg.png");
    EXPECT_EQ(texture->GetWidth(), 1u);
    // Registered under the map's key and under the texture's own.
    EXPECT_EQ(assets.Find("img/bg:tex"), texture);
    EXPECT_EQ(assets.Find("img/bg.png:tex"), texture);
}

TEST_F(AssetMapTest, ExtensionsAreTriedInTheirFixedOrder)
{
    struct Case {
        const char* stem;
        std::vector<const char*> files;
        const char* loaded;
    };
    // Each case pits two extensions against each other: xml goes before png, anm before jpg, spx
    // before ogg, mesh before lua and png before spx.
    const Case cases[] = {
        {"a", {"a.png", "a.xml"}, "a.xml"},
        {"b", {"b.jpg", "b.anm"}, "b.anm"},
        {"c", {"c.ogg", "c.spx"}, "c.spx"},
        {"d", {"d.lua", "d.mesh"}, "d.mesh"},
        {"e", {"e.spx", "e.png"}, ""},  // a texture: not one of the recorded loaders
    };
    for (const Case& c : cases) {
        for (const char* file : c.files)
            PutAsset(file, std::string(file) == "e.png" ? TinyPng() : "x");
        loads.clear();
        TAssetMap map;
        map.AddAsset(c.stem);
        EXPECT_TRUE(map.Contains(c.stem)) << c.stem;
        std::vector<std::string> expected;
        // An empty name means that none of the recording loaders may have run.
        if (*c.loaded)
            expected.push_back(c.loaded);
        EXPECT_EQ(loads, expected) << c.stem;
    }
    TAssetMap map;
    map.AddAsset("e");
    EXPECT_EQ(map.GetTexture("e")->GetData()->mFileName, "e.png");
}

TEST_F(AssetMapTest, OptionsGoToTheLoaderAndIntoTheSoundsKey)
{
    PutAsset("music/theme.ogg", "x");
    TAssetMap map;
    map.AddAsset("music/theme?group=2");
    // The extension is put in before the options, so "music/theme?group=2" is asked for as
    // "music/theme.ogg?group=2".
    EXPECT_EQ(loads, std::vector<std::string>{"music/theme.ogg?group=2"});
    // The sound key is the whole name with its options, then ";0;" and the group number, here 2.
    TAssetRef sound = assets.Find("music/theme?group=2;0;2");
    ASSERT_TRUE(sound);
    EXPECT_EQ(static_cast<FakeSound&>(*sound).mFile, "music/theme.ogg?group=2");
    EXPECT_TRUE(map.Contains("music/theme?group=2"));
    // The options are part of the name in the map, so the bare name is a different entry.
    EXPECT_FALSE(map.Contains("music/theme"));
}

TEST_F(AssetMapTest, TheTextureKeyRepeatsTheOptions)
{
    PutAsset("a.png", TinyPng());
    PutAsset("anim.xml", "x");
    TAssetMap map;
    map.AddAsset("a.png?x");
    map.AddAsset("anim?slow");
    // The map's name already ends in "?x", and the texture kind appends the options once more
    // before ":tex".
    EXPECT_TRUE(assets.Find("a.png?x?x:tex"));
    // The texture is also registered under its own file key, where the options stand once. Both
    // keys lead to the same object.
    EXPECT_EQ(assets.Find("a.png?x?x:tex"), assets.Find("a.png?x:tex"));
    EXPECT_TRUE(assets.Find("anim?slow?slow::"));
}

TEST_F(AssetMapTest, ARegisteredAssetIsReusedByEveryMap)
{
    PutAsset("fx/boom.ogg", "x");
    PutAsset("pic.png", TinyPng());
    TAssetMap first, second;
    first.AddAsset("fx/boom");
    second.AddAsset("fx/boom");
    first.AddAsset("fx/boom");
    // Three additions from two maps cause one load, because the later ones find the living asset
    // in the registry.
    EXPECT_EQ(loads.size(), 1u);
    first.AddAsset("pic");
    second.AddAsset("pic");
    EXPECT_EQ(first.GetTexture("pic"), second.GetTexture("pic"));
    // An asset of another kind under the key is not taken: the loader runs.
    PutAsset("thing.mesh", "x");
    // The model key is the plain name, so this sound sits exactly where the map will look for the
    // model.
    assets.Add("thing", std::make_shared<FakeSound>("other"));
    // The registry does not keep assets alive. Without this reference the sound would already be
    // gone, and the check of its kind would not be reached.
    TAssetRef keep = assets.Find("thing");
    first.AddAsset("thing");
    EXPECT_EQ(loads.back(), "thing.mesh");
    EXPECT_TRUE(assets.Find("thing")->IsKindOf(FakeModel::ClassId()));
}

TEST_F(AssetMapTest, TheMapKeepsItsAssetsAliveUntilItGoes)
{
    PutAsset("pic.png", TinyPng());
    // A weak pointer watches the texture without keeping it alive, so that the map is its only
    // owner at the end of the block.
    std::weak_ptr<TTexture> texture;
    {
        TAssetMap map;
        map.AddAsset("pic");
        texture = map.GetTexture("pic");
        EXPECT_FALSE(texture.expired());
    }
    EXPECT_TRUE(texture.expired());
}

TEST_F(AssetMapTest, FailuresLogUnlessQuietAndHoldNothing)
{
    PutAsset("notes.txt", "x");
    PutAsset("fail.ogg", "x");
    TAssetMap map;
    map.AddAsset("nothing");
    EXPECT_TRUE(LogHas("TAssetMap::AddAsset: Failed to find asset nothing with any standard extension "
                       "(jpg/jp2/png/anm/xml/ogg/mesh)"));
    // This file exists but no kind takes its extension, so the message is about loading and not
    // about a failed search.
    map.AddAsset("notes.txt");
    EXPECT_TRUE(LogHas("TAssetMap::AddAsset: Error loading notes.txt"));
    map.AddAsset("fail?group=1");
    EXPECT_TRUE(LogHas("TAssetMap::AddAsset: Error loading fail.ogg?group=1"));
    EXPECT_FALSE(map.Contains("nothing"));
    EXPECT_FALSE(map.Contains("notes.txt"));
    EXPECT_FALSE(map.Contains("fail?group=1"));

    // The third argument silences both kinds of failure: a name that is not found, and a file
    // whose loader gives nothing.
    map.AddAsset("quietly", nullptr, true);
    map.AddAsset("fail", nullptr, true);
    EXPECT_FALSE(LogHas("quietly"));
    std::string log = LogText();
    // The earlier load with "?group=1" wrote this text once. A second occurrence could only come
    // from the quiet load.
    size_t first = log.find("Error loading fail.ogg");
    EXPECT_EQ(log.find("Error loading fail.ogg", first + 1), std::string::npos);
}

TEST_F(AssetMapTest, GetTextureGivesOnlyTexturesAndSaysWhatIsMissing)
{
    PutAsset("sfx.ogg", "x");
    PutAsset("late.png", TinyPng());
    TAssetMap map;
    map.AddAsset("sfx");
    // The name is held, but as a sound. The result is null without a message, as nothing is
    // missing.
    EXPECT_FALSE(map.GetTexture("sfx"));
    EXPECT_FALSE(LogHas("Texture asset not found"));

    EXPECT_FALSE(map.GetTexture("late"));
    EXPECT_TRUE(LogHas("Texture asset not found: late (auto load set to false)"));
    // With automatic loading on, a missing name is first added to the map and then looked up, so
    // it stays held afterwards.
    map.mAutoLoad = true;
    EXPECT_TRUE(map.GetTexture("late"));
    EXPECT_TRUE(map.Contains("late"));
    EXPECT_FALSE(map.GetTexture("gone"));
    // A name that cannot be loaded leaves two lines, one from the attempt to add it and one from
    // the lookup.
    EXPECT_TRUE(LogHas("TAssetMap::AddAsset: Failed to find asset gone"));
    EXPECT_TRUE(LogHas("Texture asset not found: gone (auto load set to true)"));
}

TEST_F(AssetMapTest, AGivenAssetIsHeldAsItIsWithoutRegistering)
{
    auto sound = std::make_shared<FakeSound>("mine");
    TAssetMap map;
    map.AddAsset("ui\\click", sound);
    EXPECT_TRUE(map.Contains("ui/click"));
    // An asset handed over directly is known to this map alone. It gets no registry entry and no
    // loader is asked.
    EXPECT_EQ(assets.EntryCount(), 0u);
    EXPECT_TRUE(loads.empty());
    // A second one replaces it.
    std::weak_ptr<FakeSound> first = sound;
    // The test gives up its own reference, so the map is the last owner and replacing the entry
    // destroys the first sound.
    sound.reset();
    map.AddAsset("ui/click", std::make_shared<FakeSound>("other"));
    EXPECT_TRUE(first.expired());
}

TEST_F(AssetMapTest, ListsAndCompiledScripts)
{
    PutAsset("scripts/intro.lua", "x = 1");
    PutAsset("a.ogg", "x");
    // The null pointer ends the list, as AddAssets is given no count.
    const char* const names[] = {"scripts/intro", "a", nullptr};
    TAssetMap map;
    map.AddAssets(names);
    EXPECT_TRUE(map.Contains("a"));
    EXPECT_TRUE(map.Contains("scripts/intro"));
    // A compiled script is registered under its plain name, with nothing appended.
    TAssetRef script = assets.Find("scripts/intro");
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->IsKindOf(TScriptCode::ClassId()));
}

TEST(AssetOptions, TheSoundKeyCarriesTheGroupNumber)
{
    struct Case {
        const char* options;
        const char* key;
    };
    // The number ends at the first character that is not a digit, so "12x" gives 12. An empty or
    // absent group gives 0, and of two groups the first counts.
    const Case cases[] = {
        {"", "s;0;0"},
        {"?group=12x", "s;0;12"},
        {"?volume=3&group=", "s;0;0"},
        {"?group=1&group=2", "s;0;1"},
        {"?stream", "s;0;0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseAssetOptions("s", c.options), c.key) << c.options;
}

}  // namespace
