// "Lathe": a surface of revolution swept around the z axis from a profile of named cubic
// segments, between a start and an end angle, with optional end discs, side caps for a partial
// sweep, hard edges and back faces.
#pragma once

#include "lathe_curve.h"
#include "profile_flattening.h"

#include <vorta/Common.h>
#include <vorta/Generators.h>
#include <vorta/Mesh.h>
#include <vorta/Serialization.h>

#include <QMap>
#include <QVariant>
#include <vector>

class GeneratorLathe : public IGenerator,
                       public ISerializable,
                       public IScriptable,
                       public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)
    Q_PROPERTY(float smoothness READ GetSmoothness WRITE SetSmoothness)
    Q_PROPERTY(int segments READ GetSegments WRITE SetSegments)
    Q_PROPERTY(bool hardVerticalEdges READ GetHardVerticalEdges WRITE SetHardVerticalEdges)
    Q_PROPERTY(bool hardHorizontalEdges READ GetHardHorizontalEdges WRITE SetHardHorizontalEdges)
    Q_PROPERTY(bool topCap READ GetTopCap WRITE SetTopCap)
    Q_PROPERTY(bool bottomCap READ GetBottomCap WRITE SetBottomCap)
    Q_PROPERTY(bool automaticAlignment READ GetAutomaticAlignment WRITE SetAutomaticAlignment)
    Q_PROPERTY(bool generateBackfaces READ GetGenerateBackfaces WRITE SetGenerateBackfaces)
    Q_PROPERTY(bool flipNormals READ GetFlipNormals WRITE SetFlipNormals)
    Q_PROPERTY(bool flipNormalsEnabled READ GetFlipNormalsEnabled)
    Q_PROPERTY(bool flipTextureMapping READ GetFlipTextureMapping WRITE SetFlipTextureMapping)
    Q_PROPERTY(float startAngle READ GetStartAngle WRITE SetStartAngle)
    Q_PROPERTY(float endAngle READ GetEndAngle WRITE SetEndAngle)
    Q_PROPERTY(bool caps READ GetCaps WRITE SetCaps)

public:
    static const char* staticClassName() { return "generator.lathe"; }

    // The default profile comes from the sample ":/lathe/samples/Vase.svg"; without it, one
    // segment named "default".
    Q_INVOKABLE GeneratorLathe();
    ~GeneratorLathe() override;

    // IGenerator
    void SetHost(IGeneratorHost* host) override;
    // The lathe has nothing to fit to pictures.
    bool FitToImages() override { return false; }
    QStringList MaterialNames() const override { return {}; }
    QStringList MaterialOrder() const override { return {}; }
    void BuildMesh(IMeshNodeBuilder* builder) override;
    IGenerator* Clone() const override;

    // IUserInterfaceProperties
    QList<QVariantMap> GetProperties() override;
    // IScriptable
    QObject* CreateScriptObject() override;
    // ISerializable
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    // Throws LoadingException for a profile stream it cannot read.
    void Load(ILoader* loader) override;

    int GetSegments() const { return segments; }
    float GetSmoothness() const { return smoothness; }
    bool GetHardVerticalEdges() const { return hardVerticalEdges; }
    bool GetHardHorizontalEdges() const { return hardHorizontalEdges; }
    bool GetTopCap() const { return topCap; }
    bool GetBottomCap() const { return bottomCap; }
    bool GetAutomaticAlignment() const { return automaticAlignment; }
    bool GetGenerateBackfaces() const { return generateBackfaces; }
    bool GetFlipNormals() const { return flipNormals; }
    bool GetFlipNormalsEnabled() const { return !generateBackfaces; }
    bool GetFlipTextureMapping() const { return flipTextureMapping; }
    float GetStartAngle() const { return startAngle; }
    float GetEndAngle() const { return endAngle; }
    bool GetCaps() const { return caps; }
    const std::vector<sCurve>& Curves() const { return curves; }

    // Undoable. Rotation steps 3 .. 1000, smoothness 0 .. 1, angles -360 .. 360 degrees.
    void SetSegments(int value);
    void SetSmoothness(float value);
    void SetHardVerticalEdges(bool value);
    void SetHardHorizontalEdges(bool value);
    void SetTopCap(bool value);
    void SetBottomCap(bool value);
    void SetAutomaticAlignment(bool value);
    void SetGenerateBackfaces(bool value);
    void SetFlipNormals(bool value);
    void SetFlipTextureMapping(bool value);
    void SetStartAngle(float value);
    void SetEndAngle(float value);
    void SetCaps(bool value);

    // Building blocks of BuildMesh, in the mesh's coordinates: a profile point (x, y) at the
    // sweep angle a lies at (x cos f, x sin f, y) with f = a in radians + pi / 2.
    //
    // The surface of one curve's samples, ring after ring.
    void RevolveSamples(std::vector<Vertex>& vertices, std::vector<quint32>& indices,
                        const std::vector<ProfileSample>& samples) const;
    // Texture V along each path (consecutive curves of one name) by arc length: 1 at its start,
    // 0 at its end (the other way round with flipTextureMapping).
    void AssignTextureV(const std::vector<sCurve>& profile,
                        std::vector<std::vector<ProfileSample>>& samples) const;
    // The disc (a sector for a partial sweep) at the height of the end point, radius its x.
    void BuildEndCap(std::vector<Vertex>& vertices, std::vector<quint32>& indices, const TVec2<float>& end,
                     bool isTop) const;
    // The flat face of the closed outline in the half-plane of the sweep angle.
    void BuildSideCap(std::vector<Vertex>& vertices, std::vector<quint32>& indices,
                      const std::vector<TVec2<float>>& outline, float angle, bool isStart) const;
    // The band swept by the chord from a to b.
    void BuildInside(std::vector<Vertex>& vertices, std::vector<quint32>& indices, const TVec2<float>& a,
                     const TVec2<float>& b) const;
    // The material parameters of a part, read once from the sample material of that name.
    QVariantMap MaterialFor(const QString& name);

public slots:
    // The properties list's "Edit curve": opens the curve editor on a copy of the profile; its OK
    // comes back through setCurve as one undo step.
    void editCurve();

private slots:
    // One undo step replacing the whole profile, also when nothing differs.
    void setCurve(const std::vector<sCurve>& curves);

private:
    // segments kept within 3 .. 1000 for a build.
    int RotationSteps() const;

    IGeneratorHost* host = nullptr;
    int segments = 32;
    float smoothness = 0.5f;
    bool hardVerticalEdges = false;
    bool hardHorizontalEdges = false;
    bool topCap = false;
    bool bottomCap = false;
    bool automaticAlignment = false;
    bool generateBackfaces = false;
    bool flipNormals = false;
    bool flipTextureMapping = false;
    float startAngle = 0.0f;
    float endAngle = 360.0f;
    bool caps = false;
    std::vector<sCurve> curves;
    QMap<QString, QVariant> materialCache;
};

// Turns a part inside out: negated normals, and the second and third index of every triangle
// swapped.
void FlipFaces(std::vector<Vertex>& vertices, std::vector<quint32>& indices);
// Brings the side caps' texture coordinates into place together: u over the span of both caps
// (-1 .. 0, mirrored between them), v from 0 at the highest to 1 at the lowest profile point.
void NormalizeSideCapTexture(std::vector<Vertex>& vertices);
// Signed sum of the turns along the outline, in degrees; only its sign is used.
float OutlineTurning(const std::vector<TVec2<float>>& outline);
// Appends the directed edge (a, b) unless the list holds its reverse (compared by position),
// which it then removes instead.
void AddOrCancelEdge(std::vector<std::pair<int, int>>& edges, const std::vector<TVec2<float>>& outline, int a,
                     int b);
