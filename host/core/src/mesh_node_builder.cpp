/*
 * Collects mesh parts from Begin to End and hands them to the node in one step, so the node never
 * shows a half-built list.
 */
#include <hostcore/mesh_node_builder.h>

void MeshNodeBuilder::Begin()
{
    pending_.clear();
    open_ = true;
}

void MeshNodeBuilder::AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                              const std::vector<quint32>& indices, const QString& material,
                              const QVariantMap& parameters)
{
    // A part added without Begin also opens the build, so End still delivers it.
    open_ = true;
    pending_.push_back(MeshPartData{name, vertices, indices, material, parameters});
}

void MeshNodeBuilder::End()
{
    if (!open_)
        return; // an End without Begin would drop the parts the node has
    open_ = false;
    std::vector<MeshPartData> parts;
    // The swap leaves the builder empty before the node takes over.
    parts.swap(pending_);
    node_->ApplyParts(std::move(parts));
}
