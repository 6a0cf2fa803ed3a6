// The host's registries: ordered lists of what the plug-ins offer, with creation by id.
#pragma once

#include <vorta/Display.h>
#include <vorta/Generators.h>
#include <vorta/Render.h>
#include <vorta/Serialization.h>
#include <vorta/Tools.h>
#include <vorta/Upload.h>
#include <vorta/UserInterface.h>

#include <QList>
#include <QPixmap>
#include <QStringList>

// Keeps what plug-ins register in lists and answers queries by id, index, MIME type or file
// suffix. Most registries store descriptions such as ids, titles and icons, and those for
// renderers, serializers and uploaders also create an object on request. ToolsRegistry differs in
// that it holds pointers to finished tools. An entry has to be registered before a query can find
// it.
class IApplicationContext;

class GeneratorsRegistry : public IGeneratorsRegistry
{
public:
    void RegisterGenerator(const QString& id, const QString& displayName, const QPixmap& icon) override;
    QList<GeneratorInfo> Generators() const override;

private:
    QList<GeneratorInfo> rows_;
};

// Each entry carries an order number for sorting. Drivers A, B and C registered with orders 10, 5
// and 10 come back as B, A, C.
class DisplayDriversRegistry : public IDisplayDriversRegistry
{
public:
    void RegisterDisplayDriver(const QString& id, const QString& title, int order) override;
    // (id, title) sorted by order; equal orders keep registration order.
    QList<QPair<QString, QString>> Drivers() const override;

private:
    // Private because the order serves only the sorting; Drivers hands out just the id and title.
    struct Entry
    {
        QString id;
        QString title;
        int order;
    };
    QList<Entry> entries_;
};

class PropertiesPagesRegistry : public IPropertiesPagesRegistry
{
public:
    void RegisterPage(const QString& typeId) override;
    QStringList Pages() const override;

private:
    QStringList pages_;
};

class RenderersRegistry : public IRenderersRegistry
{
public:
    // logger is what renderers get when CreateRendering is given none.
    RenderersRegistry(IApplicationContext* context, ILogger* defaultLogger);

    void RegisterRenderer(const QString& id, const QString& title, int kind) override;
    QStringList RendererIds() const override;
    QStringList RendererTitles() const override;
    IRender* CreateRendering(const QString& id, IScene* scene, ILogger* logger,
                             const QVariantMap& params) override;

    // The kind given at registration, or -1 for an unknown id.
    int RendererKind(const QString& id) const;

private:
    int IndexOf(const QString& id) const;

    struct Entry
    {
        QString id;
        QString title;
        int kind;
    };
    // Both pointers are borrowed, as the class declares no destructor to free them, so they must
    // outlive the renderings created here.
    IApplicationContext* context_;
    ILogger* defaultLogger_;
    QList<Entry> entries_;
};

// Savers, exporters and loaders live in three separate lists, so a format registered for one role
// is not offered for another. The static helpers take the list to search as an argument, which
// lets the roles share one lookup.
class SerializersRegistry : public ISerializersRegistry
{
public:
    struct Entry
    {
        QString typeId;
        SerializerFormat format;
    };

    void RegisterSaver(const QString& typeId, const SerializerFormat& format) override;
    void RegisterLoader(const QString& typeId, const SerializerFormat& format) override;
    void RegisterExporter(const QString& typeId, const SerializerFormat& format) override;
    QList<SerializerFormat> GetSaverFormats() const override;
    QList<SerializerFormat> GetExporterFormats() const override;
    QList<SerializerFormat> GetLoaderFormats() const override;
    QObject* CreateSaver(const QString& mime) override;
    QObject* CreateExporter(const QString& mime) override;
    QObject* CreateLoader(const QString& mime) override;

    // The first loader or saver whose extension equals suffix (any case), or null.
    const Entry* FindLoaderBySuffix(const QString& suffix) const;
    // The result points into the registry's own list; use it before the next registration, which
    // may move the entries.
    const Entry* FindSaverBySuffix(const QString& suffix) const;
    const Entry* FindSaverByMime(const QString& mime) const;

private:
    static const Entry* FindByMime(const QList<Entry>& entries, const QString& mime);
    static const Entry* FindBySuffix(const QList<Entry>& entries, const QString& suffix);
    static QList<SerializerFormat> Formats(const QList<Entry>& entries);

    QList<Entry> savers_;
    QList<Entry> exporters_;
    QList<Entry> loaders_;
};

// Uploaders are addressed by position, from 0 to Count() - 1, rather than by id. The class offers
// no removal, so an index stays valid once it is given out.
class UploadersRegistry : public IUploadersRegistry
{
public:
    void RegisterUploader(const QString& typeId, const QString& title, const QPixmap& icon) override;
    int Count() const override;
    QString Name(int index) const override;
    QPixmap Icon(int index) const override;
    IUploader* CreateUploader(int index) override;

    QString TypeId(int index) const;

private:
    struct Entry
    {
        QString typeId;
        QString title;
        QPixmap icon;
    };
    QList<Entry> entries_;
};

class ToolsRegistry : public IToolsRegistry
{
public:
    void AddTool(ITool* tool) override;
    unsigned Count() const override;
    ITool* Tool(unsigned index) const override;

private:
    // The tools are not deleted here, as the class declares no destructor; whoever adds one keeps
    // it alive.
    QList<ITool*> tools_;
};
