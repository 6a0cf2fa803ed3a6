// The sliding box as scripts see it.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>

// Presents the sliding box to scripts as a QObject whose property reads and writes are handed on
// to the generator. It keeps no values of its own, so a script sees the generator's present state
// at each read.
class GeneratorSlidingBox;

class JSGeneratorSlidingBox : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue width READ width WRITE setWidth)
    Q_PROPERTY(QScriptValue height READ height WRITE setHeight)
    Q_PROPERTY(QScriptValue length READ length WRITE setLength)
    Q_PROPERTY(QScriptValue roundCorner READ roundCorner WRITE setRoundCorner)
    Q_PROPERTY(QScriptValue innerBox READ innerBox WRITE setInnerBox)

public:
    // The generator is not owned and must outlive this object.
    explicit JSGeneratorSlidingBox(GeneratorSlidingBox* generator);

    QScriptValue width() const;
    QScriptValue height() const;
    QScriptValue length() const;
    QScriptValue roundCorner() const;
    QScriptValue innerBox() const;
    void setWidth(const QScriptValue& value);
    void setHeight(const QScriptValue& value);
    void setLength(const QScriptValue& value);
    // Takes a script value like the numeric setters, so that turning it into a bool is left to the
    // body.
    void setRoundCorner(const QScriptValue& value);
    void setInnerBox(const QScriptValue& value);

public slots:
    void fitToImages();

private:
    GeneratorSlidingBox* generator;
};
