// The GPU copy of one part of a mesh node: vertex and index buffers made once from the part,
// the textures of its material and the crop and texture transformation they were made with.
#pragma once

#include <GL/glew.h>

#include <vorta/Materials.h>

#include <QObject>
#include <QRectF>
#include <vector>

class IMesh;
class IImage;

namespace vistagl {

class MeshNode;
class RenderTexture;

class RenderMesh : public QObject
{
    Q_OBJECT
public:
    static const int kSlotCount = 5;
    static const GLsizei kVertexStride = 60;

    RenderMesh(IMesh* mesh, MeshNode* owner);
    ~RenderMesh() override;

    IMesh* Mesh() const { return mesh_; }
    IMaterial* Material() const;
    MeshNode* Owner() const { return owner_; }
    quint32 VertexCount() const { return vertexCount_; }
    // Three per triangle, after triangles with an index beyond the vertices were left out.
    quint32 IndexCount() const { return indexCount_; }
    GLuint VertexBuffer() const { return vertexBuffer_; }
    GLuint IndexBuffer() const { return indexBuffer_; }
    // Both buffers exist and hold at least one triangle.
    bool IsDrawable() const { return vertexBuffer_ && indexBuffer_ && indexCount_ > 0; }
    bool DiffuseHasAlpha() const { return diffuseHasAlpha_; }
    const QRectF& Crop() const { return crop_; }
    int TextureTransformation() const { return textureTransformation_; }

    RenderTexture* Texture(int slot) const;
    bool HasTexture(int slot) const { return Texture(slot) != nullptr; }
    // 0 when the slot has no picture.
    GLuint TextureName(int slot) const;
    // The textures of slots 0 to 4 that exist, in slot order.
    void CollectTextures(std::vector<RenderTexture*>& list) const;

    void BindBuffers() const;
    // Positions and normals through the fixed-function arrays.
    void DrawPlain() const;

protected slots:
    void onMaterialChanged();
    void onMaterialImageLoad(eMaterialSlot slot, IImage* image);
    void onMaterialImageUnload(eMaterialSlot slot, IImage* image);

private:
    void LoadTextures();
    void ReleaseTexture(int slot);
    RenderTexture* TextureFor(int slot, IImage* image) const;
    void MakeContextCurrent() const;
    void Repaint() const;

    IMesh* mesh_;
    MeshNode* owner_;
    quint32 vertexCount_ = 0;
    quint32 indexCount_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    bool diffuseHasAlpha_ = false;
    RenderTexture* textures_[kSlotCount] = {};
    QRectF crop_;
    int textureTransformation_ = 0;
};

// The texture kind each material slot is loaded with.
int SlotTextureKind(int slot);
// The triangles whose three indices lie below vertexCount; a trailing partial triangle is
// dropped. Meshes come from files too, and an index beyond the buffer would be read by the
// driver out of bounds.
std::vector<quint32> ValidTriangles(const std::vector<quint32>& indices, size_t vertexCount);

} // namespace vistagl
