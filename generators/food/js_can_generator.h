// A beverage can as scripts see it.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>

class CanGenerator;

class JSCanGenerator : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue size READ size WRITE setSize)
    Q_PROPERTY(QScriptValue height READ height WRITE setHeight)

public:
    // The generator is not owned and must outlive this object.
    explicit JSCanGenerator(CanGenerator* generator);

    QScriptValue size() const;
    QScriptValue height() const;
    void setSize(const QScriptValue& value);
    void setHeight(const QScriptValue& value);

public slots:
    void fitToImages();

private:
    CanGenerator* generator;
};
