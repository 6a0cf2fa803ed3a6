// The global app: the formats in which scenes can be exported and pictures saved.
#pragma once

#include <QObject>
#include <QScriptValue>
#include <QScriptable>
#include <QString>

class IApplicationContext;

class JSApp : public QObject, public QScriptable
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue exportFormats READ exportFormats WRITE setExportFormats)
    Q_PROPERTY(QScriptValue imageSavingFormats READ imageSavingFormats WRITE setImageSavingFormats)

public:
    // Not owned; may be null, which lists no formats.
    explicit JSApp(IApplicationContext* context);

    QScriptValue exportFormats() const;
    void setExportFormats(const QScriptValue& value);
    QScriptValue imageSavingFormats() const;
    void setImageSavingFormats(const QScriptValue& value);

public slots:
    QString toString() const { return QStringLiteral("Application"); }

private:
    IApplicationContext* context;
};
