// The stepback as scripts see it: the standing book's properties, the stepback's width and the
// pose.
#pragma once

#include "js_standing_book.h"

#include <QStringList>

class GeneratorStepback;

class JSGeneratorStepback : public JSStandingBook
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue stepbackWidth READ stepbackWidth WRITE setStepbackWidth)
    Q_PROPERTY(QScriptValue type READ type WRITE setType)

public:
    explicit JSGeneratorStepback(GeneratorStepback* generator);

    QScriptValue stepbackWidth() const;
    // "closed", "opened a bit" or "opened".
    QScriptValue type() const;
    void setStepbackWidth(const QScriptValue& value);
    void setType(const QScriptValue& value);

private:
    GeneratorStepback* stepback;
    QStringList poses;
};
