/*
 * Fits the camera by trial projection instead of a closed formula. Fit gathers the vertices once,
 * then alternates between searching a distance, shifting the centre and, unless the aspect is
 * kept, adapting the aspect ratio. Each trial sets the camera, reads its matrix back and projects
 * the vertices in blocks, which run in parallel when there are several. The unpadded distance is
 * stored, so a padding change needs no new search. The dialog and the script function share this
 * path through FitToViewImplementation.
 */
#include "fit_to_view.h"

#include "plugin_context.h"
#include "script_call.h"
#include "toolbar_helpers.h"

#include <vorta/Functions.h>
#include <vorta/Mesh.h>
#include <vorta/Scene.h>
#include <vorta/Scripting.h>
#include <vorta/UserInterface.h>
#include <vortaui/PropertiesList.h>

#include <foundation/BBox.h>

#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <cmath>
#include <limits>

namespace stagehand {

namespace {

// The reciprocal of kMaxAspect, 1 / 2.39, so tall and wide views are limited alike.
constexpr float kMinAspect = 0.41841003f;
constexpr float kMaxAspect = 2.39f;
// The camera may refuse larger distances; this also ends the doubling of a zero distance.
constexpr int kMaxDoublings = 64;

// Computed once per trial and shared by the blocks, which only read it.
Matrix ViewProjection(const Matrix& camera, const Matrix& projection)
{
    Matrix view, viewProjection;
    CalculateViewMatrix(view, camera);
    Matrix::Multiply(viewProjection, view, projection);
    return viewProjection;
}

// Returns the vector undivided, because TestBlock has to look at w before dividing.
TVec4 Project(const TVec3<float>& p, const Matrix& viewProjection)
{
    TVec4 v{p.x, p.y, p.z, 1.0f};
    Matrix::TransformVec4(v, viewProjection);
    return v;
}

// Stops at the first vertex outside. Workers only ever write false, so the order of their writes
// does not matter and relaxed stores are enough.
void TestBlock(sBlockOfVertices& block)
{
    for (const TVec3<float>* p = block.begin; p != block.end; ++p) {
        const TVec4 v = Project(*p, *block.viewProjection);
        // A vertex behind the eye can land inside [-1, 1] after the division.
        if (!(v.w > 0.0f)) {
            block.allInside->store(false, std::memory_order_relaxed);
            return;
        }
        const float x = v.x / v.w, y = v.y / v.w;
        if (x < -1.0f || x > 1.0f || y < -1.0f || y > 1.0f) {
            block.allInside->store(false, std::memory_order_relaxed);
            return;
        }
    }
}

// Divides without looking at w, so the bounds mean something only while the vertices are in front
// of the eye. Each worker writes to its own block, which makes locking unnecessary.
void BoundBlock(sBlockOfVertices& block)
{
    for (const TVec3<float>* p = block.begin; p != block.end; ++p) {
        const TVec4 v = Project(*p, *block.viewProjection);
        const float x = v.x / v.w, y = v.y / v.w;
        block.minX = std::min(block.minX, x);
        block.minY = std::min(block.minY, y);
        block.maxX = std::max(block.maxX, x);
        block.maxY = std::max(block.maxY, y);
    }
}

// A single block runs on the calling thread and avoids the cost of the pool. blockingMap hands out
// the elements by reference and returns when all are done, so callers can read the results
// straight afterwards.
template <typename Function> void RunBlocks(std::vector<sBlockOfVertices>& blocks, Function function)
{
    if (blocks.size() == 1)
        function(blocks.front());
    else if (blocks.size() > 1)
        QtConcurrent::blockingMap(blocks, function);
}

} // namespace

// The blocks point into vertices and at the caller's matrix and flag, so these must outlive them
// and the vector must not grow meanwhile. 120000 vertices give blocks of 50000, 50000 and 20000;
// none give no block. The bounds start inverted so that the first vertex replaces them.
std::vector<sBlockOfVertices> MakeBlocks(const std::vector<TVec3<float>>& vertices,
                                         const Matrix* viewProjection, std::atomic<bool>* allInside)
{
    const float big = std::numeric_limits<float>::max();
    std::vector<sBlockOfVertices> blocks;
    for (size_t start = 0; start < vertices.size(); start += kVerticesPerBlock) {
        const size_t end = std::min(vertices.size(), start + kVerticesPerBlock);
        blocks.push_back({vertices.data() + start, vertices.data() + end, viewProjection, allInside, big, big,
                          -big, -big});
    }
    return blocks;
}

void CollectVertices(const INode* node, const Matrix& parentWorld, std::vector<TVec3<float>>& vertices)
{
    Matrix world;
    // The node's own matrix is applied before that of its parent, which already contains all
    // ancestors.
    Matrix::Multiply(world, node->GetMatrix(), parentWorld);
    // A hidden node loses only its own meshes; its children are still visited and judged by their
    // own visibility.
    if (node->GetType() == NODE_TYPE_MESH && node->IsVisible()) {
        if (const IMeshNode* mesh = qobject_cast<IMeshNode*>(const_cast<INode*>(node))) {
            for (const IMesh* part : mesh->GetMeshes()) {
                for (const Vertex& vertex : part->GetVertices()) {
                    TVec3<float> p = vertex.pos;
                    Matrix::TransformPoint(p, world);
                    vertices.push_back(p);
                }
            }
        }
    }
    for (const INode* child : node->GetChildren())
        CollectVertices(child, world, vertices);
}

// Without vertices there is no block to clear the flag, and the result is true.
bool AllVerticesInside(const std::vector<TVec3<float>>& vertices, const Matrix& camera,
                       const Matrix& projection)
{
    const Matrix viewProjection = ViewProjection(camera, projection);
    std::atomic<bool> allInside(true);
    std::vector<sBlockOfVertices> blocks = MakeBlocks(vertices, &viewProjection, &allInside);
    RunBlocks(blocks, TestBlock);
    return allInside.load();
}

ScreenRect ScreenBounds(const std::vector<TVec3<float>>& vertices, const Matrix& camera,
                        const Matrix& projection)
{
    const Matrix viewProjection = ViewProjection(camera, projection);
    std::vector<sBlockOfVertices> blocks = MakeBlocks(vertices, &viewProjection, nullptr);
    RunBlocks(blocks, BoundBlock);
    const float big = std::numeric_limits<float>::max();
    ScreenRect rect{big, big, -big, -big};
    // Merges the blocks after the workers have finished. Without vertices the rectangle stays
    // inverted, with min above max.
    for (const sBlockOfVertices& block : blocks) {
        rect.minX = std::min(rect.minX, block.minX);
        rect.minY = std::min(rect.minY, block.minY);
        rect.maxX = std::max(rect.maxX, block.maxX);
        rect.maxY = std::max(rect.maxY, block.maxY);
    }
    return rect;
}

// The saved values are read through camera_, which works because the header declares camera_
// before them. They must be taken before Fit moves the camera.
FitToViewImplementation::FitToViewImplementation(IScene* scene)
    : ToolImplementation(scene), camera_(scene->GetCamera()), savedDistance_(camera_->GetDistance()),
      savedAspect_(camera_->GetAspect()), savedCenter_(camera_->GetCenter())
{
    Fit();
}

FitToViewImplementation::~FitToViewImplementation()
{
    if (accepted_)
        return;
    camera_->SetDistance(savedDistance_);
    camera_->SetAspect(savedAspect_);
    camera_->SetCenter(savedCenter_);
}

QList<QVariantMap> FitToViewImplementation::GetProperties()
{
    PropertiesListBuilder builder(QStringLiteral("Fit To View"));
    builder.AddPanel(QString());
    builder.AddPercentSlider(QStringLiteral("Padding"), QStringLiteral("padding"), true);
    builder.AddCheckBox(QStringLiteral("Keep Aspect Ratio"), QStringLiteral("keepAspect"), 0);
    return builder;
}

void FitToViewImplementation::SetPadding(float padding)
{
    if (!std::isfinite(padding))
        return;
    padding = std::min(std::max(padding, 0.0f), 1.0f);
    if (padding == padding_)
        return;
    padding_ = padding;
    // Scales the stored distance, not the current one, so repeated changes do not add up: a fitted
    // distance of 20 gives 22 at padding 0.1 and 25 at 0.25. While nothing has been fitted the
    // distance is 0 and the camera stays put.
    if (fittedDistance_ > 0.0f)
        camera_->SetDistance((padding_ + 1.0f) * fittedDistance_);
}

void FitToViewImplementation::SetKeepAspect(bool keep)
{
    if (keep == keepAspect_)
        return;
    keepAspect_ = keep;
    // The aspect influences distance and centre, so everything is searched again; Fit reapplies
    // the current padding at its end.
    Fit();
}

// Reads the camera's present aspect, so it has to be called again after each SetAspect.
Matrix FitToViewImplementation::Projection() const
{
    Matrix projection;
    CalculateProjectionMatrix(projection, camera_->GetFov(), camera_->GetAspect(), camera_->GetAspect(), 0.1f,
                              1000.0f);
    return projection;
}

void FitToViewImplementation::FitDistance(const std::vector<TVec3<float>>& vertices, const Matrix& projection)
{
    // Doubles the distance until every vertex is inside, for example 5, 10, 20.
    for (int i = 0; i < kMaxDoublings && !AllVerticesInside(vertices, camera_->GetMatrix(), projection);
         ++i) {
        const float doubled = 2.0f * camera_->GetDistance();
        camera_->SetDistance(doubled);
        // The camera took less than it was asked for, so it is at its limit and further doubling
        // is pointless.
        if (camera_->GetDistance() < doubled)
            break;
    }
    // Bisects between 0 and the distance where the doubling ended: a trial that fits lowers hi,
    // one that fails raises lo. Ten halvings shrink the interval to 1/1024, from 40 to about 0.04.
    float hi = camera_->GetDistance(), lo = 0.0f;
    for (int i = 0; i < 10; ++i) {
        const float mid = (hi + lo) * 0.5f;
        camera_->SetDistance(mid);
        if (AllVerticesInside(vertices, camera_->GetMatrix(), projection))
            hi = mid;
        else
            lo = mid;
    }
}

void FitToViewImplementation::Fit()
{
    std::vector<TVec3<float>> vertices;
    Matrix identity;
    Matrix::Identity(identity);
    // Scene coordinates do not depend on the camera, so one collection serves all the trials
    // below.
    CollectVertices(scene_->GetRoot(), identity, vertices);
    // With nothing to fit the camera is left alone and fittedDistance_ keeps its value.
    if (vertices.empty())
        return;
    TBBox<float> box = TBBox<float>::Empty();
    for (const TVec3<float>& p : vertices)
        box.Grow(p);
    if (!box.IsValid())
        return;

    camera_->SetCenter(box.Center());
    // An earlier fit may have changed the camera's aspect, so keeping it means going back to the
    // saved one. A free aspect starts from a square view.
    camera_->SetAspect(keepAspect_ ? savedAspect_ : 1.0f);
    Matrix projection = Projection();
    const TVec3<float> diagonal = box.max - box.min;
    // The box diagonal is just a starting distance of the right order of size.
    camera_->SetDistance(
        std::sqrt(diagonal.x * diagonal.x + diagonal.y * diagonal.y + diagonal.z * diagonal.z));

    // Distance, centre and aspect depend on one another, so the steps are repeated instead of
    // solved once.
    for (int cycle = 0; cycle < 4; ++cycle) {
        FitDistance(vertices, projection);
        const Matrix& m = camera_->GetMatrix();
        // These two matrix rows serve as the directions for shifting the centre. They are copied
        // before the passes, which move the centre only.
        const TVec3<float> r1{m.m[4], m.m[5], m.m[6]};
        const TVec3<float> r2{m.m[8], m.m[9], m.m[10]};
        for (int pass = 0; pass < 10; ++pass) {
            const ScreenRect b = ScreenBounds(vertices, camera_->GetMatrix(), projection);
            const float d = camera_->GetDistance();
            // Turns the middle of the projected bounds into a scene length at distance d. With d =
            // 10, bounds from -0.2 to 0.6 and a projection scale of 2, the middle is 0.2 and the
            // shift 1. Vertices nearer or farther than d shift by other amounts on screen, hence
            // several passes.
            const float sx = d * (b.minX + b.maxX) * 0.5f / projection.m[0];
            const float sy = d * (b.minY + b.maxY) * 0.5f / projection.m[5];
            const TVec3<float> center = camera_->GetCenter();
            camera_->SetCenter(center - r1 * sx + r2 * sy);
        }
        if (!keepAspect_) {
            const ScreenRect b = ScreenBounds(vertices, camera_->GetMatrix(), projection);
            // The bounds are relative to the view, so the old aspect is factored in: aspect 1 with
            // bounds 1 wide and 2 high gives 0.5.
            float aspect = camera_->GetAspect() * (b.maxX - b.minX) / (b.maxY - b.minY);
            // Written as a negation so that NaN, from bounds with no width and no height, also
            // ends at the minimum. Zero height alone gives infinity and ends at the maximum.
            if (!(aspect > kMinAspect))
                aspect = kMinAspect;
            else if (aspect > kMaxAspect)
                aspect = kMaxAspect;
            camera_->SetAspect(aspect);
            projection = Projection();
        }
    }
    FitDistance(vertices, projection);
    fittedDistance_ = camera_->GetDistance();
    // Padding is applied last, so fittedDistance_ stays free of it.
    camera_->SetDistance((padding_ + 1.0f) * fittedDistance_);
}

FitToViewWindow::FitToViewWindow(IApplicationContext* application, IDocumentContext* document,
                                 QWidget* parent)
    : ToolWindow(application, document, parent)
{
    Build(new FitToViewImplementation(scene_), QSize(400, 190), QStringLiteral("Fit To View"));
}

QString FitToViewTool::GetName() const
{
    return QStringLiteral("Fit To View...");
}

QKeySequence FitToViewTool::GetShortcut() const
{
    return QKeySequence(Qt::Key_V);
}

int FitToViewTool::GetOrder() const
{
    return 0;
}

bool FitToViewTool::IsEnabled(const IDocumentContext*) const
{
    return true;
}

void FitToViewTool::Execute(IDocumentContext* document)
{
    IUserInterface* window = document->UserInterface();
    window->ExecDialog(new FitToViewWindow(ApplicationContext(), document, nullptr));
}

void FitToViewTool::Register(IDocumentContext* document)
{
    if (IScriptRunner* runner = document->ScriptRunner())
        runner->RegisterTool("fitToView", &FitToViewTool::ScriptFunction);
    if (document->UserInterface())
        new FitToViewToolbarHelper(this, document);
}

QScriptValue FitToViewTool::ScriptFunction(QScriptContext* context, QScriptEngine* engine)
{
    IDocumentContext* document = nullptr;
    IScriptRunner* runner = nullptr;
    if (!CheckScriptCall(context, engine, 1, "Usage: tools.fitToView(params)", document, runner))
        return engine->undefinedValue();
    QVariantMap params;
    if (!runner->ParseDictionary(context->argument(0), params)) {
        context->throwError(QStringLiteral("The parameter has to be a dictionary"));
        return engine->undefinedValue();
    }
    // Fits once with the default settings; a keepAspect of true below causes a second fit. A bad
    // dictionary has returned before this point, with the camera untouched.
    FitToViewImplementation fit(document->Scene());
    if (params.contains(QStringLiteral("padding")))
        fit.SetPadding(params.value(QStringLiteral("padding")).toFloat());
    if (params.contains(QStringLiteral("keepAspect")))
        fit.SetKeepAspect(params.value(QStringLiteral("keepAspect")).toBool());
    // Without this the destructor would put the old camera back as the function returns.
    fit.SetAccepted(true);
    return engine->undefinedValue();
}

} // namespace stagehand
