/*
 * Keeps an ordered list of camera snapshots, each a name, a camera state map and a thumbnail, and
 * changes it through undo commands. Take, Rename and Remove build a command and hand it to Push,
 * which passes it to the scene or, without one, runs it at once. The commands come back through
 * InsertDirect, TakeDirect and RenameDirect, which change the list and emit the signals. Ownership
 * follows the list: a listed snapshot is a child of the manager, a removed one belongs to the
 * command that can bring it back. Activate and Interpolate only read stored states and write to
 * the camera they are given.
 */
#include <hostcore/snapshot_manager.h>

#include "scene_commands.h"

#include <hostcore/host_scene.h>

#include <QBuffer>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace {

// The pixels of an image as a QImage (B, G, R, A bytes are ARGB32 words here).
QImage ToQImage(IImage* image)
{
    // A missing or empty picture gives a null QImage, which Snapshot::Save recognises and leaves
    // out of the file.
    if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return QImage();
    // A float image has to be converted first, because the code below reads four bytes per pixel.
    // The result is then a second object that this function must release.
    IImage* bytes = image->IsFloat() ? image->Convert(0) : image;
    QImage result;
    // QImage only wraps the buffer it is given, so the deep copy is what keeps the pixels valid
    // after the source image is released.
    if (bytes && bytes->GetBytes())
        result = QImage(bytes->GetBytes(), bytes->GetWidth(), bytes->GetHeight(), bytes->GetWidth() * 4,
                        QImage::Format_ARGB32)
                     .copy();
    // Only the converted image is released here; the caller's own image keeps its reference.
    if (bytes && bytes != image)
        bytes->Release();
    return result;
}

// Save and Load both walk this list, so a key added to the camera state reaches the file only if
// it is named here too.
const char* const kStateKeys[] = {"center-x", "center-y", "center-z", "distance", "h-angle", "v-angle",
                                  "fov",      "aspect",   "dof",      "aperture", "focal"};

// Owns its snapshot while the insertion is undone or not yet done. Between redo and undo the
// manager is the parent, and deleting the command must then leave the snapshot alone.
class InsertSnapshotCommand : public QUndoCommand
{
public:
    InsertSnapshotCommand(SnapshotManager* manager, Snapshot* snapshot, int index)
        : manager_(manager), snapshot_(snapshot), index_(index)
    {
    }
    ~InsertSnapshotCommand() override
    {
        if (!inManager_)
            delete snapshot_;
    }
    void redo() override
    {
        manager_->InsertDirect(index_, snapshot_);
        inManager_ = true;
    }
    void undo() override
    {
        manager_->TakeDirect(index_);
        inManager_ = false;
    }

private:
    SnapshotManager* manager_;
    Snapshot* snapshot_;
    int index_;
    bool inManager_ = false;
};

// The mirror of InsertSnapshotCommand: it owns the snapshot after redo, and gives it back at the
// old index on undo.
class RemoveSnapshotCommand : public QUndoCommand
{
public:
    RemoveSnapshotCommand(SnapshotManager* manager, Snapshot* snapshot, int index)
        : manager_(manager), snapshot_(snapshot), index_(index)
    {
    }
    ~RemoveSnapshotCommand() override
    {
        if (removed_)
            delete snapshot_;
    }
    void redo() override
    {
        manager_->TakeDirect(index_);
        removed_ = true;
    }
    void undo() override
    {
        manager_->InsertDirect(index_, snapshot_);
        removed_ = false;
    }

private:
    SnapshotManager* manager_;
    Snapshot* snapshot_;
    int index_;
    bool removed_ = false;
};

// A key missing from the state reads as 0, since an invalid QVariant converts to 0.
float StateValue(const QVariantMap& state, const char* key)
{
    return state.value(QString::fromLatin1(key)).toFloat();
}

} // namespace

// ---- snapshot

Snapshot::Snapshot() = default;

Snapshot::Snapshot(const QString& name, const QVariantMap& cameraState, const QImage& thumbnail)
    : name_(name), state_(cameraState), thumbnail_(thumbnail)
{
}

QPixmap Snapshot::GetThumbnail() const
{
    return QPixmap::fromImage(thumbnail_);
}

void Snapshot::Save(ISaver* saver)
{
    saver->SaveValue(QStringLiteral("name"), name_);
    for (const char* key : kStateKeys)
        saver->SaveValue(QString::fromLatin1(key), state_.value(QString::fromLatin1(key)));
    // PNG bytes go into the text value as base64, and Load reverses the two steps in the opposite
    // order.
    if (!thumbnail_.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        thumbnail_.save(&buffer, "PNG");
        saver->SaveValue(QStringLiteral("thumbnail"), QString::fromLatin1(png.toBase64()));
    }
}

void Snapshot::Load(ILoader* loader)
{
    name_ = loader->Value(QStringLiteral("name"), name_).toString();
    for (const char* key : kStateKeys) {
        const QVariant value = loader->Value(QString::fromLatin1(key), QVariant());
        // Keys absent from the file leave the state untouched instead of storing an invalid value.
        if (value.isValid())
            state_.insert(QString::fromLatin1(key), value);
    }
    const QByteArray png =
        QByteArray::fromBase64(loader->Value(QStringLiteral("thumbnail"), QString()).toString().toLatin1());
    if (!png.isEmpty())
        thumbnail_.loadFromData(png, "PNG");
}

// ---- manager

SnapshotManager::SnapshotManager() = default;

// The listed snapshots are children and go with the manager. A snapshot deleted earlier (by
// the records of a project that failed to load) has already left the children.
SnapshotManager::~SnapshotManager() = default;

QList<ISnapshot*> SnapshotManager::GetSnapshots() const
{
    QList<ISnapshot*> result;
    for (Snapshot* s : snapshots_)
        result.append(s);
    return result;
}

void SnapshotManager::Push(QUndoCommand* command)
{
    // Without a scene there is no undo, so the command is run and deleted. An inserted snapshot
    // stays with the manager, while a removed one is destroyed together with its command, and
    // pointers to it end there.
    if (scene_) {
        scene_->Push(command);
        return;
    }
    command->redo();
    delete command;
}

int SnapshotManager::IndexOf(const ISnapshot* snapshot) const
{
    // Compares addresses and never reads through the argument, so null or a pointer that is not
    // listed simply gives -1.
    for (int i = 0; i < snapshots_.size(); ++i) {
        if (static_cast<const ISnapshot*>(snapshots_[i]) == snapshot)
            return i;
    }
    return -1;
}

ISnapshot* SnapshotManager::Take(IImage* thumbnail, IFreeCamera* camera, const QString& name)
{
    if (!camera)
        return nullptr;
    Snapshot* snapshot = new Snapshot(name, camera->SaveState(), ToQImage(thumbnail));
    // The current size as index means append. The returned pointer stays listed until the step is
    // undone or the snapshot is removed.
    Push(new InsertSnapshotCommand(this, snapshot, snapshots_.size()));
    return snapshot;
}

void SnapshotManager::Rename(ISnapshot* snapshot, const QString& name)
{
    const int index = IndexOf(snapshot);
    // An unknown snapshot or an unchanged name returns before Push, so no empty undo step appears.
    if (index < 0 || snapshots_[index]->GetName() == name)
        return;
    // The lambda holds the snapshot itself, not its index, because the index may differ by the
    // time the step is undone or redone.
    Snapshot* target = snapshots_[index];
    SnapshotManager* manager = this;
    Push(new SetValueCommand<QString>(
        [manager, target](const QString& v) { manager->RenameDirect(target, v); }, target->GetName(), name));
}

void SnapshotManager::Remove(ISnapshot* snapshot)
{
    const int index = IndexOf(snapshot);
    if (index < 0)
        return;
    Push(new RemoveSnapshotCommand(this, snapshots_[index], index));
}

void SnapshotManager::Activate(ISnapshot* snapshot, IFreeCamera* camera, bool animate)
{
    const int index = IndexOf(snapshot);
    if (index < 0 || !camera)
        return;
    const QVariantMap s = snapshots_[index]->CameraState();
    const TVec3<float> center{StateValue(s, "center-x"), StateValue(s, "center-y"),
                              StateValue(s, "center-z")};
    const bool dof = s.value(QStringLiteral("dof")).toBool();
    // Both branches pass the same nine values; only the camera call differs, MoveTo for an
    // animated change and SetAll for an immediate one.
    if (animate)
        camera->MoveTo(center, dof, StateValue(s, "distance"), StateValue(s, "h-angle"),
                       StateValue(s, "v-angle"), StateValue(s, "fov"), StateValue(s, "aspect"),
                       StateValue(s, "aperture"), StateValue(s, "focal"));
    else
        camera->SetAll(center, dof, StateValue(s, "distance"), StateValue(s, "h-angle"),
                       StateValue(s, "v-angle"), StateValue(s, "fov"), StateValue(s, "aspect"),
                       StateValue(s, "aperture"), StateValue(s, "focal"));
}

// A cubic Bezier from 0 to 1 with inner control values startCurve and 1 - endCurve. With both
// curves 0, t = 0.25 gives 3 * 0.75 * 0.0625 + 0.015625 = 0.15625, a slow start; with both at 1/3
// the result equals t.
float SnapshotManager::Ease(float t, float startCurve, float endCurve)
{
    const float u = std::min(1.0f, std::max(0.0f, t));
    const float v = 1.0f - u;
    return 3.0f * v * v * u * startCurve + 3.0f * v * u * u * (1.0f - endCurve) + u * u * u;
}

void SnapshotManager::Interpolate(const ISnapshot* from, const ISnapshot* to, IFreeCamera* target, float t,
                                  float startCurve, float endCurve)
{
    const int a = IndexOf(from);
    const int b = IndexOf(to);
    if (a < 0 || b < 0 || !target)
        return;
    const QVariantMap s0 = snapshots_[a]->CameraState();
    const QVariantMap s1 = snapshots_[b]->CameraState();
    const float u = Ease(t, startCurve, endCurve);
    auto mix = [&](const char* key) {
        const float x = StateValue(s0, key);
        return x + (StateValue(s1, key) - x) * u;
    };
    // The horizontal angle goes the shorter way round.
    const float h0 = StateValue(s0, "h-angle");
    // From 170 to -170 the difference is -340, which becomes +20, so the camera turns through 180
    // instead of going back through 0. At u = 1 the angle is 190, the same direction as -170.
    float dh = std::fmod(StateValue(s1, "h-angle") - h0, 360.0f);
    if (dh > 180.0f)
        dh -= 360.0f;
    else if (dh < -180.0f)
        dh += 360.0f;
    // A switch cannot be blended, so depth of field changes over when the eased value, not t,
    // reaches one half.
    const bool dof = (u < 0.5f ? s0 : s1).value(QStringLiteral("dof")).toBool();
    target->SetAll(TVec3<float>{mix("center-x"), mix("center-y"), mix("center-z")}, dof, mix("distance"),
                   h0 + dh * u, mix("v-angle"), mix("fov"), mix("aspect"), mix("aperture"), mix("focal"));
}

void SnapshotManager::InsertDirect(int index, Snapshot* snapshot)
{
    // An index beyond either end is moved to that end, so the insertion always takes place.
    index = std::max(0, std::min(index, snapshots_.size()));
    // Listed snapshots are children of their manager; removed ones belong to the undo command.
    snapshot->setParent(this);
    snapshots_.insert(index, snapshot);
    // Emitted after the list is updated, so a listener already finds the snapshot at the given
    // index.
    emit insertSnapshot(snapshot, index);
}

Snapshot* SnapshotManager::TakeDirect(int index)
{
    if (index < 0 || index >= snapshots_.size())
        return nullptr;
    Snapshot* snapshot = snapshots_.takeAt(index);
    // The parent is cleared so that the manager's destructor does not delete a snapshot that the
    // command now owns.
    snapshot->setParent(nullptr);
    emit removeSnapshot(snapshot);
    return snapshot;
}

void SnapshotManager::RenameDirect(Snapshot* snapshot, const QString& name)
{
    snapshot->SetNameDirect(name);
    emit renameSnapshot(snapshot, name);
}

void SnapshotManager::Save(ISaver* saver)
{
    // The list order is written as it stands, and Load appends in file order, so the sequence is
    // kept.
    QObjectList list;
    for (Snapshot* s : snapshots_)
        list.append(s);
    saver->SaveObjectList(QStringLiteral("snapshots"), list);
}

void SnapshotManager::Load(ILoader* loader)
{
    for (QObject* object : loader->ObjectList(QStringLiteral("snapshots"))) {
        // A damaged file may list one snapshot in two managers; the first keeps it.
        Snapshot* snapshot = qobject_cast<Snapshot*>(object);
        // The parent check also drops a second mention of a snapshot within this same list.
        // Loading goes straight to the list, with no undo step and no signal.
        if (snapshot && !snapshot->parent()) {
            snapshot->setParent(this);
            snapshots_.append(snapshot);
        }
    }
}
