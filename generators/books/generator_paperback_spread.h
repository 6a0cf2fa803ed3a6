// "Book Spread: Paperback": an opened paperback.
#pragma once

#include "base_book_spread.h"

// Adds no fields, so the inherited Save and Load are enough; a new field would need both
// overridden and a line in Clone.
class GeneratorPaperbackSpread : public BaseBookSpread
{
    Q_OBJECT

public:
    static const char* staticClassName() { return "generator.Book.PaperbackSpread"; }

    Q_INVOKABLE GeneratorPaperbackSpread();

    IGenerator* Clone() const override;
    const char* ClassName() const override { return staticClassName(); }
    QObject* CreateScriptObject() override;

protected:
    const char* DisplayName() const override { return "Paperback Book Spread"; }
    // Just the start of a model path: it has no file extension.
    const char* ModelPath() const override { return ":/book/book-otf-m-"; }
};
