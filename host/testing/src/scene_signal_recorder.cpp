/*
 * Turns the signals of a scene into a list of events in the order they arrive. The constructor
 * connects one handler per signal, each appending an event under a short name, and the queries
 * then filter or format that list.
 */
#include <vortatest/scene_signal_recorder.h>

#include <QStringList>

SceneSignalRecorder::SceneSignalRecorder(IScene* scene)
{
    // Passing this as the context ends the connection when the recorder is destroyed. The node is
    // kept as a pointer, not a copy.
    connect(scene, &IScene::nodeChanged, this, [this](const INode* node, eNodeChangedFlags flags) {
        Event e;
        e.signal = QStringLiteral("node");
        e.node = node;
        e.flags = flags;
        events.push_back(e);
    });
    connect(scene, &IScene::selectionChanged, this, [this]() {
        Event e;
        e.signal = QStringLiteral("selection");
        events.push_back(e);
    });
    connect(scene, &IScene::sceneChanged, this, [this](eSceneChangedFlags flags) {
        Event e;
        e.signal = QStringLiteral("scene");
        e.flags = flags;
        events.push_back(e);
    });
    // Shared by the before and after signals, which carry the same data. The handlers below
    // capture it by value, since this local is gone once the constructor returns.
    auto update = [this](const char* name, const sSceneModifications& change) {
        Event e;
        e.signal = QString::fromLatin1(name);
        e.node = change.node;
        e.kind = change.kind;
        e.parent = change.parent;
        e.position = change.position;
        events.push_back(e);
    };
    connect(scene, &IScene::beforeSceneUpdate, this,
            [update](const sSceneModifications& change) { update("before", change); });
    connect(scene, &IScene::afterSceneUpdate, this,
            [update](const sSceneModifications& change) { update("after", change); });
}

std::vector<SceneSignalRecorder::Event> SceneSignalRecorder::Of(const QString& signal) const
{
    std::vector<Event> result;
    for (const Event& e : events) {
        if (e.signal == signal)
            result.push_back(e);
    }
    return result;
}

// Lists finished updates only, so each change appears once. A node named "box" at position 2 gives
// a line ending in ":box@2", and a null node gives an empty name. Names are read now, so the nodes
// must still exist.
QStringList SceneSignalRecorder::Updates() const
{
    QStringList result;
    for (const Event& e : Of(QStringLiteral("after")))
        result << QStringLiteral("%1:%2@%3")
                      .arg(e.kind)
                      .arg(e.node ? e.node->GetName() : QString())
                      .arg(e.position);
    return result;
}
