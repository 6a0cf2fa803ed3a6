/*
 * Shows the available shapes as tiles and adds them to the document's scene. The filter text goes
 * through BuildShapeList into items_, the list that the view's delegate calls index for counting,
 * filling tiles, dragging and activating. Menu commands take another way: a signal mapper turns
 * each action into an "id,name" string for addMeshToRoot. Host exceptions raised while adding are
 * caught here and shown as messages.
 */
#include "new_object_creator.h"

#include "filter_edit.h"
#include "plugin_context.h"
#include "shape_list.h"
#include "view_item.h"

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Scene.h>
#include <vorta/UserInterface.h>
#include <vortaui/Widgets.h>

#include <QAction>
#include <QMimeData>
#include <QSignalMapper>
#include <QVBoxLayout>

NewObjectCreator::NewObjectCreator(IDocumentContext* document, const char* mimeType)
    : QWidget(nullptr), document_(document), mimeType_(QString::fromLatin1(mimeType))
{
    setWindowTitle(QStringLiteral("Shapes"));
    setProperty("buttonId", QStringLiteral("shapes"));

    filterEdit_ = new FilterEdit(this);
    filterEdit_->setFrame(false);
    filterEdit_->setAttribute(Qt::WA_MacShowFocusRect, false);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new Label(windowTitle(), this);
    title->setObjectName(QStringLiteral("panelTitle"));
    layout->addWidget(title);
    layout->addWidget(filterEdit_);
    layout->addWidget(new SeparatorLine(this));
    view_ = new CollectionView(this, QSize(100, 99), 10, 10, 0, 2, true, this);
    view_->setSelectionType(1);
    layout->addWidget(view_);

    // Fills the list for the first time. The view must exist by now, since filter ends by
    // reloading it.
    filter(QString());
    connect(filterEdit_, &QLineEdit::textChanged, this, &NewObjectCreator::filter);

    mapper_ = new QSignalMapper(this);
    connect(mapper_, &QSignalMapper::mappedString, this, &NewObjectCreator::addMeshToRoot);

    // A document without a user interface gets no menu commands; the panel itself is still built.
    if (IUserInterface* ui = document_->UserInterface()) {
        // The Create entry is added before the commands, whose path "Scene/Create" lies under it.
        ui->AddAction(QStringLiteral("Scene"), new QAction(QStringLiteral("Create"), nullptr), 10);
        AddCreationCommand(QStringLiteral("Light"), QString::fromLatin1(shapes::kLightId));
        AddCreationCommand(QStringLiteral("Group"), QString::fromLatin1(shapes::kGroupId));
    }
}

NewObjectCreator::~NewObjectCreator() = default;

// An empty id makes a separator, and the title is then ignored. The user interface is used without
// a check, so call this only where it is known to exist, as the constructor does.
void NewObjectCreator::AddCreationCommand(const QString& title, const QString& id)
{
    auto* action = new QAction(nullptr);
    if (id.isEmpty()) {
        action->setSeparator(true);
    } else {
        action->setText(title);
        connect(action, &QAction::triggered, mapper_, qOverload<>(&QSignalMapper::map));
        // The light becomes "node.light,Light", the form of one drag entry without its semicolon,
        // so menu and drop feed the same function.
        mapper_->setMapping(action, QStringLiteral("%1,%2").arg(id, title));
    }
    document_->UserInterface()->AddAction(QStringLiteral("Scene/Create"), action, 0);
}

// Without a user interface the message is dropped.
void NewObjectCreator::Report(const QString& text)
{
    if (IUserInterface* ui = document_->UserInterface())
        ui->ShowMessage(text, nullptr);
}

void NewObjectCreator::addMeshToRoot(const QString& item)
{
    // The leading :: is needed: inside the class the plain name means this slot, which would call
    // itself.
    try {
        ::addMeshToRoot(document_->Scene(), item);
    } catch (const Exception& e) {
        Report(e.GetMessage());
    }
}

void NewObjectCreator::filter(const QString& text)
{
    filterText_ = text;
    IApplicationContext* context = ShapesPluginContext();
    // With no context or no generator registry the list starts empty, and BuildShapeList still
    // adds the light.
    const QList<GeneratorInfo> registry =
        context && context->Generators() ? context->Generators()->Generators() : QList<GeneratorInfo>();
    const QList<GeneratorInfo> list = shapes::BuildShapeList(registry, text);
    // Replaced before the reload, so that the view's questions about count and tiles are answered
    // from the new list.
    items_ = QVector<GeneratorInfo>(list.begin(), list.end());
    view_->reload();
}

// The same count is given for whatever section is asked about.
qint64 NewObjectCreator::ItemCount(CollectionView* view, qint64 section)
{
    Q_UNUSED(view);
    Q_UNUSED(section);
    return items_.size();
}

CollectionViewItem* NewObjectCreator::ItemAt(CollectionView* view, const CollectionViewIndex& index)
{
    // Reuses a tile the view has given up. The cast yields null when there is none or it is of
    // another type, and a new tile is made.
    auto* tile = qobject_cast<ViewItem*>(view ? view->dequeueItem() : nullptr);
    if (!tile)
        tile = new ViewItem(nullptr);
    if (index.item >= 0 && index.item < items_.size()) {
        const GeneratorInfo& item = items_[int(index.item)];
        tile->setId(item.id);
        tile->setName(item.name);
        tile->setToolTip(item.name);
        tile->setIcon(item.icon);
    }
    return tile;
}

// Writes "id,name;" for each selected tile, so the light alone gives "node.light,Light;".
// ObjectDropper::OnDrop splits the text at the semicolons again. Indexes outside items_ are left
// out.
QMimeData* NewObjectCreator::DragData(CollectionView* view, const CollectionSelection& items)
{
    Q_UNUSED(view);
    // Every entry ends with a semicolon, the last one too.
    QString text;
    for (const CollectionViewIndex& index : items) {
        if (index.item >= 0 && index.item < items_.size())
            text += QStringLiteral("%1,%2;").arg(items_[int(index.item)].id, items_[int(index.item)].name);
    }
    auto* data = new QMimeData;
    data->setData(mimeType_, text.toUtf8());
    return data;
}

void NewObjectCreator::ItemsActivated(CollectionView* view)
{
    IScene* scene = document_->Scene();
    try {
        for (const CollectionViewIndex& index : view->selection()) {
            if (index.item < 0 || index.item >= items_.size())
                continue;
            const GeneratorInfo& item = items_[int(index.item)];
            // True means the item has been dealt with; only the others go on to be named and added
            // as a mesh below.
            if (tryAddMeshToRoot(scene, item.id))
                continue;
            // One counter serves all shapes of this panel: a Box and then a Ball become Box_0 and
            // Ball_1. It moves on before the mesh is added, so a failed attempt uses up its
            // number.
            const QString name = QStringLiteral("%1_%2").arg(item.name).arg(creationCounter_);
            ++creationCounter_;
            // Shapes are built around the origin: the new one stands on the floor, as a dropped
            // one does, and one undo removes it.
            scene->BeginModification();
            // Every modification begun must be ended or cancelled. Any exception cancels it here
            // and is thrown on, which also leaves the loop; the outer handler then reports it if
            // it is a host Exception.
            try {
                INode* node = scene->GetRoot()->AddMesh(name, item.id);
                // Only a node that offers IMeshNode is moved to the floor; another kind stays
                // where it was created.
                if (auto* mesh = qobject_cast<IMeshNode*>(node))
                    mesh->PutToTheFloor();
            } catch (...) {
                scene->CancelModification();
                throw;
            }
            scene->EndModification();
        }
    } catch (const Exception& e) {
        // The tiles after the failing one are not added.
        Report(e.GetMessage());
    }
}
