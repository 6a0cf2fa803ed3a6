// The yogurt pack as scripts see it.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>

class GeneratorYogurtPack;

// Properties are typed QScriptValue rather than float, int or bool so that a setter receives what
// the script really assigned. With a plain float property Qt would convert a string before the
// setter could look at it. QScriptable gives the object access to the calling engine and context
// while a script call is running.
class JSGeneratorYogurtPack : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue cupHeight READ cupHeight WRITE setCupHeight)
    Q_PROPERTY(QScriptValue labelHeight READ labelHeight WRITE setLabelHeight)
    Q_PROPERTY(QScriptValue topWidth READ topWidth WRITE setTopWidth)
    Q_PROPERTY(QScriptValue topLength READ topLength WRITE setTopLength)
    Q_PROPERTY(QScriptValue topCurve READ topCurve WRITE setTopCurve)
    Q_PROPERTY(QScriptValue cupWidth READ cupWidth WRITE setCupWidth)
    Q_PROPERTY(QScriptValue cupLength READ cupLength WRITE setCupLength)
    Q_PROPERTY(QScriptValue cupCurve READ cupCurve WRITE setCupCurve)
    Q_PROPERTY(QScriptValue foilBump READ foilBump WRITE setFoilBump)
    Q_PROPERTY(QScriptValue labelOffset READ labelOffset WRITE setLabelOffset)
    Q_PROPERTY(QScriptValue cupsInRow READ cupsInRow WRITE setCupsInRow)
    Q_PROPERTY(QScriptValue numberOfRows READ numberOfRows WRITE setNumberOfRows)
    Q_PROPERTY(QScriptValue solidCoverMapping READ solidCoverMapping WRITE setSolidCoverMapping)

public:
    // The generator is not owned and must outlive this object.
    explicit JSGeneratorYogurtPack(GeneratorYogurtPack* generator);

    // Getters are const and read through to the generator each time, so nothing here needs
    // refreshing after an undo or a load.
    QScriptValue cupHeight() const;
    QScriptValue labelHeight() const;
    QScriptValue topWidth() const;
    QScriptValue topLength() const;
    QScriptValue topCurve() const;
    QScriptValue cupWidth() const;
    QScriptValue cupLength() const;
    QScriptValue cupCurve() const;
    QScriptValue foilBump() const;
    QScriptValue labelOffset() const;
    QScriptValue cupsInRow() const;
    QScriptValue numberOfRows() const;
    QScriptValue solidCoverMapping() const;
    // The READ and WRITE entries above name these functions, so a rename must be made in both
    // places.
    void setCupHeight(const QScriptValue& value);
    void setLabelHeight(const QScriptValue& value);
    void setTopWidth(const QScriptValue& value);
    void setTopLength(const QScriptValue& value);
    void setTopCurve(const QScriptValue& value);
    void setCupWidth(const QScriptValue& value);
    void setCupLength(const QScriptValue& value);
    void setCupCurve(const QScriptValue& value);
    void setFoilBump(const QScriptValue& value);
    void setLabelOffset(const QScriptValue& value);
    void setCupsInRow(const QScriptValue& value);
    void setNumberOfRows(const QScriptValue& value);
    void setSolidCoverMapping(const QScriptValue& value);

public slots:
    // A public slot, because QtScript offers an object's slots as callable functions; scripts call
    // it without arguments.
    void fitToImages();

private:
    // Must not be null, since each accessor dereferences it directly.
    GeneratorYogurtPack* generator;
};
