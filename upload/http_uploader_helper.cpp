/*
 * Puts an Augment command into a document window's menu and opens the publish dialog when it is
 * triggered. The constructor wires the action to activate, which asks hasVisibleShape before a
 * dialog is made. Without a document or a user interface the menu stays untouched and activate
 * returns silently.
 */
#include "http_uploader_helper.h"

#include "augment_publish_dlg.h"
#include "upload_context.h"

#include <vorta/Functions.h>
#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

#include <QAction>

HttpUploaderHelper::HttpUploaderHelper(IDocumentContext* document, QObject* parent)
    : QObject(parent), document_(document), publish_(new QAction("Publish", this)),
      augment_(new QAction("Augment...", this))
{
    connect(augment_, &QAction::triggered, this, &HttpUploaderHelper::activate);
    if (IUserInterface* ui = document_ ? document_->UserInterface() : nullptr) {
        // publish_ goes in first: its text makes the path /File/Publish, under which augment_ is
        // then placed.
        ui->AddAction("/File", publish_, 200);
        ui->AddAction("/File/" + publish_->text(), augment_, 0);
    }
}

bool HttpUploaderHelper::hasVisibleShape() const
{
    IScene* scene = document_ ? document_->Scene() : nullptr;
    INode* root = scene ? scene->GetRoot() : nullptr;
    if (!root)
        return false;
    for (INode* node : CollectAllChildren(MakeListOfNodes(root)))
        if (node && node->IsVisible() && node->GetType() == NODE_TYPE_MESH)
            return true;
    return false;
}

void HttpUploaderHelper::activate()
{
    IUserInterface* ui = document_ ? document_->UserInterface() : nullptr;
    if (!ui)
        return;
    if (!hasVisibleShape()) {
        ui->ShowMessage("The scene needs at least one visible shape to be published to Augment", nullptr);
        return;
    }
    ui->ExecDialog(new AugmentPublishDlg(document_, UploadContext()));
}
