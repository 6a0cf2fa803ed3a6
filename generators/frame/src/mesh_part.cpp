/*
 * Fills mesh parts and passes them on. The collector copies all it is given, so the caller may
 * reuse its vectors after AddMesh.
 */
#include <generatorframe/mesh_part.h>

void MeshPart::UpdateBox()
{
    // Starts afresh, because Grow alone could not shrink the box after vertices moved inwards.
    box = TBBox<float>::Empty();
    for (const Vertex& v : vertices)
        box.Grow(v.pos);
}

void MeshPart::AddTo(IMeshNodeBuilder* builder) const
{
    builder->AddMesh(name, vertices, indices, material, parameters);
}

void MeshPartCollector::Begin()
{
    parts.clear();
}

void MeshPartCollector::AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                                const std::vector<quint32>& indices, const QString& material,
                                const QVariantMap& parameters)
{
    std::unique_ptr<MeshPart> part(new MeshPart);
    part->name = name;
    part->material = material;
    part->parameters = parameters;
    part->vertices = vertices;
    part->indices = indices;
    part->UpdateBox();
    parts.push_back(std::move(part));
}

MeshPart* MeshPartCollector::Find(const QString& name) const
{
    // The collector keeps ownership; the pointer outlives further AddMesh calls but not the next
    // Begin.
    for (const std::unique_ptr<MeshPart>& part : parts) {
        if (part->name == name)
            return part.get();
    }
    return nullptr;
}
