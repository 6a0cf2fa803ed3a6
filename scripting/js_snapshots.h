// The scene's snapshot list as scripts see it: names, taking a snapshot of the current camera,
// and renaming, deleting or activating one by its position.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>
#include <QString>

class IScene;
class ISnapshot;
class ISnapshotManager;

class JSSnapshots : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue all READ all WRITE setAll)

public:
    // Neither is owned.
    explicit JSSnapshots(IScene* scene);

    QScriptValue all() const;
    void setAll(const QScriptValue& value);

public slots:
    // Without a user-interface object (or with a value holding none) the thumbnail is one black
    // pixel, as for windowless documents.
    void take(const QString& name);
    void take(const QString& name, const QScriptValue& ui);
    void rename(const QScriptValue& vPos, const QString& name);
    void del(const QScriptValue& vPos);
    void activate(const QScriptValue& vPos);
    QString toString() const { return QStringLiteral("Snapshots"); }

private:
    // The snapshot at the position, or null after raising the function's error.
    ISnapshot* At(const QScriptValue& vPos, const char* function);

    IScene* scene;
    ISnapshotManager* manager;
};
