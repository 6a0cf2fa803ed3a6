/*
 * Creates one set of actions and puts the same objects into the "Edit" menu and the context menu,
 * so a change of state or text shows in both. The selection drives copy, cut, delete and
 * visibility, while the clipboard drives paste. The commands act on the document's scene, and
 * exceptions from cut, copy and paste are turned into messages. Tool entries are built once, in
 * the constructor, and find their tool by its index in the registry.
 */
#include "scene_context_menu.h"

#include "plugin_context.h"

#include <vorta/Exceptions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Tools.h>
#include <vorta/UserInterface.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

namespace {

IToolsRegistry* ToolsRegistry()
{
    IApplicationContext* context = SceneBrowserContext();
    return context ? context->Tools() : nullptr;
}

// Gives false for an empty list too, which is why UpdateVisibleAction tests for emptiness itself.
bool AnyVisible(const NodeList& nodes)
{
    for (INode* node : nodes)
        if (node->IsVisible())
            return true;
    return false;
}

} // namespace

SceneContextMenu::SceneContextMenu(IDocumentContext* document)
    : document(document), popupMenu(std::make_shared<QMenu>())
{
    IUserInterface* ui = document->UserInterface();
    IScene* scene = document->Scene();

    copyAction = new QAction("Copy", this);
    copyAction->setShortcut(QKeySequence::Copy);
    ui->AddAction("Edit", copyAction, 21);
    connect(copyAction, &QAction::triggered, this, &SceneContextMenu::onCopy);

    cutAction = new QAction("Cut", this);
    cutAction->setShortcut(QKeySequence::Cut);
    ui->AddAction("Edit", cutAction, 20);
    connect(cutAction, &QAction::triggered, this, &SceneContextMenu::onCut);

    pasteAction = new QAction("Paste", this);
    pasteAction->setShortcut(QKeySequence::Paste);
    ui->AddAction("Edit", pasteAction, 22);
    connect(pasteAction, &QAction::triggered, this, &SceneContextMenu::onPaste);

    deleteAction = new QAction("Delete", this);
    deleteAction->setShortcut(QKeySequence::Delete);
    deleteAction->setEnabled(false);
    connect(deleteAction, &QAction::triggered, this, &SceneContextMenu::onDelete);
    ui->AddAction("Edit", deleteAction, 23);

    auto* separator = new QAction(QString(), this);
    separator->setSeparator(true);
    ui->AddAction("Edit", separator, 23);

    visibleAction = new QAction("Visible", this);
    visibleAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(visibleAction, &QAction::triggered, this, &SceneContextMenu::onVisibleChanged);
    ui->AddAction("Edit", visibleAction, 30);

    popupMenu->addAction(cutAction);
    popupMenu->addAction(copyAction);
    popupMenu->addAction(pasteAction);
    popupMenu->addAction(deleteAction);

    toolsMenu = new QMenu("Tools");
    // Whether a tool can run is asked each time the submenu opens, not when its entry is made.
    connect(toolsMenu, &QMenu::aboutToShow, this, &SceneContextMenu::populateToolsMenu);
    popupMenu->addSeparator();
    popupMenu->addMenu(toolsMenu);

    if (IToolsRegistry* tools = ToolsRegistry()) {
        for (unsigned i = 0; i < tools->Count(); ++i) {
            ITool* tool = tools->Tool(i);
            auto* entry = new QAction(tool->GetName(), toolsMenu);
            entry->setShortcut(tool->GetShortcut());
            // The index is the entry's only link to its tool. toolAction and populateToolsMenu
            // look the tool up by it again, so the registry's order must stay as it was here.
            entry->setData(i);
            connect(entry, &QAction::triggered, this, &SceneContextMenu::toolAction);
            toolsMenu->addAction(entry);
        }
    }

    popupMenu->addSeparator();
    popupMenu->addAction(visibleAction);

    connect(QApplication::clipboard(), &QClipboard::changed, this, &SceneContextMenu::onClipboardChanged);
    connect(scene, &IScene::selectionChanged, this, &SceneContextMenu::onSelectionChanged);
    connect(scene, &IScene::nodeChanged, this, &SceneContextMenu::onNodeChanged);

    // The signals connected above report only later changes, so the starting state is set by hand.
    copyAction->setEnabled(scene->CanCopy());
    cutAction->setEnabled(scene->CanCopy());
    pasteAction->setEnabled(scene->CanPaste());
    deleteAction->setEnabled(!scene->GetSelection().empty());
    UpdateVisibleAction();
}

SceneContextMenu::~SceneContextMenu()
{
    // The submenu has no parent widget: it ends here, after the context menu that shows it.
    popupMenu.reset();
    delete toolsMenu;
}

void SceneContextMenu::ShowMenu(const QPoint& globalPos)
{
    popupMenu->exec(globalPos);
}

void SceneContextMenu::UpdateVisibleAction()
{
    const NodeList selection = document->Scene()->GetSelection();
    visibleAction->setEnabled(!selection.empty());
    // The text must follow the same test as onVisibleChanged. With one visible and two hidden
    // nodes it reads "Hide Selection", and triggering it asks for all three to be hidden. Once
    // none is visible it reads "Show Selection".
    visibleAction->setText(selection.empty() || AnyVisible(selection) ? "Hide Selection" : "Show Selection");
}

void SceneContextMenu::ShowError(const QString& text)
{
    if (IUserInterface* ui = document->UserInterface())
        ui->ShowMessage(text, nullptr);
}

void SceneContextMenu::onCut()
{
    // Qt does not support exceptions leaving a slot, so a failure is caught here and shown to the
    // user. onCopy and onPaste do the same.
    try {
        document->Scene()->Cut();
    } catch (const Exception& error) {
        ShowError(QString("Error cutting objects:\n%1").arg(error.GetMessage()));
    }
}

void SceneContextMenu::onCopy()
{
    try {
        document->Scene()->Copy();
    } catch (const Exception& error) {
        ShowError(QString("Error copying objects:\n%1").arg(error.GetMessage()));
    }
}

void SceneContextMenu::onPaste()
{
    try {
        document->Scene()->Paste();
    } catch (const Exception& error) {
        ShowError(QString("Error pasting objects:\n%1").arg(error.GetMessage()));
    }
}

void SceneContextMenu::onDelete()
{
    IScene* scene = document->Scene();
    scene->Delete(scene->GetSelection());
}

void SceneContextMenu::onClipboardChanged()
{
    pasteAction->setEnabled(document->Scene()->CanPaste());
}

void SceneContextMenu::onVisibleChanged()
{
    IScene* scene = document->Scene();
    const NodeList nodes = scene->GetSelection();
    // The whole selection gets one state: a mixed one is hidden, and only a fully hidden one is
    // shown.
    scene->SetVisibility(nodes, !AnyVisible(nodes));
}

void SceneContextMenu::onSelectionChanged()
{
    IScene* scene = document->Scene();
    // Paste is left out because its state follows the clipboard, through onClipboardChanged.
    deleteAction->setEnabled(!scene->GetSelection().empty());
    copyAction->setEnabled(scene->CanCopy());
    cutAction->setEnabled(scene->CanCopy());
    UpdateVisibleAction();
}

void SceneContextMenu::toolAction()
{
    // The sender is known only while the slot answers a signal. A direct call gets null here and
    // does nothing.
    auto* entry = qobject_cast<QAction*>(sender());
    IToolsRegistry* tools = ToolsRegistry();
    if (!entry || !tools)
        return;
    const unsigned index = entry->data().toUInt();
    // The index dates from the building of the menu, so it is checked against the registry's
    // present size.
    if (index < tools->Count())
        tools->Tool(index)->Execute(document);
}

void SceneContextMenu::populateToolsMenu()
{
    IToolsRegistry* tools = ToolsRegistry();
    for (QAction* entry : toolsMenu->actions()) {
        const unsigned index = entry->data().toUInt();
        // The tests run from left to right, so the tool is not looked up without a registry or
        // with an index past its end; the entry is then disabled.
        entry->setEnabled(tools && index < tools->Count() && tools->Tool(index)->IsEnabled(document));
    }
}

void SceneContextMenu::onNodeChanged(const INode*, eNodeChangedFlags)
{
    // Node and flags are not looked at: the text depends on the whole selection, and hiding one of
    // its nodes need not change the selection itself.
    UpdateVisibleAction();
}
