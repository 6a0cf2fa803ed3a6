/*
 * Owns the material snapshots and finds the one for a triangle. SetMaterial fills the map and the
 * table, GetMaterial reads the table alone, and Clear frees everything.
 */
#include "scene_materials.h"

#include "rendering_material.h"
#include "scene_triangle.h"

SceneMaterials::~SceneMaterials()
{
    Clear();
}

void SceneMaterials::Clear()
{
    for (RayTracingMaterial* material : map_)
        delete material;
    // The table borrows the snapshots just deleted, so both containers must be emptied together.
    map_.clear();
    table_.clear();
}

const IRenderingMaterial* SceneMaterials::GetMaterial(const SceneTriangle* triangle) const
{
    // Every triangle comes from a part that was given a material; the placeholder of an empty
    // scene (index -1) never reaches here.
    const size_t mesh = size_t(triangle->meshIndex);
    const size_t part = size_t(triangle->partIndex);
    // A negative index becomes huge in the cast, so this check rejects it too.
    if (mesh >= table_.size() || part >= table_[mesh].size())
        return nullptr;
    return table_[mesh][part];
}

void SceneMaterials::SetMaterial(int64_t meshIndex, int64_t partIndex, IMaterial* material)
{
    if (meshIndex < 0 || partIndex < 0 || !material)
        return;
    // A host material seen before reuses its first snapshot, which is not refreshed.
    RayTracingMaterial*& entry = map_[material];
    if (!entry)
        entry = new RayTracingMaterial(material);
    if (table_.size() <= size_t(meshIndex))
        table_.resize(size_t(meshIndex) + 1);
    std::vector<const IRenderingMaterial*>& row = table_[size_t(meshIndex)];
    // Skipped parts stay null: setting only part 1 gives a row of null and the snapshot.
    if (row.size() <= size_t(partIndex))
        row.resize(size_t(partIndex) + 1, nullptr);
    row[size_t(partIndex)] = entry;
}
