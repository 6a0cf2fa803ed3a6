// "Magazine": a closed, stapled magazine with a thin cover and no spine picture.
#pragma once

#include "base_standing_book.h"

class GeneratorMagazine : public BaseStandingBook
{
    Q_OBJECT

public:
    static const char* staticClassName() { return "generator.Book.Magazine"; }

    Q_INVOKABLE GeneratorMagazine();

    IGenerator* Clone() const override;
    const char* ClassName() const override { return staticClassName(); }
    QObject* CreateScriptObject() override;

protected:
    const char* DisplayName() const override { return "Magazine"; }
    const char* ModelPath() const override { return ":/book/magazine.fbx"; }
};
