// The bottle as scripts see it; every write goes through the bottle's undoable setters.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>

// A forward declaration is enough, because the class holds only a pointer; the .cpp includes the
// full type.
class GeneratorBottle;

// QObject has to be the first base, as moc requires. QScriptable adds context(), through which a
// setter can raise an error in the calling script. The properties are typed QScriptValue rather
// than float, bool or QString, so a setter receives what the script wrote before any conversion
// and can judge it itself.
class JSGeneratorBottle : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue diameter READ diameter WRITE setDiameter)
    Q_PROPERTY(QScriptValue height READ height WRITE setHeight)
    Q_PROPERTY(QScriptValue labelHeight READ labelHeight WRITE setLabelHeight)
    Q_PROPERTY(QScriptValue liquidLevel READ liquidLevel WRITE setLiquidLevel)
    Q_PROPERTY(QScriptValue topHeight READ topHeight WRITE setTopHeight)
    Q_PROPERTY(QScriptValue neckDiameter READ neckDiameter WRITE setNeckDiameter)
    Q_PROPERTY(QScriptValue neckCurve READ neckCurve WRITE setNeckCurve)
    Q_PROPERTY(QScriptValue topCurve READ topCurve WRITE setTopCurve)
    Q_PROPERTY(QScriptValue bottomCurve READ bottomCurve WRITE setBottomCurve)
    Q_PROPERTY(QScriptValue capType READ capType WRITE setCapType)
    Q_PROPERTY(QScriptValue capHeight READ capHeight WRITE setCapHeight)
    Q_PROPERTY(QScriptValue showLabel READ showLabel WRITE setShowLabel)
    Q_PROPERTY(QScriptValue showLiquid READ showLiquid WRITE setShowLiquid)
    Q_PROPERTY(QScriptValue replaceGlassWithLabel READ replaceGlassWithLabel WRITE setReplaceGlassWithLabel)

public:
    // The generator is not owned and must outlive this object.
    explicit JSGeneratorBottle(GeneratorBottle* generator);

    // These getters are named by the READ entries above and the setters below by the WRITE
    // entries; a renamed method needs its Q_PROPERTY line changed too.
    QScriptValue diameter() const;
    QScriptValue height() const;
    QScriptValue labelHeight() const;
    QScriptValue liquidLevel() const;
    QScriptValue topHeight() const;
    QScriptValue neckDiameter() const;
    QScriptValue neckCurve() const;
    QScriptValue topCurve() const;
    QScriptValue bottomCurve() const;
    QScriptValue capType() const;
    QScriptValue capHeight() const;
    QScriptValue showLabel() const;
    QScriptValue showLiquid() const;
    QScriptValue replaceGlassWithLabel() const;
    // The setters return nothing, so a script learns of a refused value through a script error or
    // by reading the property again. The property name is also spelled as a string in each
    // setter's body and has to be kept in step with Q_PROPERTY.
    void setDiameter(const QScriptValue& value);
    void setHeight(const QScriptValue& value);
    void setLabelHeight(const QScriptValue& value);
    void setLiquidLevel(const QScriptValue& value);
    void setTopHeight(const QScriptValue& value);
    void setNeckDiameter(const QScriptValue& value);
    void setNeckCurve(const QScriptValue& value);
    void setTopCurve(const QScriptValue& value);
    void setBottomCurve(const QScriptValue& value);
    void setCapType(const QScriptValue& value);
    void setCapHeight(const QScriptValue& value);
    void setShowLabel(const QScriptValue& value);
    void setShowLiquid(const QScriptValue& value);
    void setReplaceGlassWithLabel(const QScriptValue& value);

public slots:
    // Sizes the shape to its label picture, with undo.
    void fitToImages();

private:
    // Set once by the constructor and never replaced or deleted here.
    GeneratorBottle* generator;
};
