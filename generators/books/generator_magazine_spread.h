// "Magazine Spread": an opened magazine.
#pragma once

#include "base_book_spread.h"

// Holds no state of its own; a field added here would also need copying in Clone and handling in
// Save and Load.
class GeneratorMagazineSpread : public BaseBookSpread
{
    Q_OBJECT

public:
    static const char* staticClassName() { return "generator.Book.MagazineSpread"; }

    Q_INVOKABLE GeneratorMagazineSpread();

    IGenerator* Clone() const override;
    const char* ClassName() const override { return staticClassName(); }
    QObject* CreateScriptObject() override;

protected:
    const char* DisplayName() const override { return "Magazine Spread"; }
    // A prefix without file extension, unlike the closed magazine's full path.
    const char* ModelPath() const override { return ":/book/book-otf-s-"; }
};
