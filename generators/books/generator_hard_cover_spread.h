// "Book Spread: Hard Cover": an opened hard cover book whose dust jacket can be shown.
#pragma once

#include "base_book_spread.h"

class GeneratorHardCoverSpread : public BaseBookSpread
{
    Q_OBJECT
    Q_PROPERTY(bool showDustJacket READ GetShowDustJacket WRITE SetShowDustJacket)

public:
    static const char* staticClassName() { return "generator.Book.HardCoverSpread"; }

    Q_INVOKABLE GeneratorHardCoverSpread();

    IGenerator* Clone() const override;
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;
    QObject* CreateScriptObject() override;

    bool GetShowDustJacket() const { return showDustJacket; }
    // Pushes its command also when the value does not change.
    void SetShowDustJacket(bool value);

protected:
    const char* DisplayName() const override { return "Hard Cover Book Spread"; }
    const char* ModelPath() const override { return ":/book/book-otf-dj-"; }
    void AddPropertiesBeforeFit(PropertiesListBuilder& list) override;
    // The spread's rule, then every part of a jacket material follows showDustJacket.
    void SelectParts() override;

private:
    bool showDustJacket = false;
};
