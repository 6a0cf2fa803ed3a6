// Parametric shapes behind mesh nodes, the host side given to them, and their registry.
#pragma once

#include <vorta/Export.h>

#include <QList>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QUndoCommand;
class IMeshNodeBuilder;
class IGeneratorHost;

class VORTA_EXPORT IGenerator : public QObject
{
    Q_OBJECT
public:
    explicit IGenerator(QObject* parent = nullptr) : QObject(parent) {}
    ~IGenerator() override = default;

    // The host's undo target, given before any setter.
    virtual void SetHost(IGeneratorHost* host) = 0;
    // Sizes the shape to its materials' pictures without undo and without changed().
    virtual bool FitToImages() = 0;
    virtual QStringList MaterialNames() const = 0;
    // The same names inner parts first, or empty.
    virtual QStringList MaterialOrder() const = 0;
    // Begin, one AddMesh per part, End.
    virtual void BuildMesh(IMeshNodeBuilder* builder) = 0;
    // Same class, parameters copied, default materials, no host.
    virtual IGenerator* Clone() const = 0;

signals:
    void changed();
};

class VORTA_EXPORT IGeneratorHost
{
public:
    virtual ~IGeneratorHost() = default;
    // Puts the command on the undo stack and runs its redo() before returning; the host owns it.
    virtual void Push(QUndoCommand* command) = 0;
    // Material name -> size of its diffuse picture in scene units; no entry without a picture.
    virtual QMap<QString, QSizeF> MaterialImageSizes() const = 0;
};

struct GeneratorInfo
{
    QString id;
    QString name;
    QPixmap icon;
};

class VORTA_EXPORT IGeneratorsRegistry
{
public:
    virtual ~IGeneratorsRegistry() = default;
    virtual void RegisterGenerator(const QString& id, const QString& displayName, const QPixmap& icon) = 0;
    // Registration order.
    virtual QList<GeneratorInfo> Generators() const = 0;
};
