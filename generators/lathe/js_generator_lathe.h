// The lathe as scripts see it. The profile itself is not reachable from scripts.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>

// A forward declaration is enough because the class only holds a pointer; users of this header do
// not pull in the generator's own headers.
class GeneratorLathe;

// The properties are typed QScriptValue instead of bool, int or float so that the setters receive
// what the script wrote, before any conversion, and can refuse a wrong type. QScriptable supplies
// the calling context needed to raise that error. QObject has to stay the first base class, as moc
// requires.
class JSGeneratorLathe : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue segments READ segments WRITE setSegments)
    Q_PROPERTY(QScriptValue smoothness READ smoothness WRITE setSmoothness)
    Q_PROPERTY(QScriptValue hardVerticalEdges READ hardVerticalEdges WRITE setHardVerticalEdges)
    Q_PROPERTY(QScriptValue hardHorizontalEdges READ hardHorizontalEdges WRITE setHardHorizontalEdges)
    Q_PROPERTY(QScriptValue topCap READ topCap WRITE setTopCap)
    Q_PROPERTY(QScriptValue bottomCap READ bottomCap WRITE setBottomCap)
    Q_PROPERTY(QScriptValue automaticAlignment READ automaticAlignment WRITE setAutomaticAlignment)
    Q_PROPERTY(QScriptValue generateBackfaces READ generateBackfaces WRITE setGenerateBackfaces)
    Q_PROPERTY(QScriptValue flipNormals READ flipNormals WRITE setFlipNormals)
    Q_PROPERTY(QScriptValue flipTextureMapping READ flipTextureMapping WRITE setFlipTextureMapping)
    Q_PROPERTY(QScriptValue startAngle READ startAngle WRITE setStartAngle)
    Q_PROPERTY(QScriptValue endAngle READ endAngle WRITE setEndAngle)
    Q_PROPERTY(QScriptValue caps READ caps WRITE setCaps)

public:
    // The generator is not owned and must outlive this object.
    explicit JSGeneratorLathe(GeneratorLathe* generator);

    // The getters ask the generator on each read, so changes made by undo or in the user interface
    // show up at once.
    QScriptValue segments() const;
    QScriptValue smoothness() const;
    QScriptValue hardVerticalEdges() const;
    QScriptValue hardHorizontalEdges() const;
    QScriptValue topCap() const;
    QScriptValue bottomCap() const;
    QScriptValue automaticAlignment() const;
    QScriptValue generateBackfaces() const;
    QScriptValue flipNormals() const;
    QScriptValue flipTextureMapping() const;
    QScriptValue startAngle() const;
    QScriptValue endAngle() const;
    QScriptValue caps() const;

    // The setters return nothing: a script learns of a refused value through an error raised in
    // its own context.
    void setSegments(const QScriptValue& value);
    void setSmoothness(const QScriptValue& value);
    void setHardVerticalEdges(const QScriptValue& value);
    void setHardHorizontalEdges(const QScriptValue& value);
    void setTopCap(const QScriptValue& value);
    void setBottomCap(const QScriptValue& value);
    void setAutomaticAlignment(const QScriptValue& value);
    void setGenerateBackfaces(const QScriptValue& value);
    void setFlipNormals(const QScriptValue& value);
    void setFlipTextureMapping(const QScriptValue& value);
    void setStartAngle(const QScriptValue& value);
    void setEndAngle(const QScriptValue& value);
    void setCaps(const QScriptValue& value);

private:
    // A script boolean goes to the setter; anything else raises the property's error.
    template <typename Setter> void WriteBool(const QScriptValue& value, const char* name, Setter setter);

    // Must not be null, since the getters dereference it directly.
    GeneratorLathe* generator;
};
