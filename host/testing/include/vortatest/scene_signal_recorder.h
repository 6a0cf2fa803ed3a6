// Records every signal of a scene in order (direct connections), as plain records that tests
// compare with hand-written expectations.
#pragma once

#include <vorta/Scene.h>

#include <QObject>
#include <QString>
#include <vector>

class SceneSignalRecorder : public QObject
{
    Q_OBJECT
public:
    struct Event
    {
        // "node", "selection", "scene", "before", "after"
        QString signal;
        const INode* node = nullptr;
        quint32 flags = 0; // nodeChanged and sceneChanged
        int kind = -1;     // before/after: 0 insert, 1 remove, 2 move
        const INode* parent = nullptr;
        int position = -1;
    };

    explicit SceneSignalRecorder(IScene* scene);

    std::vector<Event> events;

    // The events of one signal, in order.
    std::vector<Event> Of(const QString& signal) const;
    int Count(const QString& signal) const { return static_cast<int>(Of(signal).size()); }
    // "after" events as "<kind>:<node name>@<position>", e.g. "0:Box@1".
    QStringList Updates() const;
    void Clear() { events.clear(); }
};
