/*
 * Registers the picture uploader with the host and gives each document that has a user interface
 * its own command object.
 */
#include "http_uploader_plugin.h"

#include "http_uploader_helper.h"
#include "imgur_uploader.h"
#include "upload_context.h"

#include <foundation/CreatableType.h>

#include <vorta/IApplicationContext.h>
#include <vorta/UserInterface.h>

#include <QPixmap>

HttpUploaderPlugin::HttpUploaderPlugin()
{
    RegisterCreatableType<ImgurUploader>();
}

void HttpUploaderPlugin::Initialize(IApplicationContext* context)
{
    // Stored before the registry is looked up, so the context is kept even when there is no
    // registry.
    SetUploadContext(context);
    if (IUploadersRegistry* uploaders = context ? context->Uploaders() : nullptr)
        uploaders->RegisterUploader(ImgurUploader::staticClassName(), "Imgur", QPixmap(":/upload-imgur.png"));
}

void HttpUploaderPlugin::InitializeDocument(IDocumentContext* document)
{
    // Documents opened without a window get no command.
    IUserInterface* ui = document ? document->UserInterface() : nullptr;
    // ui, as the parent, deletes the helper.
    if (ui)
        new HttpUploaderHelper(document, ui);
}
