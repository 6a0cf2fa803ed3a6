// Saved camera views of a scene, with thumbnails.
#pragma once

#include <vorta/Images.h>
#include <vorta/Scene.h>
#include <vorta/Serialization.h>

#include <QImage>
#include <QVariantMap>

// Stores named camera states with thumbnails in an ordered list and plays them back onto a camera,
// at once or interpolated. User actions become undo commands sent through Push, and those commands
// call the Direct methods, which alter the list itself. Both classes are serialisable, so the
// views can be stored with their scene.
class HostScene;
class QUndoCommand;

class Snapshot : public QObject, public ISnapshot, public ISerializable
{
    Q_OBJECT
    Q_INTERFACES(ISerializable)
public:
    static const char* staticClassName() { return "snapshot"; }

    // Creates an empty snapshot without arguments, for Load to fill.
    Q_INVOKABLE Snapshot();
    Snapshot(const QString& name, const QVariantMap& cameraState, const QImage& thumbnail);

    QString GetName() const override { return name_; }
    QPixmap GetThumbnail() const override;

    QVariantMap CameraState() const { return state_; }
    QImage ThumbnailImage() const { return thumbnail_; }
    // Sets the name without an undo step; a rename by the user goes through
    // SnapshotManager::Rename.
    void SetNameDirect(const QString& name) { name_ = name; }

    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

private:
    QString name_;
    QVariantMap state_;
    // Kept as a QImage, which unlike a QPixmap can be used outside the GUI thread; GetThumbnail
    // supplies the pixmap.
    QImage thumbnail_;
};

class SnapshotManager : public ISnapshotManager, public ISerializable
{
    Q_OBJECT
    Q_INTERFACES(ISerializable)
public:
    static const char* staticClassName() { return "snapshot.manager"; }

    Q_INVOKABLE SnapshotManager();
    ~SnapshotManager() override;

    QList<ISnapshot*> GetSnapshots() const override;
    ISnapshot* Take(IImage* thumbnail, IFreeCamera* camera, const QString& name) override;
    void Rename(ISnapshot* snapshot, const QString& name) override;
    void Remove(ISnapshot* snapshot) override;
    void Activate(ISnapshot* snapshot, IFreeCamera* camera, bool animate) override;
    void Interpolate(const ISnapshot* from, const ISnapshot* to, IFreeCamera* target, float t,
                     float startCurve, float endCurve) override;

    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    // Where its undo commands go; without a scene they are applied at once.
    void SetScene(HostScene* scene) { scene_ = scene; }

    // The easing of Interpolate: B(t) with start and end curve factors.
    static float Ease(float t, float startCurve, float endCurve);

    // Used by the undo commands.
    void InsertDirect(int index, Snapshot* snapshot);
    // Returns the snapshot so that a command can keep it and pass it to InsertDirect when the
    // change is reversed.
    Snapshot* TakeDirect(int index);
    void RenameDirect(Snapshot* snapshot, const QString& name);
    int IndexOf(const ISnapshot* snapshot) const;

private:
    void Push(QUndoCommand* command);

    HostScene* scene_ = nullptr;
    // Holds the concrete type, so GetSnapshots has to build a new list of interface pointers.
    QList<Snapshot*> snapshots_;
};
