// A node's translation, rotation and scale as nine float properties for a property list.
#pragma once

#include <vorta/Common.h>
#include <vorta/Scene.h>

#include <QObject>

// Each property pairs a reader that takes one component of a vector with a writer that replaces
// that component. GetProperties builds the same nine names at run time from a prefix and an axis
// letter, so the compiler does not notice a rename made in one place only. There are no NOTIFY
// signals: whoever shows the values has to learn of changes elsewhere, as the pane does from the
// scene.
class Transformation : public QObject, public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(IUserInterfaceProperties)
    Q_PROPERTY(float TranslationX READ TranslationX WRITE SetTranslationX)
    Q_PROPERTY(float TranslationY READ TranslationY WRITE SetTranslationY)
    Q_PROPERTY(float TranslationZ READ TranslationZ WRITE SetTranslationZ)
    Q_PROPERTY(float RotationX READ RotationX WRITE SetRotationX)
    Q_PROPERTY(float RotationY READ RotationY WRITE SetRotationY)
    Q_PROPERTY(float RotationZ READ RotationZ WRITE SetRotationZ)
    Q_PROPERTY(float ScaleX READ ScaleX WRITE SetScaleX)
    Q_PROPERTY(float ScaleY READ ScaleY WRITE SetScaleY)
    Q_PROPERTY(float ScaleZ READ ScaleZ WRITE SetScaleZ)

public:
    // The node may be null or lack ITransformations; the object then stays usable, with every
    // property reading 0.
    Transformation(INode* node, QObject* parent);

    // Gives descriptions only, with names, ranges and styles but no current values, so the result
    // is the same for every node.
    QList<QVariantMap> GetProperties() override;

    // The index is the axis in all the accessors below: 0 for X, 1 for Y and 2 for Z.
    float TranslationX() const { return Read(&ITransformations::GetTranslation, 0); }
    float TranslationY() const { return Read(&ITransformations::GetTranslation, 1); }
    float TranslationZ() const { return Read(&ITransformations::GetTranslation, 2); }
    float RotationX() const { return Read(&ITransformations::GetRotation, 0); }
    float RotationY() const { return Read(&ITransformations::GetRotation, 1); }
    float RotationZ() const { return Read(&ITransformations::GetRotation, 2); }
    float ScaleX() const { return Read(&ITransformations::GetScale, 0); }
    float ScaleY() const { return Read(&ITransformations::GetScale, 1); }
    float ScaleZ() const { return Read(&ITransformations::GetScale, 2); }

    // The getter and the setter passed to Write must belong to the same vector, because the two
    // components that are not written come from the getter.
    void SetTranslationX(float v)
    {
        Write(&ITransformations::GetTranslation, &ITransformations::SetTranslation, 0, v);
    }
    void SetTranslationY(float v)
    {
        Write(&ITransformations::GetTranslation, &ITransformations::SetTranslation, 1, v);
    }
    void SetTranslationZ(float v)
    {
        Write(&ITransformations::GetTranslation, &ITransformations::SetTranslation, 2, v);
    }
    void SetRotationX(float v)
    {
        Write(&ITransformations::GetRotation, &ITransformations::SetRotation, 0, v);
    }
    void SetRotationY(float v)
    {
        Write(&ITransformations::GetRotation, &ITransformations::SetRotation, 1, v);
    }
    void SetRotationZ(float v)
    {
        Write(&ITransformations::GetRotation, &ITransformations::SetRotation, 2, v);
    }
    // The 0 to 10000 range of the scale sliders is not enforced here; a value set through the
    // property goes on as given.
    void SetScaleX(float v) { Write(&ITransformations::GetScale, &ITransformations::SetScale, 0, v); }
    void SetScaleY(float v) { Write(&ITransformations::GetScale, &ITransformations::SetScale, 1, v); }
    void SetScaleZ(float v) { Write(&ITransformations::GetScale, &ITransformations::SetScale, 2, v); }

private:
    // Matches the three const getters of ITransformations, which lets one Read serve all nine
    // properties.
    typedef TVec3<float> (ITransformations::*Getter)() const;
    typedef void (ITransformations::*Setter)(const TVec3<float>&, bool);

    // Calls the getter afresh each time, so a move made elsewhere is seen at the next read.
    float Read(Getter get, int component) const;
    void Write(Getter get, Setter set, int component, float value);

    // Found by a cast from the node and not owned: the node must outlive every use of the
    // properties. Null when there is nothing to edit.
    ITransformations* transformations;
};
