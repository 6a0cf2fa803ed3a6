// The rounded box as scripts see it.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>

// Presents the rounded box to scripts as a QObject with one property for each size and each
// radius. The radius properties are thin inline accessors that translate a name into an index and
// go through the private radius and setRadius, so the generator needs only one indexed getter and
// setter.
class GeneratorRoundedBox;

class JSGeneratorRoundedBox : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue width READ width WRITE setWidth)
    Q_PROPERTY(QScriptValue height READ height WRITE setHeight)
    Q_PROPERTY(QScriptValue length READ length WRITE setLength)
    Q_PROPERTY(QScriptValue radiusV1 READ radiusV1 WRITE setRadiusV1)
    Q_PROPERTY(QScriptValue radiusV2 READ radiusV2 WRITE setRadiusV2)
    Q_PROPERTY(QScriptValue radiusV3 READ radiusV3 WRITE setRadiusV3)
    Q_PROPERTY(QScriptValue radiusV4 READ radiusV4 WRITE setRadiusV4)
    Q_PROPERTY(QScriptValue radiusTop READ radiusTop WRITE setRadiusTop)
    Q_PROPERTY(QScriptValue radiusBottom READ radiusBottom WRITE setRadiusBottom)

public:
    // The generator is not owned and must outlive this object.
    explicit JSGeneratorRoundedBox(GeneratorRoundedBox* generator);

    QScriptValue width() const;
    QScriptValue height() const;
    QScriptValue length() const;
    // These numbers are the generator's radius indices: 0 to 3 for V1 to V4, 4 for the top and 5
    // for the bottom. They must agree with the setters below, or a script would read back a
    // different radius from the one it wrote.
    QScriptValue radiusV1() const { return radius(0); }
    QScriptValue radiusV2() const { return radius(1); }
    QScriptValue radiusV3() const { return radius(2); }
    QScriptValue radiusV4() const { return radius(3); }
    QScriptValue radiusTop() const { return radius(4); }
    QScriptValue radiusBottom() const { return radius(5); }

    void setWidth(const QScriptValue& value);
    void setHeight(const QScriptValue& value);
    void setLength(const QScriptValue& value);
    // Each setter repeats its property's name as text, so renaming a property means changing the
    // string too. A write to radiusTop, for example, becomes setRadius(4, "radiusTop", value).
    void setRadiusV1(const QScriptValue& value) { setRadius(0, "radiusV1", value); }
    void setRadiusV2(const QScriptValue& value) { setRadius(1, "radiusV2", value); }
    void setRadiusV3(const QScriptValue& value) { setRadius(2, "radiusV3", value); }
    void setRadiusV4(const QScriptValue& value) { setRadius(3, "radiusV4", value); }
    void setRadiusTop(const QScriptValue& value) { setRadius(4, "radiusTop", value); }
    void setRadiusBottom(const QScriptValue& value) { setRadius(5, "radiusBottom", value); }

public slots:
    // Being a slot makes this callable from scripts without a Q_INVOKABLE.
    void fitToImages();

private:
    QScriptValue radius(unsigned long index) const;
    void setRadius(unsigned long index, const char* name, const QScriptValue& value);

    GeneratorRoundedBox* generator;
};
