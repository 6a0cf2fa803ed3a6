// The tube as scripts see it: every write goes through the generator's setters, so it is
// clamped and undoable like a change in the properties list.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>

class GeneratorTube;

class JSGeneratorTube : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue length READ length WRITE setLength)
    Q_PROPERTY(QScriptValue diameter READ diameter WRITE setDiameter)
    Q_PROPERTY(QScriptValue volume READ volume WRITE setVolume)
    Q_PROPERTY(QScriptValue bottomLength READ bottomLength WRITE setBottomLength)
    Q_PROPERTY(QScriptValue headHeight READ headHeight WRITE setHeadHeight)
    Q_PROPERTY(QScriptValue neckDiameter READ neckDiameter WRITE setNeckDiameter)
    Q_PROPERTY(QScriptValue neckLength READ neckLength WRITE setNeckLength)
    Q_PROPERTY(QScriptValue capType READ capType WRITE setCapType)
    Q_PROPERTY(QScriptValue capHeight READ capHeight WRITE setCapHeight)

public:
    // The generator is not owned and must outlive this object.
    explicit JSGeneratorTube(GeneratorTube* generator);

    QScriptValue length() const;
    QScriptValue diameter() const;
    QScriptValue volume() const;
    QScriptValue bottomLength() const;
    QScriptValue headHeight() const;
    QScriptValue neckDiameter() const;
    QScriptValue neckLength() const;
    QScriptValue capType() const;
    QScriptValue capHeight() const;
    void setLength(const QScriptValue& value);
    void setDiameter(const QScriptValue& value);
    void setVolume(const QScriptValue& value);
    void setBottomLength(const QScriptValue& value);
    void setHeadHeight(const QScriptValue& value);
    void setNeckDiameter(const QScriptValue& value);
    void setNeckLength(const QScriptValue& value);
    void setCapType(const QScriptValue& value);
    void setCapHeight(const QScriptValue& value);

public slots:
    void fitToImages();

private:
    GeneratorTube* generator;
};
