// The hard cover as scripts see it: the standing book's properties and its jacket and spine.
#pragma once

#include "js_standing_book.h"

class GeneratorHardCover;

class JSGeneratorHardCover : public JSStandingBook
{
    Q_OBJECT
    Q_PROPERTY(QScriptValue showDustJacket READ showDustJacket WRITE setShowDustJacket)
    Q_PROPERTY(QScriptValue flatSpine READ flatSpine WRITE setFlatSpine)
    Q_PROPERTY(QScriptValue flapsWidth READ flapsWidth WRITE setFlapsWidth)

public:
    explicit JSGeneratorHardCover(GeneratorHardCover* generator);

    QScriptValue showDustJacket() const;
    QScriptValue flatSpine() const;
    QScriptValue flapsWidth() const;
    void setShowDustJacket(const QScriptValue& value);
    void setFlatSpine(const QScriptValue& value);
    void setFlapsWidth(const QScriptValue& value);

private:
    GeneratorHardCover* hardCover;
};
