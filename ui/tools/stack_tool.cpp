/*
 * Piles shapes whose generator is in a fixed table, lying flat, into a new group. Both the dialog
 * and the script function first drop nested nodes and filter the rest, then hand them to a
 * StackBuilder, whose constructor groups, flattens and clones them and whose Layout places them
 * from the public fields. Layout has to be run again after a field changes. In the dialog a new
 * repeat count or row order throws the builder away and makes another, while the other settings
 * only run Layout; the undo step ends or is cancelled with the builder.
 */
#include "stack_tool.h"

#include "plugin_context.h"
#include "put_on_the_floor.h"
#include "script_call.h"

#include <vorta/Functions.h>
#include <vorta/Generators.h>
#include <vorta/Scene.h>
#include <vorta/Scripting.h>
#include <vorta/Serialization.h>
#include <vortaui/PropertiesList.h>
#include <vortaui/Widgets.h>

#include <foundation/Matrix.h>

#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace stagehand {

namespace {

// The dialog's range of repeats; scripts are held to it as well.
constexpr int kMinRepeats = 1;
constexpr int kMaxRepeats = 100;

struct StackableType
{
    const char* id;
    const char* flatProperty; // null: the shape is flat as it is
};

const StackableType kStackableTypes[] = {
    {"generator.DiscBox.DigipakDVD", "coverAngle"},
    {"generator.DiscBox.DigipakCD", "coverAngle"},
    {"generator.DiscBox.DVD", "coverAngle"},
    {"generator.DiscBox.SlimCD", "coverAngle"},
    {"generator.DiscBox.BluRay", "coverAngle"},
    {"generator.Devices.iPad", nullptr},
    {"generator.Devices.iPhone4", nullptr},
    {"generator.Devices.iPhone5", nullptr},
    {"generator.canvas.simple", nullptr},
    {"generator.Boxes.Box", nullptr},
    {"generator.Boxes.SlidingBox", nullptr},
    {"generator.Boxes.TaggedBox", nullptr},
    {"generator.DiscBox.Disc", nullptr},
    {"generator.Book.HardCover", nullptr},
    {"generator.Book.PaperbackRoundCorners", nullptr},
    {"generator.Book.Magazine", nullptr},
    {"generator.Book.Stepback", "type"},
    {"generator.Book.Paperback", "type"},
    {"generator.Images.Image", "bend"},
    {"generator.external.model", nullptr},
};

// A C library random number as a value in [-0.5, 0.5).
float Disorder(int value)
{
    // The division by 2^31 is done in double: 0 gives -0.5, 536870912 gives -0.25 and 1073741824
    // gives 0.
    return float(double(value) / 2147483648.0) - 0.5f;
}

} // namespace

bool IsStackableType(const QString& typeId, QVariantMap& properties)
{
    properties.clear();
    for (const StackableType& type : kStackableTypes) {
        if (typeId.compare(QLatin1String(type.id), Qt::CaseInsensitive) != 0)
            continue;
        if (type.flatProperty)
            properties.insert(QString::fromLatin1(type.flatProperty), QVariant(int(0)));
        return true;
    }
    return false;
}

// With apply false nothing is changed, which lets FilterStackableNodes use this as a plain test. A
// null node or a mesh without a serializable generator is turned down.
bool PrepareStackNode(INode* node, bool apply)
{
    if (!node || node->GetType() != NODE_TYPE_MESH)
        return false;
    IMeshNode* mesh = qobject_cast<IMeshNode*>(node);
    IGenerator* generator = mesh ? mesh->GetGenerator() : nullptr;
    ISerializable* serializable = generator ? dynamic_cast<ISerializable*>(generator) : nullptr;
    if (!serializable || !serializable->ClassName())
        return false;
    QVariantMap properties;
    if (!IsStackableType(QString::fromUtf8(serializable->ClassName()), properties))
        return false;
    if (apply) {
        for (auto it = properties.constBegin(); it != properties.constEnd(); ++it)
            generator->setProperty(it.key().toUtf8().constData(), it.value());
    }
    return true;
}

int FilterStackableNodes(NodeList& nodes)
{
    const size_t before = nodes.size();
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                               [](INode* node) { return !PrepareStackNode(node, false); }),
                nodes.end());
    // Tested first, so an empty list coming in yields 1 rather than 0. Five nodes of which three
    // remain give 2, with the list already shortened.
    if (nodes.empty())
        return 1;
    return nodes.size() == before ? 0 : 2;
}

StackBuilder::StackBuilder(const NodeList& given, IScene* scene, int repeats, bool withUndoStep)
    : nodes(given), scene(scene), ownsUndoStep(withUndoStep)
{
    // Opened before the first change to the scene, so that cancelling takes back the group, the
    // moves and the clones together.
    if (ownsUndoStep)
        scene->BeginModification();
    group = scene->GetRoot()->AddGroup(QStringLiteral("Stack"));
    scene->Drag(group, 0, given);

    if (!given.empty()) {
        ITransformations* first = qobject_cast<ITransformations*>(given.front());
        ITransformations* groupTransform = qobject_cast<ITransformations*>(group);
        if (first && groupTransform) {
            // The group takes the first node's x and y but stands on the floor: a translation of
            // (12, -4, 7) puts the group at (12, -4, 0). The node is then zeroed so that the shift
            // is not applied twice.
            const TVec3<float> t = first->GetTranslation();
            groupTransform->SetTranslation(TVec3<float>{t.x, t.y, 0}, false);
            first->SetTranslation(TVec3<float>{0, 0, 0}, false);
        }
    }
    // Only the originals are flattened, so this has to come before they are cloned, and before
    // Layout measures their bounding boxes.
    for (INode* node : given)
        PrepareStackNode(node, true);
    // The loop walks given, not nodes, which grows here. Two nodes A and B with repeats 3 end up
    // as A B A B A B in that order; a clone that fails just leaves the pile shorter.
    for (int repeat = 2; repeat <= repeats; ++repeat) {
        for (INode* node : given) {
            if (INode* copy = scene->Clone(node, false))
                nodes.push_back(copy);
        }
    }
    Layout();
    scene->SetSelection(MakeListOfNodes(group), SELECTION_REPLACE);
}

StackBuilder::~StackBuilder()
{
    if (!ownsUndoStep)
        return;
    if (committed)
        scene->EndModification();
    else
        scene->CancelModification();
}

// Places the nodes afresh from the fields, so repeated runs do not add up. Reseeding makes the
// same seed bring back the same disorder; it also resets the C library's generator for the whole
// process.
void StackBuilder::Layout()
{
    srand(unsigned(seed));
    rand();
    TVec3<float> acc{0, 0, 0};
    float twist = 0;
    for (INode* node : nodes) {
        ITransformations* transform = qobject_cast<ITransformations*>(node);
        IMeshNode* mesh = qobject_cast<IMeshNode*>(node);
        if (!transform || !mesh)
            continue;
        const TVec3<float> s = transform->GetScale();
        float b[6];
        mesh->GetBoundingBox(b);
        const float minX = b[0] * s.x, minY = b[1] * s.y, minZ = b[2] * s.z;
        const float maxX = s.x * b[3], maxY = s.y * b[4], maxZ = s.z * b[5];

        // Three random numbers are drawn for each placed node, for turn, x and y, even with zero
        // disorder, so changing one setting does not reshuffle the others. With twistDisorder 1
        // the turn strays up to 22.5 degrees either way from twist: a draw of -0.25 gives -11.25.
        const float theta = Disorder(rand()) * (twistDisorder * 45) + twist;
        const TVec3<float> r{90, 0, theta};
        Matrix rotation;
        Matrix::Identity(rotation);
        Matrix::SetRotationDegrees(rotation, r);
        // Turning by 90 degrees about x stands the shape's y extent upright, so y is the thickness
        // of a layer. p brings the middle of the box in x and z, and its maxY face, to the origin:
        // a box from (0, 0, 0) to (10, 2, 14) gives (-5, -2, -7). It has to be rotated like the
        // shape, because the translation applies after the rotation.
        TVec3<float> p{-(minX + maxX) * 0.5f, -maxY, -(minZ + maxZ) * 0.5f};
        Matrix::RotateVector(p, rotation);
        // The jitter reaches 2 units either way at offsetDisorder 1. offsetX counts here as well
        // as in acc, so with offsetX 1.5 and no disorder the layers are centred at 1.5, 3 and 4.5,
        // the first one shifted too.
        p.x = offsetX + (offsetDisorder * Disorder(rand())) * 4 + p.x;
        p.y = offsetY + (offsetDisorder * Disorder(rand())) * 4 + p.y;

        transform->SetRotation(r, false);
        transform->SetTranslation(TVec3<float>{p.x + acc.x, p.y + acc.y, p.z + acc.z}, false);
        acc.x += offsetX;
        acc.y += offsetY;
        // Advancing after the placement keeps the first layer at height 0 and without twist;
        // layers 2 and 3 thick put the third at 5.
        acc.z += maxY - minY;
        twist += twistStep;
    }
}

StackWindow::StackWindow(const NodeList& given, IApplicationContext* application, IDocumentContext* document,
                         int initialRepeats, QWidget* parent)
    : QDialog(parent), nodes(given), scene(document->Scene()), propertyHelper(application, document),
      repeatCount(initialRepeats)
{
    nodeList = new QListWidget(this);
    nodeList->setObjectName(QStringLiteral("nodes"));
    nodeList->setAcceptDrops(true);
    nodeList->setDragEnabled(true);
    nodeList->setDragDropMode(QAbstractItemView::InternalMove);
    nodeList->setSelectionMode(QAbstractItemView::SingleSelection);
    nodeList->setDropIndicatorShown(false);
    nodeList->installEventFilter(this);
    nodeList->setAttribute(Qt::WA_MacShowFocusRect, false);
    for (INode* node : nodes)
        nodeList->addItem(node->GetName());

    // The builder has to exist before the properties list is made, as the getters behind the list
    // read from it.
    RebuildStack(nodes, repeatCount);

    QFrame* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frameList"));
    QHBoxLayout* frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(5, 5, 5, 5);
    frameLayout->addWidget(nodeList);

    propertiesList = new PropertyListWidget(this, &propertyHelper, this);
    QVBoxLayout* propertiesLayout = new QVBoxLayout;
    propertiesLayout->setSpacing(0);
    propertiesLayout->addWidget(propertiesList);
    propertiesLayout->addStretch();

    QHBoxLayout* top = new QHBoxLayout;
    top->addWidget(frame);
    top->addSpacing(5);
    top->addLayout(propertiesLayout);

    QDialogButtonBox* buttons = new QDialogButtonBox(Qt::Horizontal, this);
    buttons->setContentsMargins(20, 25, 5, 5);
    if (buttons->layout())
        buttons->layout()->setSpacing(10);
    buttons->setCenterButtons(false);
    Button* ok = new Button(QStringLiteral("OK"), buttons);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setAutoDefault(true);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    Button* cancel = new Button(QStringLiteral("Cancel"), buttons);
    cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    // OK goes through onAccept to mark the stack as kept; Cancel goes straight to reject, so the
    // builder is destroyed uncommitted and the scene is restored.
    connect(ok, &QPushButton::clicked, this, &StackWindow::onAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(buttons);

    setFixedSize(600, 550);
    setWindowTitle(QStringLiteral("Stacks"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    // Queued, so the rows are read from the event loop, after the list has finished handling the
    // event.
    connect(this, &StackWindow::sortStackImpl, this, &StackWindow::onSortStackImpl, Qt::QueuedConnection);
}

// The list has to go here, not with the other child widgets: Qt deletes those in the base
// destructor, when builder and propertyHelper are already gone.
StackWindow::~StackWindow()
{
    // The list reads this dialog's properties, which read the builder.
    delete propertiesList;
    propertiesList = nullptr;
    builder.reset();
}

// The names are those of the Q_PROPERTY entries in the class and must match them letter for
// letter. The first range restates kMinRepeats and kMaxRepeats, so change them together.
QList<QVariantMap> StackWindow::GetProperties()
{
    PropertiesListBuilder list(QStringLiteral("Generation"));
    list.AddSlider(QStringLiteral("Repeat the list"), QStringLiteral("generationRepeatList"), 1, 100, 34, 3);
    list.AddSlider(QStringLiteral("Seed"), QStringLiteral("generationSeed"), 0, 10000, 40, 3);
    list.AddPanel(QStringLiteral("Twist"));
    list.AddSlider(QStringLiteral("Step"), QStringLiteral("twistStep"), -45, 45, 2242, 1);
    list.AddPercentSlider(QStringLiteral("Disorder"), QStringLiteral("twistDisorder"), false);
    list.AddPanel(QStringLiteral("Offset"));
    list.AddSlider(QStringLiteral("X"), QStringLiteral("offsetX"), -5, 5, 2114, 1);
    list.AddSlider(QStringLiteral("Y"), QStringLiteral("offsetY"), -5, 5, 2114, 1);
    list.AddPercentSlider(QStringLiteral("Disorder"), QStringLiteral("offsetDisorder"), false);
    return list;
}

bool StackWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Qt's drag object is a child of the list while a row is dragged, so its removal tells that
    // the drag is over. Other children can raise the event too; that only rebuilds the stack in
    // the same order.
    if (watched == nodeList && event->type() == QEvent::ChildRemoved)
        emit sortStackImpl();
    return false;
}

// Pass the original nodes, not the clones in builder->nodes, because dropping the old builder
// takes its clones out of the scene. Settings are carried over by hand, so a new StackBuilder
// setting has to be added to Values and copied both ways.
void StackWindow::RebuildStack(const NodeList& stackNodes, int repeats)
{
    struct Values
    {
        int seed;
        float twistStep, twistDisorder, offsetX, offsetY, offsetDisorder;
    };
    std::unique_ptr<Values> noted;
    if (builder) {
        noted.reset(new Values{builder->seed, builder->twistStep, builder->twistDisorder, builder->offsetX,
                               builder->offsetY, builder->offsetDisorder});
        // Not committed: the scene goes back to where it was before this stack.
        builder.reset();
    }
    // Built only after the old builder is gone; assigning over it would open the new undo step
    // before the old one was cancelled.
    builder = std::make_unique<StackBuilder>(stackNodes, scene, repeats, true);
    // The constructor has laid the pile out straight with default fields, so the noted ones need a
    // second Layout. On the first call there are none.
    if (noted) {
        builder->seed = noted->seed;
        builder->twistStep = noted->twistStep;
        builder->twistDisorder = noted->twistDisorder;
        builder->offsetX = noted->offsetX;
        builder->offsetY = noted->offsetY;
        builder->offsetDisorder = noted->offsetDisorder;
        builder->Layout();
    }
}

void StackWindow::SetRepeatList(int value)
{
    // 0 becomes 1 and 250 becomes 100. An unchanged value stops here, as a rebuild cancels the
    // stack and clones everything again.
    value = std::min(std::max(value, kMinRepeats), kMaxRepeats);
    if (value == repeatCount)
        return;
    repeatCount = value;
    RebuildStack(nodes, repeatCount);
}

// Moves the existing layers without cloning. propertiesList is null until the constructor has made
// it and again once the destructor has deleted it.
template <typename T> void StackWindow::SetLayoutValue(T StackBuilder::*field, T value)
{
    builder.get()->*field = value;
    builder->Layout();
    if (propertiesList)
        propertiesList->UpdateValues(nullptr);
}

void StackWindow::SetSeed(int value)
{
    SetLayoutValue(&StackBuilder::seed, value);
}

void StackWindow::SetTwistStep(float value)
{
    SetLayoutValue(&StackBuilder::twistStep, value);
}

void StackWindow::SetTwistDisorder(float value)
{
    SetLayoutValue(&StackBuilder::twistDisorder, value);
}

void StackWindow::SetOffsetX(float value)
{
    SetLayoutValue(&StackBuilder::offsetX, value);
}

void StackWindow::SetOffsetY(float value)
{
    SetLayoutValue(&StackBuilder::offsetY, value);
}

void StackWindow::SetOffsetDisorder(float value)
{
    SetLayoutValue(&StackBuilder::offsetDisorder, value);
}

void StackWindow::onAccept()
{
    builder->committed = true;
    accept();
}

// Rows hold only names, so nodes are found by name. Taking each match out of remaining lets two
// nodes called Book fill two rows; they keep their earlier order among themselves. A row with no
// match is skipped.
void StackWindow::onSortStackImpl()
{
    NodeList remaining = nodes;
    NodeList order;
    for (int row = 0; row < nodeList->count(); ++row) {
        const QString name = nodeList->item(row)->text();
        auto it = std::find_if(remaining.begin(), remaining.end(),
                               [&](INode* node) { return node->GetName() == name; });
        if (it == remaining.end())
            continue;
        order.push_back(*it);
        remaining.erase(it);
    }
    // The new front node also decides where the group stands.
    nodes = order;
    RebuildStack(nodes, repeatCount);
}

QString StackTool::GetName() const
{
    return QStringLiteral("Stack...");
}

QKeySequence StackTool::GetShortcut() const
{
    return QKeySequence();
}

int StackTool::GetOrder() const
{
    return 3;
}

bool StackTool::IsEnabled(const IDocumentContext* document) const
{
    return HasSelection(document);
}

void StackTool::Execute(IDocumentContext* document)
{
    IScene* scene = document->Scene();
    IUserInterface* window = document->UserInterface();
    NodeList nodes = scene->GetSelection();
    if (nodes.empty()) {
        window->ShowMessage(QStringLiteral("Can't built a stack: nothing selected"), nullptr);
        return;
    }
    // A shape below another selected shape stays where it is, with its parent.
    DropNestedNodes(nodes);
    // Codes 1 and 2 both refuse the job; after 2 the shortened list is not stacked either.
    switch (FilterStackableNodes(nodes)) {
    case 1:
        window->ShowMessage(
            QStringLiteral("None of the selected shapes are suitable for stacking. Please select "
                           "flat stackable object, like a book or box."),
            nullptr);
        return;
    case 2:
        window->ShowMessage(
            QStringLiteral("Some of the selected shapes are not suitable for stacking. Please "
                           "select flat stackable objects only, like books or boxes."),
            nullptr);
        return;
    default:
        break;
    }
    window->ExecDialog(new StackWindow(nodes, ApplicationContext(), document, 3, nullptr));
}

void StackTool::Register(IDocumentContext* document)
{
    if (IScriptRunner* runner = document->ScriptRunner())
        runner->RegisterTool("stack", &StackTool::ScriptFunction);
}

QScriptValue StackTool::ScriptFunction(QScriptContext* context, QScriptEngine* engine)
{
    IDocumentContext* document = nullptr;
    IScriptRunner* runner = nullptr;
    if (!CheckScriptCall(context, engine, 2, "Usage: tools.stack(nodes, params)", document, runner))
        return engine->undefinedValue();
    NodeList nodes;
    if (!runner->ParseNodes(context->argument(0), nodes)) {
        context->throwError(QStringLiteral("The first parameter has to be an array of nodes"));
        return engine->undefinedValue();
    }
    QVariantMap params;
    if (!runner->ParseDictionary(context->argument(1), params)) {
        context->throwError(QStringLiteral("The second parameter has to be a dictionary"));
        return engine->undefinedValue();
    }
    if (nodes.empty()) {
        context->throwError(QStringLiteral("The list of nodes is empty"));
        return engine->undefinedValue();
    }
    // Nested nodes go first, so an unsuitable child of a listed book does not fail the call.
    DropNestedNodes(nodes);
    if (FilterStackableNodes(nodes) != 0) {
        context->throwError(QStringLiteral("The list contains nodes that cannot be stacked"));
        return engine->undefinedValue();
    }
    int repeats = 3;
    // Text that is no number converts to 0 and so becomes 1 repeat; a missing key keeps 3, the
    // dialog's starting value too.
    if (params.contains(QStringLiteral("repeats")))
        repeats =
            std::min(std::max(params.value(QStringLiteral("repeats")).toInt(), kMinRepeats), kMaxRepeats);

    // With false no undo step is opened, and the destructor neither ends nor cancels one.
    StackBuilder builder(nodes, document->Scene(), repeats, false);
    if (params.contains(QStringLiteral("seed"))) {
        builder.seed = params.value(QStringLiteral("seed")).toInt();
        builder.Layout();
    }
    struct FloatKey
    {
        const char* key;
        float StackBuilder::*field;
    };
    const FloatKey keys[] = {
        {"twistStep", &StackBuilder::twistStep},
        {"twistDisorder", &StackBuilder::twistDisorder},
        {"offsetX", &StackBuilder::offsetX},
        {"offsetY", &StackBuilder::offsetY},
        {"offsetDisorder", &StackBuilder::offsetDisorder},
    };
    // Layout starts over on each pass, so the order of the keys does not affect the result. A
    // missing key leaves its field at 0.
    for (const FloatKey& key : keys) {
        const QString name = QString::fromLatin1(key.key);
        if (!params.contains(name))
            continue;
        builder.*key.field = params.value(name).toFloat();
        builder.Layout();
    }
    builder.committed = true;
    return engine->undefinedValue();
}

} // namespace stagehand
