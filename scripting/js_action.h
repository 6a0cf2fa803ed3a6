// A menu item added by a script: calls the script function whenever the user picks it.
#pragma once

#include <QAction>
#include <QScriptValue>
#include <QString>

class JSAction : public QAction
{
    Q_OBJECT

public:
    // The copy of the function keeps it alive as long as the action.
    JSAction(const QString& text, const QScriptValue& function);

private slots:
    void onTrigger();

private:
    QScriptValue function;
};
