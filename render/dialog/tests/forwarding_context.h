// An application context that answers like the stand-in host except for the image manager,
// for tests of what happens when the host has no image savers, or savers that fail.
#pragma once

#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>

#include <QList>

class ForwardingContext : public IApplicationContext
{
public:
    ForwardingContext(IApplicationContext* host, IImageManager* images) : host_(host), images_(images) {}

    ISettings* Settings() override { return host_->Settings(); }
    ILogger* Logger() override { return host_->Logger(); }
    IGeneratorsRegistry* Generators() override { return host_->Generators(); }
    IDisplayDriversRegistry* DisplayDrivers() override { return host_->DisplayDrivers(); }
    IPropertiesPagesRegistry* PropertiesPages() override { return host_->PropertiesPages(); }
    IRenderersRegistry* Renderers() override { return host_->Renderers(); }
    ISerializersRegistry* Serializers() override { return host_->Serializers(); }
    IImageManager* ImageManager() override { return images_; }
    ModelNodeFactory* ModelNodes() override { return host_->ModelNodes(); }
    IUploadersRegistry* Uploaders() override { return host_->Uploaders(); }
    IToolsRegistry* Tools() override { return host_->Tools(); }
    IDocumentsManager* Documents() override { return host_->Documents(); }
    IJobManager* JobManager() override { return host_->JobManager(); }
    void SetJobManagerType(const QString& typeId) override { host_->SetJobManagerType(typeId); }
    void SetScriptRunnerType(const QString& typeId) override { host_->SetScriptRunnerType(typeId); }
    IDocumentContext* LoadDocument(const QString& path) override { return host_->LoadDocument(path); }

private:
    IApplicationContext* host_;
    IImageManager* images_;
};

// Savers that give nothing back, as a saver does when it cannot encode.
class EmptySaver : public IImageSaver
{
public:
    QByteArray Save(IImage*) override { return QByteArray(); }
};

// Lists the formats it is given; CreateSaver answers the MIME types of `working` with the host's
// saver, those of `empty` with a saver that gives no bytes, and others with null.
class ScriptedImageManager : public IImageManager
{
public:
    explicit ScriptedImageManager(IImageManager* host) : host_(host) {}

    IImage* CreateImage(const QSize& size, const uchar* pixels, int format, double dpiX, double dpiY) override
    {
        return host_->CreateImage(size, pixels, format, dpiX, dpiY);
    }
    QList<ImageSavingFormat> GetSavingFormats() const override { return formats; }
    IImageSaver* CreateSaver(const QString& mime) override
    {
        created << mime;
        if (working.contains(mime))
            return host_->CreateSaver(mime);
        if (empty.contains(mime))
            return new EmptySaver;
        return nullptr;
    }
    using IImageManager::CreateSaver;
    IImage* LoadImage(const QString& path) override { return host_->LoadImage(path); }

    QList<ImageSavingFormat> formats;
    QStringList working;
    QStringList empty;
    QStringList created;

private:
    IImageManager* host_;
};
