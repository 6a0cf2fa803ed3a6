// The spreads as scripts see them. Every write goes through the generator's undoable setters.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>
#include <QStringList>

// Forward declarations suffice because this header only holds pointers to the generators.
class BaseBookSpread;
class GeneratorHardCoverSpread;

class JSBookSpread : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue width READ width WRITE setWidth)
    Q_PROPERTY(QScriptValue height READ height WRITE setHeight)
    Q_PROPERTY(QScriptValue solidSpreadImage READ solidSpreadImage WRITE setSolidSpreadImage)
    Q_PROPERTY(QScriptValue openedAt READ openedAt WRITE setOpenedAt)

public:
    // The generator is not owned and must outlive this object.
    explicit JSBookSpread(BaseBookSpread* generator);

    QScriptValue width() const;
    QScriptValue height() const;
    QScriptValue solidSpreadImage() const;
    // "begin", "middle" or "end".
    QScriptValue openedAt() const;
    // Width and height are written with limits of 0.1 and 2000.
    void setWidth(const QScriptValue& value);
    void setHeight(const QScriptValue& value);
    void setSolidSpreadImage(const QScriptValue& value);
    // Takes exactly the names that openedAt returns; another name raises a script error.
    void setOpenedAt(const QScriptValue& value);

public slots:
    // Being a public slot is what makes this callable from scripts.
    void fitToImages();

private:
    BaseBookSpread* generator;
    // Position names, indexed by the generator's eOpenedAt value.
    QStringList positions;
};

class JSGeneratorHardCoverSpread : public JSBookSpread
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue showDustJacket READ showDustJacket WRITE setShowDustJacket)

public:
    // The generator must outlive this object here too, as both classes keep a pointer to it.
    explicit JSGeneratorHardCoverSpread(GeneratorHardCoverSpread* generator);

    QScriptValue showDustJacket() const;
    void setShowDustJacket(const QScriptValue& value);

private:
    // The same object as the base class's generator, which is private there and lacks the jacket
    // methods.
    GeneratorHardCoverSpread* hardCover;
};
