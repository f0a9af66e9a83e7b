// Mesh models: ".mesh" files written here and read through the file layer,
// the values they hold, the files that are refused, sharing by name in the
// asset registry, the reload on restore and the asset map's "mesh" kind.
#include "FileLayerFixture.h"

#include "core/assets/TAssetMap.h"
#include "core/models/TModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The bytes of a ".mesh" file: the tag, the counts, eight values per vertex
// and three indices per triangle, each little-endian.
struct MeshFile {
    std::string tag = "TRIS";
    // One row per vertex: position x, y, z, normal x, y, z, then u and v. Each is a signed 16-bit
    // count of thousandths, so -1500 stands for -1.5.
    std::vector<std::vector<int16_t>> vertices;
    std::vector<uint16_t> indices;
    // Counts written in place of the real ones, when set.
    int vertexCount = -1;
    // Any value from 0 up replaces the real count in the header while the lists below it stay as
    // they are, which makes a header that disagrees with its data.
    int triangleCount = -1;

    std::string Bytes() const
    {
        std::string out = tag;
        auto put = [&](uint16_t value) {
            // Low byte first. -1500 arrives here as 64036, or 0xFA24, and goes out as 24 FA.
            out += char(value & 0xFF);
            out += char(value >> 8);
        };
        put(uint16_t(vertexCount >= 0 ? vertexCount : int(vertices.size())));
        // Whole triangles only: leftover indices do not raise the count, yet the loop below still
        // writes them.
        put(uint16_t(triangleCount >= 0 ? triangleCount : int(indices.size() / 3)));
        for (const auto& vertex : vertices)
            for (int16_t value : vertex)
                put(uint16_t(value));
        for (uint16_t index : indices)
            put(index);
        return out;
    }
};

// A triangle of three vertices with values of every kind.
MeshFile Triangle()
{
    MeshFile mesh;
    // The rows put a different value in each slot that the first test reads back, so two swapped
    // fields would show. The second row holds both ends of the 16-bit range and the smallest step,
    // 1, which must read as 0.001.
    mesh.vertices = {{-1500, 2000, 0, 0, 0, 1000, 0, 0},
                     {32767, -32768, 1, 0, -1000, 0, 1000, 500},
                     {0, 0, 0, 0, 0, 0, 0, 0}};
    mesh.indices = {0, 1, 2};
    return mesh;
}

class ModelTest : public FileLayerTest {
protected:
    // The static pointer is set after the base class and the members are built and cleared before
    // they are destroyed, so it refers to a live registry for the whole of each test.
    ModelTest() { TAsset::SetAssetManager(&assets); }
    ~ModelTest() override { TAsset::SetAssetManager(nullptr); }

    // Writes below "assets/", while the tests ask for the name without that folder. The index is
    // built again after each write, so a test may add a file or replace one halfway through.
    void PutAsset(const std::string& name, const std::string& bytes)
    {
        mTemp.Write("assets/" + name, bytes);
        BuildAssetIndex();
    }

    TAssetManager assets;
};

TEST_F(ModelTest, AMeshHoldsItsValuesInThousandths)
{
    const std::string bytes = Triangle().Bytes();
    // 4 bytes of tag, 2 counts of 2 bytes, 3 vertices of 16 bytes and 3 indices of 2 bytes: 4 + 4
    // + 48 + 6 = 62.
    EXPECT_EQ(bytes.size(), 62u);
    PutAsset("models/tri.mesh", bytes);
    std::shared_ptr<TModel> model = TModel::Get("models/tri.mesh");
    ASSERT_TRUE(model);
    const TMesh* mesh = model->GetMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->VertexCount(), 3u);
    ASSERT_EQ(mesh->IndexCount(), 3u);
    const TMeshVertex& first = mesh->vertices[0];
    EXPECT_FLOAT_EQ(first.position.x, -1.5f);
    EXPECT_FLOAT_EQ(first.position.y, 2.0f);
    EXPECT_FLOAT_EQ(first.normal.z, 1.0f);
    const TMeshVertex& second = mesh->vertices[1];
    EXPECT_FLOAT_EQ(second.position.x, 32.767f);
    EXPECT_FLOAT_EQ(second.position.y, -32.768f);
    EXPECT_FLOAT_EQ(second.position.z, 0.001f);
    EXPECT_FLOAT_EQ(second.normal.y, -1.0f);
    EXPECT_FLOAT_EQ(second.uv.x, 1.0f);
    EXPECT_FLOAT_EQ(second.uv.y, 0.5f);
    EXPECT_EQ(mesh->indices, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_STREQ(mesh->fileName.CStr(), "models/tri.mesh");
}

TEST_F(ModelTest, FilesThatCannotBeReadWholeAreRefusedAndNothingIsRegistered)
{
    MeshFile pastLast = Triangle();
    // Three vertices are numbered 0 to 2, so 3 is the first index outside.
    pastLast.indices = {0, 1, 3};
    MeshFile tooManyVertices = Triangle();
    // Four vertices need 4 + 4 + 64 + 6 = 78 bytes and the file has 62.
    tooManyVertices.vertexCount = 4;
    MeshFile tooManyTriangles = Triangle();
    // Two triangles need 4 + 4 + 48 + 12 = 68 bytes, again more than 62.
    tooManyTriangles.triangleCount = 2;
    MeshFile farIndex = Triangle();
    // 65535 would be -1 as a signed 16-bit number and slip under a signed comparison with the
    // vertex count.
    farIndex.indices = {65535, 0, 1};
    const struct {
        const char* what;
        std::string bytes;
        const char* line;
    } cases[] = {
        {"an index past the last vertex", pastLast.Bytes(), "triangle 0 names vertex 3 of 3"},
        {"the largest index", farIndex.Bytes(), "triangle 0 names vertex 65535 of 3"},
        {"more vertices than the file holds", tooManyVertices.Bytes(), "is shorter than its 4 vertices and 1 triangles"},
        {"more triangles than the file holds", tooManyTriangles.Bytes(), "is shorter than its 3 vertices and 2 triangles"},
        {"a file cut in the last index", Triangle().Bytes().substr(0, 61), "is shorter than its 3 vertices"},
        {"only a header", std::string("TRIS\xff\xff\xff\xff", 8), "is shorter than its 65535 vertices"},
    };
    // The cases share one file name. That works because a refused model is not registered;
    // otherwise the second case would be handed the model of the first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PutAsset("bad.mesh", c.bytes);
        EXPECT_FALSE(TModel::Get("bad.mesh"));
        EXPECT_FALSE(assets.Find("bad.mesh"));
        EXPECT_TRUE(LogHas(c.line)) << LogText();
        // Get gives no model to look at, so Init is called directly to see what a failed read
        // leaves behind: a mesh that exists but is empty, with no half-read vertices.
        TModel model;
        EXPECT_FALSE(model.Init("bad.mesh"));
        ASSERT_NE(model.GetMesh(), nullptr);
        EXPECT_EQ(model.GetMesh()->VertexCount(), 0u);
        EXPECT_EQ(model.GetMesh()->IndexCount(), 0u);
    }
}

TEST_F(ModelTest, MoreBytesThanTheCountsNeedAreLeftUnread)
{
    PutAsset("long.mesh", Triangle().Bytes() + "trailing bytes");
    std::shared_ptr<TModel> model = TModel::Get("long.mesh");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetMesh()->VertexCount(), 3u);
    // An empty mesh is a mesh too.
    MeshFile empty;
    PutAsset("empty.mesh", empty.Bytes());
    ASSERT_TRUE(TModel::Get("empty.mesh"));
    EXPECT_EQ(TModel::Get("empty.mesh")->GetMesh()->VertexCount(), 0u);
}

TEST_F(ModelTest, NamesAndFilesThatAreNoMeshes)
{
    PutAsset("model.msh", Triangle().Bytes());
    // The same object goes through the calls in turn. Its mesh stays null until a file has been
    // opened, so the null checks must come before the file with the wrong tag.
    TModel model;
    // No ".mesh" in the name: refused without a word; the case counts.
    EXPECT_FALSE(model.Init("model.msh"));
    EXPECT_FALSE(model.Init("MODEL.MESH"));
    EXPECT_EQ(model.GetMesh(), nullptr);
    // Has to stand before the missing file, whose message contains "TModel" too.
    EXPECT_FALSE(LogHas("TModel")) << LogText();
    EXPECT_FALSE(model.Init("missing.mesh"));
    EXPECT_TRUE(LogHas("TModel::Init: Failed to load missing.mesh")) << LogText();
    EXPECT_EQ(model.GetMesh(), nullptr);
    // Another tag: the model keeps an empty mesh.
    MeshFile other = Triangle();
    other.tag = "TRIZ";
    PutAsset("other.mesh", other.Bytes());
    EXPECT_FALSE(model.Init("other.mesh"));
    ASSERT_NE(model.GetMesh(), nullptr);
    EXPECT_EQ(model.GetMesh()->VertexCount(), 0u);
    EXPECT_EQ(model.GetMesh()->IndexCount(), 0u);
    EXPECT_FALSE(TModel::Get("other.mesh"));
    EXPECT_FALSE(assets.Find("other.mesh"));
}

TEST_F(ModelTest, OneModelPerNameWhileItLives)
{
    PutAsset("tri.mesh", Triangle().Bytes());
    std::shared_ptr<TModel> first = TModel::Get("tri.mesh");
    ASSERT_TRUE(first);
    EXPECT_EQ(TModel::Get("tri.mesh"), first);
    EXPECT_EQ(assets.Find("tri.mesh"), first);
    // Drops the last reference. The registry does not keep the model alive, so Find comes back
    // empty and the next Get has to load the file afresh.
    first.reset();
    EXPECT_FALSE(assets.Find("tri.mesh"));
    std::shared_ptr<TModel> again = TModel::Get("tri.mesh");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetMesh()->VertexCount(), 3u);
}

TEST_F(ModelTest, RestoringTheDeviceDataReadsTheFileAgain)
{
    PutAsset("tri.mesh", Triangle().Bytes());
    std::shared_ptr<TModel> model = TModel::Get("tri.mesh");
    ASSERT_TRUE(model);
    MeshFile moved = Triangle();
    moved.vertices[0][0] = 4000;
    // The file changes while the model is loaded. The old x of -1.5 survives the release, and only
    // the restore brings in 4000 / 1000 = 4.0.
    PutAsset("tri.mesh", moved.Bytes());
    assets.ReleaseAll();
    EXPECT_FLOAT_EQ(model->GetMesh()->vertices[0].position.x, -1.5f);
    assets.RestoreAll();
    EXPECT_FLOAT_EQ(model->GetMesh()->vertices[0].position.x, 4.0f);
    // A model that never began a load has nothing to read again.
    TModel empty;
    empty.RestoreDeviceData();
    EXPECT_EQ(empty.GetMesh(), nullptr);
}

TEST_F(ModelTest, TheAssetMapLoadsMeshesAsModels)
{
    PutAsset("ships/boat.mesh", Triangle().Bytes());
    TAssetMap map;
    // The map takes the name without its extension. The model can then be found under that short
    // name, and asking for the full ".mesh" name gives the same object, not a second copy.
    map.AddAsset("ships/boat");
    ASSERT_TRUE(map.Contains("ships/boat"));
    std::shared_ptr<TModel> model = AssetCast<TModel>(assets.Find("ships/boat").get());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetMesh()->VertexCount(), 3u);
    EXPECT_EQ(TModel::Get("ships/boat.mesh"), model);
    // A broken mesh is not held.
    MeshFile broken = Triangle();
    broken.indices = {0, 0, 9};
    PutAsset("ships/wreck.mesh", broken.Bytes());
    map.AddAsset("ships/wreck");
    EXPECT_FALSE(map.Contains("ships/wreck"));
    EXPECT_TRUE(LogHas("TAssetMap::AddAsset: Error loading ships/wreck.mesh")) << LogText();
}

}  // namespace
