#include "http_uploader_plugin.h"

#include "imgur_uploader.h"
#include "upload_context.h"

#include <foundation/CreatableType.h>

#include <vorta/IApplicationContext.h>

#include <QPixmap>

HttpUploaderPlugin::HttpUploaderPlugin()
{
    RegisterCreatableType<ImgurUploader>();
}

void HttpUploaderPlugin::Initialize(IApplicationContext* context)
{
    SetUploadContext(context);
    if (IUploadersRegistry* uploaders = context ? context->Uploaders() : nullptr)
        uploaders->RegisterUploader(ImgurUploader::staticClassName(), "Imgur", QPixmap(":/upload-imgur.png"));
}

void HttpUploaderPlugin::InitializeDocument(IDocumentContext*) {}
