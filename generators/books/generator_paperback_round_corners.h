// "Book: Round Corners": a closed paperback with rounded corners. Its smart scaling keeps a wider
// band rigid so that the corners keep their shape.
#pragma once

#include "base_standing_book.h"

class GeneratorPaperbackRoundCorners : public BaseStandingBook
{
    Q_OBJECT

public:
    static const char* staticClassName() { return "generator.Book.PaperbackRoundCorners"; }

    Q_INVOKABLE GeneratorPaperbackRoundCorners();

    IGenerator* Clone() const override;
    const char* ClassName() const override { return staticClassName(); }
    QObject* CreateScriptObject() override;
    float SmartScaleFraction() const override { return 0.15f; }

protected:
    const char* DisplayName() const override { return "Book with rounded corners"; }
    const char* ModelPath() const override { return ":/book/paperback-rounded_corners.fbx"; }
};
