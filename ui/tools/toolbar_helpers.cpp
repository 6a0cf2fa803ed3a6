/*
 * Puts a button for each of two tools on the tool bar of a document's window. Each constructor has
 * AddButton create the action, then connects it to a slot that executes the stored tool on the
 * stored document.
 */
#include "toolbar_helpers.h"

#include <vorta/Tools.h>
#include <vorta/UserInterface.h>

#include <QAction>

namespace stagehand {

namespace {

QAction* AddButton(QObject* helper, ITool* tool, IDocumentContext* document, const char* buttonId, int order)
{
    IUserInterface* window = document->UserInterface();
    // Qt deletes children with their parent, so the helper goes when the window object does. Its
    // tool and document must stay valid as long as the button can be clicked.
    helper->setParent(window);
    QAction* action = new QAction(tool->GetName(), window);
    action->setProperty("buttonId", QString::fromLatin1(buttonId));
    window->AddToolbarButton(action, order);
    return action;
}

} // namespace

EasyLightToolbarHelper::EasyLightToolbarHelper(ITool* tool, IDocumentContext* document)
    : document_(document), tool_(tool)
{
    QAction* action = AddButton(this, tool, document, "EasyLighting", 100);
    connect(action, &QAction::triggered, this, &EasyLightToolbarHelper::onEasyLighting);
}

void EasyLightToolbarHelper::onEasyLighting()
{
    tool_->Execute(document_);
}

FitToViewToolbarHelper::FitToViewToolbarHelper(ITool* tool, IDocumentContext* document)
    : document_(document), tool_(tool)
{
    QAction* action = AddButton(this, tool, document, "FitToView", 110);
    connect(action, &QAction::triggered, this, &FitToViewToolbarHelper::onFitToView);
}

void FitToViewToolbarHelper::onFitToView()
{
    tool_->Execute(document_);
}

} // namespace stagehand
