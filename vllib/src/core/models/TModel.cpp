// Mesh models and their ".mesh" files.
#include "core/models/TModel.h"

#include "core/base/DebugLog.h"
#include "core/files/TFile.h"

#include <cstring>

namespace {

// Meshes are shared by name: Get first asks the asset manager for a live model and only otherwise
// has Init read the file. Init goes from header to length check, payload, vertices and indices,
// and hands the mesh to mMesh only after every index has passed. RestoreDeviceData runs Init again
// with the remembered path.
constexpr long kHeaderSize = 8;
constexpr long kVertexSize = 16;
constexpr long kTriangleSize = 6;

// A stored value is the number times 1000.
float StoredValue(const uint8_t* at)
{
    // The cast to int16_t brings the sign back: bytes 18 FC make 0xFC18, which is -1000 and reads
    // as -1.0.
    return float(int16_t(uint16_t(at[0] | at[1] << 8))) / 1000.0f;
}

uint16_t U16(const uint8_t* at)
{
    return uint16_t(at[0] | at[1] << 8);
}

// Closes the file when the read ends, however it ends.
struct TFileCloser {
    TFile* file;
    ~TFileCloser() { FileClose(file); }
};

long FileSize(TFile* file)
{
    FileSeek(file, 0, kSeekEnd);
    long size = FileTell(file);
    // Leaves the file just past the header, where Init's payload read continues.
    FileSeek(file, kHeaderSize, kSeekStart);
    return size;
}

void ReadVertices(const uint8_t* at, TMesh& mesh)
{
    for (TMeshVertex& vertex : mesh.vertices) {
        float value[8];
        for (float& v : value) {
            v = StoredValue(at);
            at += 2;
        }
        vertex.position = TVec3(value[0], value[1], value[2]);
        vertex.normal = TVec3(value[3], value[4], value[5]);
        vertex.uv = TVec2(value[6], value[7]);
    }
}

}  // namespace

std::shared_ptr<TModel> TModel::Get(const TString& name)
{
    TAssetManager* manager = TAsset::GetAssetManager();
    if (manager)
        if (auto live = AssetCast<TModel>(manager->Find(name).get()))
            return live;
    auto model = std::make_shared<TModel>();
    if (!model->Init(name))
        return nullptr;
    // Registered only after a successful load, so a name that failed is tried again by the next
    // Get.
    if (manager)
        manager->Add(name, model);
    return model;
}

bool TModel::Init(const TString& path)
{
    mMesh.reset();
    if (path.Find(".mesh") < 0)
        return false;
    TFileCloser file{FileOpen(path.CStr(), kFileReadBinary)};
    if (!file.file) {
        DebugLog("TModel::Init: Failed to load %s", path.CStr());
        return false;
    }
    mMesh = std::make_unique<TMesh>();
    uint8_t header[kHeaderSize] = {};
    if (FileRead(file.file, header, kHeaderSize) != kHeaderSize || std::memcmp(header, "TRIS", 4) != 0)
        return false;
    const uint16_t vertexCount = U16(header + 4);
    const uint16_t triangleCount = U16(header + 6);
    // A file shorter than its counts would leave entries unread.
    const long vertexBytes = kVertexSize * vertexCount;
    // 3 vertices and 1 triangle need 48 + 6 = 54 bytes after the header, so a file of at least 62;
    // extra bytes at the end are ignored.
    const long payload = vertexBytes + kTriangleSize * triangleCount;
    if (FileSize(file.file) - kHeaderSize < payload) {
        DebugLog("TModel::Init: %s is shorter than its %u vertices and %u triangles", path.CStr(),
                 unsigned(vertexCount), unsigned(triangleCount));
        return false;
    }
    // The extra byte keeps the buffer non-empty when both counts are 0.
    std::vector<uint8_t> bytes(size_t(payload) + 1);
    if (FileRead(file.file, bytes.data(), payload) != payload) {
        DebugLog("TModel::Init: Failed to read %s", path.CStr());
        return false;
    }
    // Built apart from mMesh, so a bad index leaves an empty mesh there and not a half-filled one.
    TMesh mesh;
    mesh.vertices.resize(vertexCount);
    mesh.indices.resize(size_t(triangleCount) * 3);
    ReadVertices(bytes.data(), mesh);
    for (size_t i = 0; i < mesh.indices.size(); ++i) {
        mesh.indices[i] = U16(bytes.data() + vertexBytes + 2 * i);
        // A triangle must name vertices of this mesh.
        if (mesh.indices[i] >= vertexCount) {
            DebugLog("TModel::Init: %s: triangle %u names vertex %u of %u", path.CStr(), unsigned(i / 3),
                     unsigned(mesh.indices[i]), unsigned(vertexCount));
            return false;
        }
    }
    mesh.fileName = path;
    *mMesh = std::move(mesh);
    return true;
}

void TModel::RestoreDeviceData()
{
    if (!mMesh)
        return;
    // A copy, because Init resets mMesh and with it the string held inside.
    TString path = mMesh->fileName;
    Init(path);
}
