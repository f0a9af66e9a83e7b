// The kept data files: read once, handed out again while the file they came
// from stays the same, and read anew when it changes on disk or the asset
// index points the name elsewhere.
#include "FileLayerFixture.h"

#include "state/DataFile.h"

#include <filesystem>
#include <fstream>

namespace {

class KeptDataFileTest : public FileLayerTest {
protected:
    void Write(const std::string& relative, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(At(relative)).parent_path());
        std::ofstream(At(relative), std::ios::binary | std::ios::trunc) << text;
    }

    // The name of the first place of the kept world map, "" when there is none.
    static std::string FirstPlace()
    {
        TKeptDataFile map("data/worldmap.xml", "data");
        const TXmlNode* places = map.GetTop() ? map.GetTop()->FindChild("places") : nullptr;
        return places && places->ChildCount() ? places->ChildAt(0)->GetName().CStr() : "";
    }
};

TEST_F(KeptDataFileTest, IsReadOnceAndAgainWhenTheFileOrTheIndexChanges)
{
    Write("assets/data/worldmap.xml", "<data><places><italy/></places></data>");
    BuildAssetIndex();
    const TXmlNode* first = TKeptDataFile("data/worldmap.xml", "data").GetTop();
    EXPECT_EQ(TKeptDataFile("data/worldmap.xml", "data").GetTop(), first);  // the same document
    EXPECT_EQ(FirstPlace(), "italy");

    // Rewritten in place (another size), then replaced by a file of the same size.
    Write("assets/data/worldmap.xml", "<data><places><france/></places></data>");
    EXPECT_EQ(FirstPlace(), "france");
    Write("assets/data/worldmap.new", "<data><places><norway/></places></data>");
    std::filesystem::rename(At("assets/data/worldmap.new"), At("assets/data/worldmap.xml"));
    EXPECT_EQ(FirstPlace(), "norway");

    // The index now names another folder's file.
    Write("other/data/worldmap.xml", "<data><places><germany/></places></data>");
    ClearAssetIndex();
    ScanAssetFolder(At("other").c_str(), ".");
    EXPECT_EQ(FirstPlace(), "germany");

    // A file that is gone is not handed out from before.
    std::filesystem::remove(At("other/data/worldmap.xml"));
    EXPECT_EQ(FirstPlace(), "");
    EXPECT_TRUE(LogHas("Game data file data/worldmap.xml cannot be read"));
}

TEST_F(KeptDataFileTest, AMissingTopElementIsLoggedEachTime)
{
    Write("assets/data/wineries.xml", "<other/>");
    BuildAssetIndex();
    for (int read = 0; read < 2; ++read)
        EXPECT_EQ(TKeptDataFile("data/wineries.xml", "data").GetTop(), nullptr);
    const std::string log = LogText();
    const std::string line = "Game data file data/wineries.xml has no element <data>";
    const size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(log.find(line, at + 1), std::string::npos);
}

}  // namespace
