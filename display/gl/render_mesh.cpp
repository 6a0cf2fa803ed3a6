/*
 * Uploads one mesh part into a vertex and an index buffer and keeps its material's pictures as
 * textures, one per slot. The constructor filters the indices, fills the buffers, loads the
 * textures and then has the programs precompiled. Afterwards the material's signals drive the
 * textures, while the buffers stay as they are until the part is destroyed. Each filled slot holds
 * a texture reference that ReleaseTexture gives back, and work on textures needs the view's OpenGL
 * context to be current.
 */
#include "render_mesh.h"

#include "ambient_occlusion.h"
#include "material_program.h"
#include "render_node.h"
#include "scene_renderer.h"
#include "textures.h"

#include <vorta/Images.h>
#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vorta/Scene.h>

#include <QGLWidget>
#include <QWidget>

namespace vistagl {

int SlotTextureKind(int slot)
{
    switch (slot) {
    case MATERIAL_SLOT_DIFFUSE:
        return Colour;
    case MATERIAL_SLOT_REFLECTION:
        return Environment;
    case MATERIAL_SLOT_REFLECTION_MASK:
        return Mask;
    case MATERIAL_SLOT_BUMP:
        return NormalMap;
    case MATERIAL_SLOT_REFLECTION_BLUR_MASK:
    default:
        return Colour;
    }
}

std::vector<quint32> ValidTriangles(const std::vector<quint32>& indices, size_t vertexCount)
{
    std::vector<quint32> valid;
    valid.reserve(indices.size() - indices.size() % 3);
    // Testing i + 2 against the size avoids the unsigned wrap that size() - 2 would give on an
    // empty list. With 5 vertices, the indices 0 1 2, 2 3 9, 4 5 yield 0 1 2: the second triangle
    // goes as a whole because of the 9, and the last two indices form no triangle.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] < vertexCount && indices[i + 1] < vertexCount && indices[i + 2] < vertexCount) {
            valid.insert(valid.end(), {indices[i], indices[i + 1], indices[i + 2]});
        }
    }
    return valid;
}

RenderMesh::RenderMesh(IMesh* mesh, MeshNode* owner) : mesh_(mesh), owner_(owner)
{
    const std::vector<Vertex>& vertices = mesh_->GetVertices();
    const std::vector<quint32> indices = ValidTriangles(mesh_->GetIndices(), vertices.size());
    vertexCount_ = quint32(vertices.size());
    indexCount_ = quint32(indices.size());

    IMaterial* material = mesh_->GetMaterial();
    if (material) {
        // Connected with this as receiver, so Qt drops the connections when the part is destroyed.
        connect(material, &IMaterial::changed, this, &RenderMesh::onMaterialChanged);
        connect(material, &IMaterial::imageLoad, this, &RenderMesh::onMaterialImageLoad);
        connect(material, &IMaterial::imageUnload, this, &RenderMesh::onMaterialImageUnload);
    }

    glGenBuffers(1, &vertexBuffer_);
    if (vertexBuffer_) {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        // The vertices are copied as they lie in memory, so Vertex must stay kVertexStride bytes
        // long: 4 vertices upload 240 bytes. DrawPlain relies on the same layout.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexCount_) * kVertexStride, vertices.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    glGenBuffers(1, &indexBuffer_);
    if (indexBuffer_) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCount_) * 4, indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    LoadTextures();
    if (material) {
        // Remembered so that onMaterialChanged can tell whether the loaded textures still fit; the
        // loading itself asks the material directly.
        crop_ = material->GetCrop();
        textureTransformation_ = material->GetTextureTransformation();
    }

    // Comes last, when the textures, crop and transformation are already set on the part handed
    // over. The occlusion variant is requested when the skylight is shown with a level above 0 and
    // the technique applies to objects.
    SceneRenderer* renderer = owner_->Renderer();
    IScene* scene = renderer->Scene();
    const bool skylight = scene && scene->GetShowSkylight() && scene->GetSkylightLevel() > 0.0f;
    IAmbientOcclusion* technique = renderer->AmbientOcclusion();
    renderer->Programs().Precompile(*this, skylight && technique && technique->AppliesToObjects());
}

RenderMesh::~RenderMesh()
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        ReleaseTexture(slot);
    }
    // glIsBuffer keeps a name that the current context does not know from being deleted there.
    if (vertexBuffer_ && glIsBuffer(vertexBuffer_)) {
        glDeleteBuffers(1, &vertexBuffer_);
    }
    if (indexBuffer_ && glIsBuffer(indexBuffer_)) {
        glDeleteBuffers(1, &indexBuffer_);
    }
}

IMaterial* RenderMesh::Material() const
{
    return mesh_->GetMaterial();
}

RenderTexture* RenderMesh::Texture(int slot) const
{
    return slot >= 0 && slot < kSlotCount ? textures_[slot] : nullptr;
}

GLuint RenderMesh::TextureName(int slot) const
{
    RenderTexture* texture = Texture(slot);
    return texture ? texture->Name() : 0;
}

// Adds no references: a caller that needs the textures beyond this part's life must take its own,
// as MeshNode::OnChanged does. A texture used by two slots appears twice.
void RenderMesh::CollectTextures(std::vector<RenderTexture*>& list) const
{
    for (RenderTexture* texture : textures_) {
        if (texture) {
            list.push_back(texture);
        }
    }
}

// Leaves both buffers bound; MeshNode unbinds them after its last part.
void RenderMesh::BindBuffers() const
{
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
}

void RenderMesh::DrawPlain() const
{
    if (!IsDrawable()) {
        return;
    }
    BindBuffers();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    // With a buffer bound, the pointer arguments are byte offsets into it: the position starts at
    // 0 and the normal at 12, after three floats of 4 bytes.
    glVertexPointer(3, GL_FLOAT, kVertexStride, reinterpret_cast<const void*>(0));
    glNormalPointer(GL_FLOAT, kVertexStride, reinterpret_cast<const void*>(12));
    glDrawElements(GL_TRIANGLES, GLsizei(indexCount_), GL_UNSIGNED_INT, nullptr);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}

// Clearing the slot makes a second call do nothing, so the reference is given back once.
void RenderMesh::ReleaseTexture(int slot)
{
    if (textures_[slot]) {
        textures_[slot]->Release();
        textures_[slot] = nullptr;
    }
}

// Without a material the whole picture is used, untransformed. The crop and transformation are
// part of the request, which is why a change of either means fetching the textures again.
RenderTexture* RenderMesh::TextureFor(int slot, IImage* image) const
{
    IMaterial* material = Material();
    return owner_->Renderer()->Textures().GetTexture(image, SlotTextureKind(slot),
                                                     material ? material->GetTextureTransformation() : 0,
                                                     material ? material->GetCrop() : QRectF(0, 0, 1, 1));
}

void RenderMesh::LoadTextures()
{
    IMaterial* material = Material();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        ReleaseTexture(slot);
        IImage* image = material ? material->GetImage(eMaterialSlot(slot)) : nullptr;
        if (!image) {
            continue;
        }
        if (slot == MATERIAL_SLOT_DIFFUSE) {
            diffuseHasAlpha_ = image->HasAlpha();
        }
        textures_[slot] = TextureFor(slot, image);
        // GetImage handed out a reference, which is returned here once the texture has been
        // obtained.
        image->Release();
    }
}

void RenderMesh::MakeContextCurrent() const
{
    // Material signals come straight from the host, not through the view, and may arrive while
    // another window's context is current: textures made or deleted then would land there.
    auto* widget = qobject_cast<QGLWidget*>(owner_->Renderer()->Widget());
    if (widget && widget->isValid()) {
        widget->makeCurrent();
    }
}

void RenderMesh::Repaint() const
{
    if (QWidget* widget = owner_->Renderer()->Widget()) {
        widget->update();
    }
}

void RenderMesh::onMaterialChanged()
{
    IMaterial* material = Material();
    if (!material) {
        return;
    }
    const QRectF crop = material->GetCrop();
    const int transformation = material->GetTextureTransformation();
    // The textures depend on the material's crop and transformation, so other changes need just a
    // redraw and not a costly reload.
    if (crop == crop_ && transformation == textureTransformation_) {
        Repaint();
        return;
    }
    crop_ = crop;
    textureTransformation_ = transformation;
    // Must come before LoadTextures, which releases the old textures and fetches new ones in
    // whichever context is current.
    MakeContextCurrent();
    LoadTextures();
    Repaint();
}

// The image belongs to the sender of the signal and is not released here, unlike the ones
// LoadTextures gets from GetImage.
void RenderMesh::onMaterialImageLoad(eMaterialSlot slot, IImage* image)
{
    if (!image || slot < 0 || slot >= kSlotCount) {
        return;
    }
    if (slot == MATERIAL_SLOT_DIFFUSE) {
        diffuseHasAlpha_ = image->HasAlpha();
    }
    MakeContextCurrent();
    ReleaseTexture(slot);
    textures_[slot] = TextureFor(slot, image);
}

void RenderMesh::onMaterialImageUnload(eMaterialSlot slot, IImage*)
{
    if (slot < 0 || slot >= kSlotCount) {
        return;
    }
    if (slot == MATERIAL_SLOT_DIFFUSE) {
        diffuseHasAlpha_ = false;
    }
    // The context is switched when there is a texture to release; for an empty slot ReleaseTexture
    // makes no OpenGL call.
    if (textures_[slot]) {
        MakeContextCurrent();
    }
    ReleaseTexture(slot);
}

} // namespace vistagl
