/*
 * Holds a scene node's geometry as a list of parts and a list of materials found by name, fed
 * either by an attached generator or by fixed parts handed in from outside. A change in the
 * generator leads to Rebuild, which lets the generator fill the builder; finished parts then
 * arrive in ApplyParts, which swaps them in and tells the scene. Parts name their material, so
 * materials outlive a rebuild and are used again. Loading takes two steps: LoadContent adopts the
 * stored objects, then OnLoaded links parts to materials and runs the generator.
 */
#include <hostcore/mesh_node.h>

#include <hostcore/host_mesh.h>
#include <hostcore/host_scene.h>
#include <hostcore/mesh_node_builder.h>

#include <images/host_image.h>
#include <materials/host_material.h>

#include <foundation/BBox.h>
#include <foundation/Matrix.h>
#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Logging.h>

#include <algorithm>
#include <cmath>

// A node without a scene is legal: notifications are skipped and commands run at once instead of
// going to the scene.
MeshNode::MeshNode() : MeshNode(nullptr) {}

MeshNode::MeshNode(HostScene* scene, const QString& name)
    : HostNode(scene), generatorHost_(new GeneratorHostImpl(this)), builder_(new MeshNodeBuilder(this))
{
    name_ = name;
}

// The generator is destroyed only after this body, so its signals are cut first; a late change
// would otherwise reach a half-destroyed node.
MeshNode::~MeshNode()
{
    // Parts, materials and the generator go with the QObject children.
    if (generator_)
        disconnect(generator_, nullptr, this, nullptr);
}

std::vector<IMesh*> MeshNode::GetMeshes() const
{
    // The pointers stay valid only until the next ApplyParts, which deletes the parts it replaces.
    return std::vector<IMesh*>(parts_.begin(), parts_.end());
}

std::vector<IMaterial*> MeshNode::GetMaterials() const
{
    // The generator's order first, then names that only the parts use.
    std::vector<IMaterial*> result;
    // Drops names without a material and keeps the first place of a repeated one, so each material
    // is listed once.
    auto add = [&result](HostMaterial* material) {
        if (material && std::find(result.begin(), result.end(), material) == result.end())
            result.push_back(material);
    };
    if (generator_) {
        for (const QString& name : generator_->MaterialNames())
            add(MaterialByName(name));
    }
    for (HostMesh* part : parts_)
        add(MaterialByName(part->MaterialName()));
    return result;
}

// Unites the boxes of the parts without applying the node's transformation; with no valid part the
// result stays the empty box.
TBBox<float> MeshNode::GetBBox() const
{
    TBBox<float> box = TBBox<float>::Empty();
    for (HostMesh* part : parts_) {
        const TBBox<float> b = part->GetBBox();
        if (b.IsValid()) {
            box.Grow(b.min);
            box.Grow(b.max);
        }
    }
    return box;
}

// Shifts the node up or down until its lowest vertex is at world z = 0. With the lowest vertex at
// z = 12 the world shift is -12; under a parent scaled by 2 that becomes -6 in the node's
// translation.
void MeshNode::PutToTheFloor()
{
    if (!scene_)
        return;
    // Lowest world z of the node's own vertices (its children do not count).
    Matrix world;
    GetNodeGlobalMatrix(world, this);
    float lowest = INFINITY;
    for (HostMesh* part : parts_) {
        for (const Vertex& v : part->GetVertices()) {
            TVec3<float> p = v.pos;
            Matrix::TransformPoint(p, world);
            lowest = std::min(lowest, p.z);
        }
    }
    // Without vertices the value is still infinite, and at zero the node already stands on the
    // floor; neither case may create an edit.
    if (!std::isfinite(lowest) || lowest == 0.0f)
        return;
    // Move in the parent's frame so that the world drop is exactly -lowest along z.
    Matrix parentWorld;
    GetNodeGlobalMatrix(parentWorld, parent_);
    Matrix inverse;
    Matrix::Identity(inverse);
    // A parent scaled to zero on an axis has no inverse, so the node stays where it is.
    if (!Matrix::Inverse(inverse, parentWorld))
        return;
    TVec3<float> drop{0.0f, 0.0f, -lowest};
    // The drop is an offset and not a point, so the parent's own translation must not enter it.
    Matrix::RotateVector(drop, inverse);
    SetTranslation(GetTranslation() + drop, false);
}

// Resets scale and translation but leaves the rotation. The floor step must come last because it
// measures the vertices with the values just set.
void MeshNode::NormalizeScaleAndPosition()
{
    if (!scene_)
        return;
    scene_->BeginModification();
    SetScale(TVec3<float>{1.0f, 1.0f, 1.0f}, false);
    SetTranslation(TVec3<float>{0.0f, 0.0f, 0.0f}, false);
    PutToTheFloor();
    scene_->EndModification();
}

// Takes ownership of the generator and deletes the previous one; null only detaches. Nothing is
// built here and the current parts stay, so a caller that wants geometry at once calls Rebuild
// itself.
void MeshNode::AttachGenerator(IGenerator* generator)
{
    // Without this check, attaching the current generator again would delete it and then use it.
    if (generator == generator_)
        return;
    if (generator_) {
        disconnect(generator_, nullptr, this, nullptr);
        delete generator_.data();
    }
    generator_ = generator;
    if (!generator_)
        return;
    generator_->setParent(this);
    // The host is set before the connection is made, so a change signalled during this call does
    // not start a build.
    generator_->SetHost(generatorHost_.get());
    connect(generator_, &IGenerator::changed, this, [this]() {
        try {
            Rebuild();
        } catch (const Exception& e) {
            // A slot must not let an exception through the event loop.
            if (scene_ && scene_->Context())
                scene_->Context()->Logger()->Error(
                    QStringLiteral("Building the mesh of '%1' failed: %2").arg(name_, e.GetMessage()));
        }
    });
}

// Ignores a request that arrives while a build is running, which stops a generator that signals a
// change from within BuildMesh from recursing. Such a request is dropped, not queued.
void MeshNode::Rebuild()
{
    if (!generator_ || building_)
        return;
    building_ = true;
    try {
        generator_->BuildMesh(builder_.get());
    } catch (...) {
        // The flag must be cleared on failure too, or every later Rebuild would return at once.
        // The exception goes on to the caller.
        building_ = false;
        throw;
    }
    building_ = false;
}

HostMaterial* MeshNode::MaterialByName(const QString& name) const
{
    for (HostMaterial* material : materials_) {
        if (material->GetName() == name)
            return material;
    }
    return nullptr;
}

// Takes ownership and routes the material's edits to the scene's undo handling. It does not look
// for a duplicate name; callers check that first, since MaterialByName would find only the first
// of two.
void MeshNode::AdoptMaterial(HostMaterial* material)
{
    material->setParent(this);
    materials_.push_back(material);
    material->SetUndoPusher([this](QUndoCommand* command) { PushCommand(command); });
    connect(material, &IMaterial::changed, this, [this]() {
        if (scene_)
            scene_->EmitNodeChanged(this, NODE_CHANGED_MESHES);
    });
}

// An existing material wins and the given parameters are then ignored, so edits made to a material
// survive the next rebuild.
HostMaterial* MeshNode::EnsureMaterial(const QString& name, const QVariantMap& parameters)
{
    if (HostMaterial* existing = MaterialByName(name))
        return existing;
    IImageManager* images = scene_ && scene_->Context() ? scene_->Context()->ImageManager() : nullptr;
    HostMaterial* material = nullptr;
    try {
        material = new HostMaterial(name, parameters, QString(), images);
    } catch (const Exception& e) {
        // A generator's material values that do not convert: the part still gets a material.
        if (scene_ && scene_->Context())
            scene_->Context()->Logger()->Warning(
                QStringLiteral("Material '%1' of '%2': %3").arg(name, name_, e.GetMessage()));
        // All parameters are dropped here, not just the one that failed to convert.
        material = new HostMaterial(name, QVariantMap(), QString(), images);
    }
    AdoptMaterial(material);
    return material;
}

// Builds the complete new list before touching the current one. Materials that no part uses any
// more stay in the node and can be picked up by a later build.
void MeshNode::ApplyParts(std::vector<MeshPartData> parts)
{
    std::vector<HostMesh*> built;
    built.reserve(parts.size());
    for (MeshPartData& data : parts) {
        HostMesh* part = new HostMesh(data.name, data.vertices, data.indices, data.material);
        part->setParent(this);
        // Parts naming the same material share one object; if it is new, the parameters of the
        // first such part decide.
        part->SetMaterial(EnsureMaterial(data.material, data.parameters));
        built.push_back(part);
    }
    // After the swap the local list holds the old parts, which are deleted before the scene is
    // told, so listeners find only the new ones.
    parts_.swap(built);
    for (HostMesh* old : built)
        delete old;
    NotifyMeshesChanged();
}

void MeshNode::SetStaticParts(std::vector<MeshPartData> parts)
{
    // The generator has to go first, or its next change would overwrite the fixed parts.
    AttachGenerator(nullptr);
    ApplyParts(std::move(parts));
}

void MeshNode::NotifyMeshesChanged()
{
    if (scene_)
        scene_->EmitNodeChanged(this, NODE_CHANGED_MESHES);
}

// Maps material names to the printed size of their diffuse image. An image 720 pixels wide at 72
// dpi gives 720 x 2.54 / 72 = 25.4 cm.
QMap<QString, QSizeF> MeshNode::MaterialImageSizes() const
{
    // Scene units are centimetres: pixels x 2.54 / dots per inch (72 when the file says none).
    QMap<QString, QSizeF> sizes;
    for (HostMaterial* material : materials_) {
        IImage* image = material->GetImage(MATERIAL_SLOT_DIFFUSE);
        if (!image)
            continue;
        double dpiX = 72.0, dpiY = 72.0;
        // Only this image type reports a resolution, and each axis falls back to 72 on its own.
        if (const HostImage* hostImage = dynamic_cast<const HostImage*>(image)) {
            if (hostImage->GetDpiX() > 0.0)
                dpiX = hostImage->GetDpiX();
            if (hostImage->GetDpiY() > 0.0)
                dpiY = hostImage->GetDpiY();
        }
        if (image->GetWidth() > 0 && image->GetHeight() > 0)
            sizes.insert(material->GetName(),
                         QSizeF(image->GetWidth() * 2.54 / dpiX, image->GetHeight() * 2.54 / dpiY));
        // The reference obtained from GetImage is given back even when the image had no usable
        // size.
        image->Release();
    }
    return sizes;
}

// Rebuilds only if the generator reports that it adapted itself; false means nothing was done.
bool MeshNode::FitToImages()
{
    if (!generator_ || !generator_->FitToImages())
        return false;
    Rebuild();
    return true;
}

void MeshNode::PushCommand(QUndoCommand* command)
{
    if (scene_) {
        scene_->Push(command);
        return;
    }
    // With no scene there is no undo history, so the command is carried out once and discarded.
    command->redo();
    delete command;
}

HostNode* MeshNode::CloneNode() const
{
    MeshNode* copy = new MeshNode(scene_);
    CopyNodeValuesTo(copy);
    // Materials are copied before any geometry, so that building the copy finds them by name
    // instead of creating new ones from the generator's parameters.
    for (HostMaterial* material : materials_) {
        HostMaterial* twin =
            new HostMaterial(material->GetName(), material->GetParameters(), QString(),
                             scene_ && scene_->Context() ? scene_->Context()->ImageManager() : nullptr);
        copy->AdoptMaterial(twin);
    }
    if (generator_) {
        // The generator is cloned and its geometry built anew; only fixed parts are copied vertex
        // by vertex.
        copy->AttachGenerator(generator_->Clone());
        copy->Rebuild();
    } else {
        std::vector<MeshPartData> parts;
        for (HostMesh* part : parts_)
            parts.push_back(MeshPartData{part->GetName(), part->GetVertices(), part->GetIndices(),
                                         part->MaterialName(), QVariantMap()});
        copy->ApplyParts(std::move(parts));
    }
    return copy;
}

void MeshNode::SaveContent(ISaver* saver)
{
    saver->SaveObject(QStringLiteral("generator"), generator_);
    QObjectList materials;
    for (HostMaterial* material : materials_)
        materials.append(material);
    saver->SaveObjectList(QStringLiteral("materials"), materials);
    // Generated parts are not stored, since OnLoaded builds them again from the generator.
    if (!generator_) {
        QObjectList meshes;
        for (HostMesh* part : parts_)
            meshes.append(part);
        saver->SaveObjectList(QStringLiteral("meshes"), meshes);
    }
}

void MeshNode::LoadContent(ILoader* loader)
{
    // Objects from a file are adopted only when nobody owns them yet (a damaged file may
    // name one object in two places).
    for (QObject* object : loader->ObjectList(QStringLiteral("materials"))) {
        HostMaterial* material = qobject_cast<HostMaterial*>(object);
        // Of several materials with one name only the first is adopted, which keeps names unique
        // within the node.
        if (material && !material->parent() && !MaterialByName(material->GetName()))
            AdoptMaterial(material);
    }
    IGenerator* generator = qobject_cast<IGenerator*>(loader->Object(QStringLiteral("generator")));
    if (generator && !generator->parent())
        AttachGenerator(generator);
    // Stored parts count only when no generator was adopted. They are taken over without a
    // material here; OnLoaded supplies it.
    if (!generator_) {
        for (QObject* object : loader->ObjectList(QStringLiteral("meshes"))) {
            HostMesh* part = qobject_cast<HostMesh*>(object);
            if (!part || part->parent())
                continue;
            part->setParent(this);
            parts_.push_back(part);
        }
    }
}

void MeshNode::OnLoaded()
{
    // Stored parts find their materials by name; a part whose material was lost gets a new one.
    for (HostMesh* part : parts_)
        part->SetMaterial(EnsureMaterial(part->MaterialName(), QVariantMap()));
    if (generator_) {
        // A failed build is logged and the node stays without new parts, so that one bad generator
        // does not abort loading.
        try {
            Rebuild();
        } catch (const Exception& e) {
            if (scene_ && scene_->Context())
                scene_->Context()->Logger()->Error(
                    QStringLiteral("Building the mesh of '%1' failed: %2").arg(name_, e.GetMessage()));
        }
    }
}
