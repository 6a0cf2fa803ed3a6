// The paperback as scripts see it: the standing book's properties and its pose.
#pragma once

#include "js_standing_book.h"

#include <QStringList>

class GeneratorPaperback;

class JSGeneratorPaperback : public JSStandingBook
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue type READ type WRITE setType)

public:
    explicit JSGeneratorPaperback(GeneratorPaperback* generator);

    // "closed", "opened a bit" or "opened".
    QScriptValue type() const;
    void setType(const QScriptValue& value);

private:
    GeneratorPaperback* paperback;
    QStringList poses;
};
