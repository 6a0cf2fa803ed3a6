// The document's scene as scripts see it (the global scene, and the scene of every node): the
// scene-wide settings, the node tree, camera, selection, snapshots and metadata, checked
// structural edits, rendering and saving. Every refused argument raises a script error and
// leaves the scene unchanged.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>
#include <QString>
#include <QVariant>

class INode;
class IScene;

// Settings are passed as QScriptValue and not as bool or float, so that the setters see what the
// script really wrote before Qt converts it. Properties without a real setter still declare WRITE,
// which turns an assignment into an error. The object holds no state beyond the scene pointer, so
// several wrappers over one scene show the same values.
class JSScene : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue root READ root WRITE setRoot)
    Q_PROPERTY(QScriptValue camera READ camera WRITE setCamera)
    Q_PROPERTY(QScriptValue selection READ selection WRITE setSelection)
    Q_PROPERTY(QScriptValue snapshots READ snapshots WRITE setSnapshots)
    Q_PROPERTY(QScriptValue ambientLevel READ ambientLevel WRITE setAmbientLevel)
    Q_PROPERTY(QScriptValue showFloor READ showFloor WRITE setShowFloor)
    Q_PROPERTY(QScriptValue diffuseFloorLighting READ diffuseFloorLighting WRITE setDiffuseFloorLighting)
    Q_PROPERTY(QScriptValue transparentBackground READ transparentBackground WRITE setTransparentBackground)
    Q_PROPERTY(QScriptValue backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QScriptValue backgroundImage READ backgroundImage WRITE setBackgroundImage)
    Q_PROPERTY(QScriptValue showSkylight READ showSkylight WRITE setShowSkylight)
    Q_PROPERTY(QScriptValue skylightLevel READ skylightLevel WRITE setSkylightLevel)
    Q_PROPERTY(QScriptValue environmentImage READ environmentImage WRITE setEnvironmentImage)
    Q_PROPERTY(QScriptValue environmentIntensity READ environmentIntensity WRITE setEnvironmentIntensity)
    Q_PROPERTY(QScriptValue environmentOffsetH READ environmentOffsetH WRITE setEnvironmentOffsetH)
    Q_PROPERTY(QScriptValue environmentOffsetV READ environmentOffsetV WRITE setEnvironmentOffsetV)
    Q_PROPERTY(
        QScriptValue floorReflectionEnabled READ floorReflectionEnabled WRITE setFloorReflectionEnabled)
    Q_PROPERTY(QScriptValue floorReflectionLevel READ floorReflectionLevel WRITE setFloorReflectionLevel)
    Q_PROPERTY(QScriptValue floorReflectionDecay READ floorReflectionDecay WRITE setFloorReflectionDecay)
    Q_PROPERTY(QScriptValue floorReflectionBlur READ floorReflectionBlur WRITE setFloorReflectionBlur)
    Q_PROPERTY(QScriptValue metadataList READ metadataList WRITE setMetadataList)

public:
    // Not owned; the document's scene outlives every script object.
    explicit JSScene(IScene* scene);

    // Borrowed pointer for C++ callers; they must not delete it.
    IScene* GetScene() const { return scene; }

    QScriptValue root() const;
    // Raises the read-only error; the tree is changed with drag(), del() and clone() instead.
    void setRoot(const QScriptValue& value);
    QScriptValue camera() const;
    void setCamera(const QScriptValue& value);
    QScriptValue selection() const;
    // Takes null to clear, or a value that can be parsed into nodes.
    void setSelection(const QScriptValue& value);
    QScriptValue snapshots() const;
    void setSnapshots(const QScriptValue& value);
    QScriptValue ambientLevel() const;
    // Bounds are 0 and 1, as for the skylight and floor reflection numbers.
    void setAmbientLevel(const QScriptValue& value);
    QScriptValue showFloor() const;
    void setShowFloor(const QScriptValue& value);
    QScriptValue diffuseFloorLighting() const;
    void setDiffuseFloorLighting(const QScriptValue& value);
    QScriptValue transparentBackground() const;
    void setTransparentBackground(const QScriptValue& value);
    QScriptValue backgroundColor() const;
    // Expects a script colour object, not a string or a number.
    void setBackgroundColor(const QScriptValue& value);
    QScriptValue backgroundImage() const;
    void setBackgroundImage(const QScriptValue& value);
    QScriptValue showSkylight() const;
    void setShowSkylight(const QScriptValue& value);
    QScriptValue skylightLevel() const;
    void setSkylightLevel(const QScriptValue& value);
    QScriptValue environmentImage() const;
    void setEnvironmentImage(const QScriptValue& value);
    QScriptValue environmentIntensity() const;
    // Bounds are 0 and 1000.
    void setEnvironmentIntensity(const QScriptValue& value);
    QScriptValue environmentOffsetH() const;
    // Bounds are -180 and 180.
    void setEnvironmentOffsetH(const QScriptValue& value);
    QScriptValue environmentOffsetV() const;
    // Bounds are -90 and 90.
    void setEnvironmentOffsetV(const QScriptValue& value);
    QScriptValue floorReflectionEnabled() const;
    void setFloorReflectionEnabled(const QScriptValue& value);
    QScriptValue floorReflectionLevel() const;
    void setFloorReflectionLevel(const QScriptValue& value);
    QScriptValue floorReflectionDecay() const;
    void setFloorReflectionDecay(const QScriptValue& value);
    QScriptValue floorReflectionBlur() const;
    void setFloorReflectionBlur(const QScriptValue& value);
    QScriptValue metadataList() const;
    // Raises the read-only error; entries are written one at a time with setMetadata().
    void setMetadataList(const QScriptValue& value);

public slots:
    // Returns an invalid QVariant if the host call fails, which is separate from getting the
    // default.
    QVariant getMetadata(const QString& key, const QScriptValue& defaultValue);
    void setMetadata(const QString& key, const QScriptValue& value);
    // True when both wrappers stand for the same host scene.
    QScriptValue equals(const QScriptValue& v);
    // The second argument must be a real boolean and the root is refused. Returns the wrapper of
    // the copy.
    QScriptValue clone(const QScriptValue& v, const QScriptValue& bChildren);
    // All or nothing on its checks: a root, an already deleted node or a repeated node refuses the
    // whole list.
    void del(const QScriptValue& v);
    // Target, position among its children, then the nodes to move. The position runs from 0 to the
    // current child count, both included.
    void drag(const QScriptValue& vTarget, const QScriptValue& vPos, const QScriptValue& vList);
    // The second argument must be a real boolean; a list that contains the root is refused as a
    // whole.
    void setVisibility(const QScriptValue& v, const QScriptValue& bVisible);
    // Same as the form below with an empty options map.
    void save(const QString& strFile);
    // The options must be a plain script object. Errors from the export come back as script errors
    // with the file name in them.
    void save(const QString& strFile, const QScriptValue& params);
    void render(const QString& strRender, const QString& strFile, const QScriptValue& options);
    QString toString() const { return QStringLiteral("Scene"); }

private:
    // Pointer comparison with the scene's current root; false for null.
    bool IsRoot(const INode* node) const;

    // Set once by the constructor and used without null tests throughout, so a wrapper must be
    // created over a real scene.
    IScene* scene;
};
