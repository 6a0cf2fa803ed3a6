// The read-only pointers that every render thread receives.
#pragma once

class kdTreeTrace;
class ITrianglesToMaterials;
class ISceneLights;
class ISceneEnvironment;
class IRenderingMaterial;
class IRenderCamera;

struct RenderScene
{
    const kdTreeTrace* tree = nullptr;
    const ITrianglesToMaterials* materials = nullptr;
    const ISceneLights* lights = nullptr;
    const ISceneEnvironment* environment = nullptr;
    // Null while the floor is hidden.
    const IRenderingMaterial* floor = nullptr;
    const IRenderCamera* camera = nullptr;
};
