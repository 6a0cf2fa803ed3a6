/*
 * Fills the triangle store and lights from the scene and builds the kd-tree, then renders either a
 * coarse block preview or the full picture in tiles. The build has to finish before a rendering
 * task makes its RenderContext, whose mailbox is sized from the triangle count. Each task runs on
 * the global pool and keeps the cancel flag given to Run, which the build reads between phases and
 * the pixel loops read as they go.
 */
#include "render_tasks.h"

#include "kdtree_build.h"
#include "kdtree_trace.h"
#include "render_context.h"
#include "scene_lights.h"
#include "scene_materials.h"

#include <vorta/Functions.h>
#include <vorta/Scene.h>

#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>

LowPriorityScope::LowPriorityScope()
{
    QThread::currentThread()->setPriority(QThread::LowestPriority);
}

// Pool threads are reused for other work, so the priority goes back to normal when the scope ends.
LowPriorityScope::~LowPriorityScope()
{
    QThread::currentThread()->setPriority(QThread::NormalPriority);
}

// ---- build

Task_Render_BuildTree::Task_Render_BuildTree(IKDTreeInternals* tree, const IScene* scene,
                                             ISceneMaterialsSetup* materials, ISceneLightsSetup* lights,
                                             bool draft)
    : scene_(scene), tree_(tree), materials_(materials), lights_(lights), fast_(draft)
{
}

QFuture<void> Task_Render_BuildTree::Run(std::atomic<bool>* cancel)
{
    // Stored before the work is queued, since Build reads it on the pool thread. The lambda
    // captures this, so the task must outlive the returned future.
    cancel_ = cancel;
    return QtConcurrent::run(QThreadPool::globalInstance(), [this] { Build(); });
}

namespace {

// Depth first, a node before its children; children are walked whatever the node's
// type or visibility.
template <typename F> void WalkNodes(const INode* node, F&& visit)
{
    if (!node)
        return;
    visit(node);
    for (const INode* child : node->GetChildren())
        WalkNodes(child, visit);
}

bool Cancelled(const std::atomic<bool>* cancel)
{
    // A null flag means not cancelled, which lets Build be called directly without Run.
    return cancel && cancel->load();
}

} // namespace

void Task_Render_BuildTree::Build()
{
    TriangleStore& store = tree_->GetTriangleStore();
    // Drops the triangles of an earlier build; the adder then starts again from 0.
    store.Clear();
    TriangleStore::Adder adder{&store, 0};
    const INode* root = scene_->GetRoot();
    WalkNodes(root, [&](const INode* node) {
        if (node->GetType() != NODE_TYPE_MESH || !node->IsVisible())
            return;
        const IMeshNode* mesh = qobject_cast<IMeshNode*>(node);
        if (!mesh)
            return;
        // Global matrices bring the meshes into one common space, as a single tree holds them
        // together.
        Matrix M;
        GetNodeGlobalMatrix(M, node);
        TriangleStore::AddMeshNode(adder, mesh, M, materials_);
    });
    // Cancellation is tested between the phases, not inside a walk. A cancelled build returns
    // normally but leaves the tree unbuilt, so the future's completion alone does not prove that
    // there is a tree.
    if (Cancelled(cancel_))
        return;

    WalkNodes(root, [&](const INode* node) {
        if (node->GetType() != NODE_TYPE_LIGHT || !node->IsVisible())
            return;
        const ILightNode* light = qobject_cast<ILightNode*>(node);
        if (!light)
            return;
        Matrix M;
        GetNodeGlobalMatrix(M, node);
        LightRecord record;
        // A light sits at its node's local origin, so transforming zero yields the world position:
        // a node moved by (5, 0, 2) gives a light at (5, 0, 2).
        record.position = {0.0f, 0.0f, 0.0f};
        Matrix::TransformPoint(record.position, M);
        record.radius = light->GetRadius();
        record.intensity = light->GetIntensity();
        record.attenuationEnd = light->GetAttenuationEnd();
        // Needs attenuationEnd, which is why the end is assigned first.
        record.attenuationStart =
            SceneLights::AttenuationStart(light->GetAttenuationStart(), record.attenuationEnd);
        record.attenuationPower = light->GetAttenuationPower();
        record.castsShadows = light->GetCastShadows();
        record.attenuationEnabled = light->GetAttenuationEnabled();
        if (lights_)
            lights_->AddLight(record);
    });
    if (Cancelled(cancel_))
        return;

    // The coarse candidate rule for every quality: the tree is valid either way and builds fast.
    store.SetFast(true);
    // Sorting comes after the last mesh is added and before BuildTree uses the store.
    store.SortPlanes();
    BuildTree(tree_);
}

// ---- preview

Task_Render_Preview::Task_Render_Preview(uint8_t* pixels, const QSize& size, const RenderScene* scene)
    : pixels_(pixels), size_(size), scene_(scene)
{
}

QFuture<void> Task_Render_Preview::Run(std::atomic<bool>* cancel)
{
    cancel_ = cancel;
    return QtConcurrent::run(QThreadPool::globalInstance(), [this] { RenderPreview(); });
}

void Task_Render_Preview::RenderPreview()
{
    LowPriorityScope priority;
    // One local context serves the whole preview: draft mode, no depth of field, light quality 1
    // and sky quality 2. With blocks of 8, one sample stands for 64 pixels.
    RenderContext context(RenderContext::DRAFT, *scene_, pixels_, cancel_, true, false, 1, 2);
    context.Chunks().RenderChunkBlocks(sRenderingChunk::Whole(size_.width(), size_.height()), 8);
}

// ---- final rendering

Task_Render::Task_Render(uint8_t* pixels, const QSize& size, int tileSize, const RenderScene* scene,
                         bool draft, bool depthOfField)
    : scene_(scene), draft_(draft), depthOfField_(depthOfField), pixels_(pixels), size_(size)
{
    const int width = size.width();
    const int height = size.height();
    // tileSize must be positive or the loops do not advance. Tiles at the right and bottom are cut
    // to the picture: 100 x 50 with size 32 gives 4 x 2 tiles, the last one 4 wide and 18 high.
    for (int y = 0; y < height; y += tileSize) {
        for (int x = 0; x < width; x += tileSize)
            tiles_.append(
                new sRenderingChunk(sRenderingChunk::Tile(width, height, x, y, tileSize, tileSize)));
    }
    // Centre tiles first.
    const int cx = width / 2;
    const int cy = height / 2;
    // Squared distance is enough for ordering and stays in integers. In a 100 x 50 picture the
    // tile from (32, 0) to (64, 32) has centre (48, 16), so its distance is 4 + 81 = 85.
    auto distance = [cx, cy](const sRenderingChunk* t) {
        const int dx = (t->x0 + t->x1) / 2 - cx;
        const int dy = (t->y0 + t->y1) / 2 - cy;
        return dx * dx + dy * dy;
    };
    std::sort(tiles_.begin(), tiles_.end(),
              [&](const sRenderingChunk* a, const sRenderingChunk* b) { return distance(a) < distance(b); });
}

Task_Render::~Task_Render()
{
    // The task owns its contexts and tiles, so it may be destroyed only after the parallel map has
    // finished with them.
    qDeleteAll(contexts_);
    qDeleteAll(tiles_);
}

QFuture<void> Task_Render::Run(std::atomic<bool>* cancel)
{
    // Set before the map starts, because GetContext hands the flag to new contexts. The map works
    // on tiles_ in place, so the list must not change while it runs.
    cancel_ = cancel;
    // The parallel map runs on the global pool.
    return QtConcurrent::map(tiles_, Task_Render_RenderChunk{this});
}

RenderContext* Task_Render::GetContext()
{
    // Held across lookup, creation and insertion, since several pool threads may arrive at once.
    // Keying by thread keeps two threads from sharing a mailbox.
    QMutexLocker locker(&lock_);
    QThread* thread = QThread::currentThread();
    RenderContext* context = contexts_.value(thread, nullptr);
    if (!context) {
        // Draft is tested first: draft with depth of field gives 4, depth of field alone 3, and
        // neither 96. The value serves as both light and sky quality.
        const int q = draft_ ? 4 : (depthOfField_ ? 3 : 96);
        context = new RenderContext(RenderContext::PRODUCTION, *scene_, pixels_, cancel_, draft_,
                                    depthOfField_, q, q);
        contexts_.insert(thread, context);
    }
    return context;
}

int Task_Render::ContextCount() const
{
    // Pool threads may be inserting contexts while this is called.
    QMutexLocker locker(&lock_);
    return contexts_.size();
}

void Task_Render_RenderChunk::operator()(sRenderingChunk* tile) const
{
    LowPriorityScope priority;
    task->GetContext()->Chunks().RenderChunk(*tile);
}
