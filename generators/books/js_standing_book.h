// The standing books as scripts see them. Every write goes through the generator's undoable
// setters.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>
#include <QStringList>

class BaseStandingBook;

class JSStandingBook : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue width READ width WRITE setWidth)
    Q_PROPERTY(QScriptValue height READ height WRITE setHeight)
    Q_PROPERTY(QScriptValue thickness READ thickness WRITE setThickness)
    Q_PROPERTY(QScriptValue solidCoverImage READ solidCoverImage WRITE setSolidCoverImage)
    Q_PROPERTY(QScriptValue smartScaling READ smartScaling WRITE setSmartScaling)

public:
    // The generator is not owned and must outlive this object.
    explicit JSStandingBook(BaseStandingBook* generator);

    QScriptValue width() const;
    QScriptValue height() const;
    QScriptValue thickness() const;
    QScriptValue solidCoverImage() const;
    QScriptValue smartScaling() const;
    void setWidth(const QScriptValue& value);
    void setHeight(const QScriptValue& value);
    void setThickness(const QScriptValue& value);
    void setSolidCoverImage(const QScriptValue& value);
    void setSmartScaling(const QScriptValue& value);

public slots:
    void fitToImages();

private:
    BaseStandingBook* generator;
};

// A pose written by its script name; any other name is a script error naming the property.
// Returns the index in names, or -1 after raising the error.
int ScriptPoseIndex(QScriptable* script, const QStringList& names, const QString& name);
