// The blister pack as scripts see it: every write goes through the generator's setters, so it
// is clamped and undoable like a change in the properties list.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>

// Declared only, since a pointer member does not need the full type; this keeps the generator's
// header out of the files that include this one.
class GeneratorPills;

// QObject stands first among the bases because moc demands it, and QScriptable supplies the
// context() that setPillType uses to raise a script error. With QScriptValue as the type of each
// property, Qt hands the script's value over unconverted, and the setter decides what to do with a
// wrong type or range.
class JSGeneratorPills : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue pillType READ pillType WRITE setPillType)
    Q_PROPERTY(QScriptValue columns READ columns WRITE setColumns)
    Q_PROPERTY(QScriptValue rows READ rows WRITE setRows)
    Q_PROPERTY(QScriptValue pillSize READ pillSize WRITE setPillSize)
    Q_PROPERTY(QScriptValue gap READ gap WRITE setGap)
    Q_PROPERTY(QScriptValue rowGap READ rowGap WRITE setRowGap)
    Q_PROPERTY(QScriptValue tileFront READ tileFront WRITE setTileFront)
    Q_PROPERTY(QScriptValue tileBack READ tileBack WRITE setTileBack)
    Q_PROPERTY(QScriptValue randomize READ randomize WRITE setRandomize)
    Q_PROPERTY(QScriptValue seed READ seed WRITE setSeed)
    Q_PROPERTY(QScriptValue cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(QScriptValue bend1 READ bend1 WRITE setBend1)
    Q_PROPERTY(QScriptValue bend2 READ bend2 WRITE setBend2)

public:
    // The generator is not owned and must outlive this object.
    explicit JSGeneratorPills(GeneratorPills* generator);

    // The getters are const and hold no copies, so a read after a clamped write returns the
    // clamped value.
    QScriptValue pillType() const;
    QScriptValue columns() const;
    QScriptValue rows() const;
    QScriptValue pillSize() const;
    QScriptValue gap() const;
    QScriptValue rowGap() const;
    QScriptValue tileFront() const;
    QScriptValue tileBack() const;
    QScriptValue randomize() const;
    QScriptValue seed() const;
    QScriptValue cornerRadius() const;
    QScriptValue bend1() const;
    QScriptValue bend2() const;
    // A new property needs a getter and setter here, a Q_PROPERTY line, and the same name in the
    // string its setter passes on.
    void setPillType(const QScriptValue& value);
    void setColumns(const QScriptValue& value);
    void setRows(const QScriptValue& value);
    void setPillSize(const QScriptValue& value);
    void setGap(const QScriptValue& value);
    void setRowGap(const QScriptValue& value);
    void setTileFront(const QScriptValue& value);
    void setTileBack(const QScriptValue& value);
    void setRandomize(const QScriptValue& value);
    void setSeed(const QScriptValue& value);
    void setCornerRadius(const QScriptValue& value);
    void setBend1(const QScriptValue& value);
    void setBend2(const QScriptValue& value);

public slots:
    // Being a public slot makes it callable from scripts as a method.
    void fitToImages();

private:
    // Not deleted here; the constructor is the only place that sets it.
    GeneratorPills* generator;
};
