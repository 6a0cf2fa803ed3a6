/*
 * Repeats one node as a grid of columns, rows and layers inside a new group that takes the node's
 * place. StepAndRepeatImpl does the work: its constructor builds the group, and SetRepeat and
 * SetStep limit their values and call Update, which makes the clones and places them. The window
 * and the script function only create it and feed it values. For the window it opens an undo step,
 * which its destructor ends or cancels; for a script it opens none.
 */
#include "step_and_repeat.h"

#include "plugin_context.h"
#include "put_on_the_floor.h"
#include "script_call.h"

#include <vorta/Functions.h>
#include <vorta/Scene.h>
#include <vorta/Scripting.h>
#include <vorta/UserInterface.h>
#include <vortaui/PropertiesList.h>

#include <foundation/BBox.h>
#include <foundation/Matrix.h>

#include <algorithm>
#include <cmath>

namespace stagehand {

StepAndRepeatImpl::StepAndRepeatImpl(IScene* scene, bool grouped, INode* source)
    : ToolImplementation(scene), grouped_(grouped), source_(source)
{
    if (grouped_)
        scene_->BeginModification();
    if (!source_) {
        const NodeList selection = scene_->GetSelection();
        source_ = selection.empty() ? nullptr : selection.front();
    }
    if (!source_ || !source_->GetParent())
        return;

    INode* parent = source_->GetParent();
    // Noted before the group is added, so the group can take the node's slot among its siblings.
    const int position = GetNodePos(source_);
    group_ = parent->AddGroup(source_->GetName());
    scene_->Drag(parent, position, MakeListOfNodes(group_));
    scene_->Drag(group_, 0, MakeListOfNodes(source_));
    source_->SetName(CellName(0));

    ITransformations* from = qobject_cast<ITransformations*>(source_);
    ITransformations* to = qobject_cast<ITransformations*>(group_);
    if (from && to) {
        // The group takes over the node's placement and the node is reset, so the node stays where
        // it was while the steps run along its own axes. With a group scale of 2, a step of 10
        // covers 20 in the parent.
        to->SetTranslation(from->GetTranslation(), false);
        to->SetRotation(from->GetRotation(), false);
        to->SetScale(from->GetScale(), false);
        from->SetTranslation(TVec3<float>{0, 0, 0}, false);
        from->SetRotation(TVec3<float>{0, 0, 0}, false);
        from->SetScale(TVec3<float>{1, 1, 1}, false);
    }
    Update(true);
}

StepAndRepeatImpl::~StepAndRepeatImpl()
{
    if (!grouped_)
        return;
    if (accepted_)
        scene_->EndModification();
    else
        scene_->CancelModification();
}

// The ranges match the limits in SetRepeat and SetStep and have to change with them.
QList<QVariantMap> StepAndRepeatImpl::GetProperties()
{
    PropertiesListBuilder builder(QStringLiteral("Step and Repeat"));
    builder.AddPanel(QStringLiteral("Repeats"));
    builder.AddSlider(QStringLiteral("Columns"), QStringLiteral("repeatX"), 1, 30, 288, 0);
    builder.AddSlider(QStringLiteral("Rows"), QStringLiteral("repeatY"), 1, 30, 288, 0);
    builder.AddSlider(QStringLiteral("Layers"), QStringLiteral("repeatZ"), 1, 30, 288, 0);
    builder.AddPanel(QStringLiteral("Steps"));
    builder.AddSlider(QStringLiteral("Right"), QStringLiteral("stepX"), -100, 100, 320, 2);
    builder.AddSlider(QStringLiteral("Back"), QStringLiteral("stepY"), -100, 100, 320, 2);
    builder.AddSlider(QStringLiteral("Up"), QStringLiteral("stepZ"), -100, 100, 320, 2);
    return builder;
}

// Cells count from 0 and names from 1: in a group called Book the source becomes "Book - 1".
QString StepAndRepeatImpl::CellName(int number) const
{
    return QStringLiteral("%1 - %2").arg(group_->GetName()).arg(number + 1);
}

void StepAndRepeatImpl::SetRepeat(int axis, int value)
{
    // 0 and -5 become 1, and 45 becomes 30. A new value changes the number of cells, so the copies
    // are made anew.
    value = value < 2 ? 1 : std::min(value, 30);
    if (value == repeat_[axis])
        return;
    repeat_[axis] = value;
    Update(true);
}

void StepAndRepeatImpl::SetStep(int axis, float value)
{
    // NaN would pass through the min and max below, as its comparisons are false, and end up in
    // the translations.
    if (!std::isfinite(value))
        return;
    value = std::min(std::max(value, -100.0f), 100.0f);
    if (value == step_[axis])
        return;
    step_[axis] = value;
    Update(false);
}

// With rebuild the copies are deleted and cloned again; without it they are only moved. Repeats of
// 3 by 2 by 2 make 12 cells and 11 copies, since the source itself is cell 0.
void StepAndRepeatImpl::Update(bool rebuild)
{
    if (!group_)
        return;
    const int cells = repeat_[0] * repeat_[1] * repeat_[2];
    if (rebuild) {
        if (!copies_.empty())
            scene_->Delete(CollectAllChildren(copies_));
        copies_.clear();
        for (int n = 1; n < cells; ++n) {
            INode* copy = scene_->Clone(source_, true);
            if (!copy)
                continue;
            copy->SetName(CellName(n));
            copies_.push_back(copy);
            scene_->Drag(group_, n + 1, MakeListOfNodes(copy));
        }
    }

    TBBox<float> box = TBBox<float>::Empty();
    Matrix identity;
    Matrix::Identity(identity);
    UpdateBBoxRecursive(box, source_, identity);
    // A step is a gap added to the size: a shape 20 wide with a step of 5 gets columns 25 apart,
    // and with -5 they are 15 apart and overlap.
    const TVec3<float> size = box.Size();
    TVec3<float> base{0, 0, 0};
    if (ITransformations* transform = qobject_cast<ITransformations*>(source_))
        base = transform->GetTranslation();

    size_t index = 0;
    // x runs fastest, then y, then z: with repeats of 3 by 2 by 2, n = 7 is column 1, row 0, layer
    // 1. If a clone failed, the later copies move up and the last cells stay empty.
    for (int n = 1; n < cells && index < copies_.size(); ++n, ++index) {
        const int x = n % repeat_[0];
        const int y = (n / repeat_[0]) % repeat_[1];
        const int z = n / (repeat_[0] * repeat_[1]);
        if (ITransformations* transform = qobject_cast<ITransformations*>(copies_[index])) {
            transform->SetTranslation(TVec3<float>{base.x + x * (size.x + step_[0]),
                                                   base.y + y * (size.y + step_[1]),
                                                   base.z + z * (size.z + step_[2])},
                                      false);
        }
    }
}

StepAndRepeatWindow::StepAndRepeatWindow(IApplicationContext* application, IDocumentContext* document,
                                         QWidget* parent)
    : ToolWindow(application, document, parent)
{
    // The null source makes the implementation take the front of the selection, which Execute has
    // found to hold exactly one node.
    Build(new StepAndRepeatImpl(scene_, true, nullptr), QSize(600, 450), QStringLiteral("Step and Repeat"));
}

QString StepAndRepeatTool::GetName() const
{
    return QStringLiteral("Step and Repeat...");
}

QKeySequence StepAndRepeatTool::GetShortcut() const
{
    return QKeySequence();
}

int StepAndRepeatTool::GetOrder() const
{
    return 4;
}

bool StepAndRepeatTool::IsEnabled(const IDocumentContext* document) const
{
    return HasSelection(document);
}

void StepAndRepeatTool::Execute(IDocumentContext* document)
{
    IUserInterface* window = document->UserInterface();
    if (document->Scene()->GetSelection().size() != 1) {
        window->ShowMessage(
            QStringLiteral("Step and Repeat tool requires a single shape object to be selected."), nullptr);
        return;
    }
    window->ExecDialog(new StepAndRepeatWindow(ApplicationContext(), document, nullptr));
}

void StepAndRepeatTool::Register(IDocumentContext* document)
{
    if (IScriptRunner* runner = document->ScriptRunner())
        runner->RegisterTool("stepAndRepeat", &StepAndRepeatTool::ScriptFunction);
}

QScriptValue StepAndRepeatTool::ScriptFunction(QScriptContext* context, QScriptEngine* engine)
{
    IDocumentContext* document = nullptr;
    IScriptRunner* runner = nullptr;
    if (!CheckScriptCall(context, engine, 2, "Usage: tools.stepAndRepeat(node, params)", document, runner))
        return engine->undefinedValue();
    NodeList nodes;
    // The size is tested before front(), which needs a non-empty list.
    if (!runner->ParseNodes(context->argument(0), nodes) || nodes.size() != 1 ||
        nodes.front()->GetType() != NODE_TYPE_MESH) {
        context->throwError(QStringLiteral("The first parameter has be a shape node"));
        return engine->undefinedValue();
    }
    QVariantMap params;
    if (!runner->ParseDictionary(context->argument(1), params)) {
        context->throwError(QStringLiteral("The second parameter has to be a dictionary"));
        return engine->undefinedValue();
    }
    // No undo step is opened for a script, and the node comes from the argument, not from the
    // selection.
    StepAndRepeatImpl grid(document->Scene(), false, nodes.front());
    const char* repeats[] = {"repeatx", "repeaty", "repeatz"};
    const char* steps[] = {"stepx", "stepy", "stepz"};
    const char* repeatProperties[] = {"repeatX", "repeatY", "repeatZ"};
    const char* stepProperties[] = {"stepX", "stepY", "stepZ"};
    // The arrays run in parallel by axis: the script's keys are all lower case, the property names
    // are not. A missing key keeps the value the grid started with.
    for (int axis = 0; axis < 3; ++axis) {
        const QString key = QString::fromLatin1(repeats[axis]);
        if (params.contains(key))
            grid.setProperty(repeatProperties[axis], params.value(key).toInt());
    }
    for (int axis = 0; axis < 3; ++axis) {
        const QString key = QString::fromLatin1(steps[axis]);
        if (params.contains(key))
            grid.setProperty(stepProperties[axis], params.value(key).toFloat());
    }
    grid.SetAccepted(true);
    return engine->undefinedValue();
}

} // namespace stagehand
