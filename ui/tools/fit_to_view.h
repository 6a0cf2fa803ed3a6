// Fit To View: moves the camera so that every visible mesh fills the view, then backs off by
// the padding.
#pragma once

#include "tool_implementation.h"
#include "tool_window.h"

#include <vorta/Tools.h>

#include <foundation/Matrix.h>
#include <foundation/Vector.h>

#include <QScriptContext>
#include <QScriptEngine>
#include <atomic>
#include <vector>

class INode;
class IFreeCamera;

namespace stagehand {

// One run of the collected vertices, tested by one worker.
struct sBlockOfVertices
{
    const TVec3<float>* begin;
    const TVec3<float>* end;
    const Matrix* viewProjection;
    std::atomic<bool>* allInside;
    float minX, minY, maxX, maxY;
};

// Vertices a block holds at most.
constexpr size_t kVerticesPerBlock = 50000;

// The vertex array cut into blocks of kVerticesPerBlock from the start.
std::vector<sBlockOfVertices> MakeBlocks(const std::vector<TVec3<float>>& vertices,
                                         const Matrix* viewProjection, std::atomic<bool>* allInside);
// The positions of every visible mesh under node, in scene coordinates.
void CollectVertices(const INode* node, const Matrix& parentWorld, std::vector<TVec3<float>>& vertices);
// Whether every vertex projects inside the view (in front of the eye, within [-1, 1]).
bool AllVerticesInside(const std::vector<TVec3<float>>& vertices, const Matrix& camera,
                       const Matrix& projection);

struct ScreenRect
{
    float minX, minY, maxX, maxY;
};
ScreenRect ScreenBounds(const std::vector<TVec3<float>>& vertices, const Matrix& camera,
                        const Matrix& projection);

class FitToViewImplementation : public ToolImplementation
{
    Q_OBJECT
    Q_PROPERTY(float padding READ GetPadding WRITE SetPadding)
    Q_PROPERTY(bool keepAspect READ GetKeepAspect WRITE SetKeepAspect)
public:
    // Saves the camera and fits it at once.
    explicit FitToViewImplementation(IScene* scene);
    // Not accepted: the camera gets its saved values back.
    ~FitToViewImplementation() override;

    QList<QVariantMap> GetProperties() override;

    float GetPadding() const { return padding_; }
    bool GetKeepAspect() const { return keepAspect_; }
    void SetPadding(float padding);
    void SetKeepAspect(bool keep);

    float FittedDistance() const { return fittedDistance_; }

private:
    void Fit();
    void FitDistance(const std::vector<TVec3<float>>& vertices, const Matrix& projection);
    Matrix Projection() const;

    IFreeCamera* camera_;
    float savedDistance_;
    float savedAspect_;
    TVec3<float> savedCenter_;
    float fittedDistance_ = 0.0f;
    float padding_ = 0.1f;
    bool keepAspect_ = false;
};

class FitToViewWindow : public ToolWindow
{
    Q_OBJECT
public:
    FitToViewWindow(IApplicationContext* application, IDocumentContext* document, QWidget* parent);
};

class FitToViewTool : public ITool
{
public:
    QString GetName() const override;
    QKeySequence GetShortcut() const override;
    int GetOrder() const override;
    bool IsEnabled(const IDocumentContext* document) const override;
    void Execute(IDocumentContext* document) override;
    void Register(IDocumentContext* document) override;

    static QScriptValue ScriptFunction(QScriptContext* context, QScriptEngine* engine);
};

} // namespace stagehand
