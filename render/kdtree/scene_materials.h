// From triangles to rendering materials: one snapshot per distinct host material, and a
// table indexed by mesh index and part index.
#pragma once

#include <QMap>

#include <cstdint>
#include <vector>

class IMaterial;
class IRenderingMaterial;
class RayTracingMaterial;
struct SceneTriangle;

class ITrianglesToMaterials
{
public:
    virtual const IRenderingMaterial* GetMaterial(const SceneTriangle* triangle) const = 0;

protected:
    ~ITrianglesToMaterials() = default;
};

class ISceneMaterialsSetup
{
public:
    virtual void SetMaterial(int64_t meshIndex, int64_t partIndex, IMaterial* material) = 0;

protected:
    ~ISceneMaterialsSetup() = default;
};

class SceneMaterials final : public ITrianglesToMaterials, public ISceneMaterialsSetup
{
public:
    SceneMaterials() = default;
    ~SceneMaterials();
    SceneMaterials(const SceneMaterials&) = delete;
    SceneMaterials& operator=(const SceneMaterials&) = delete;

    const IRenderingMaterial* GetMaterial(const SceneTriangle* triangle) const override;
    void SetMaterial(int64_t meshIndex, int64_t partIndex, IMaterial* material) override;

    // Deletes every snapshot and empties the table.
    void Clear();
    int MaterialCount() const { return map_.size(); }

private:
    QMap<IMaterial*, RayTracingMaterial*> map_;
    std::vector<std::vector<const IRenderingMaterial*>> table_;
};
