// "Book: Hard Cover": a closed hard cover book with a rounded or a flat spine and a dust jacket
// whose flaps fold inside the covers. All variants are parts of one template model.
#pragma once

#include "base_standing_book.h"

class GeneratorHardCover : public BaseStandingBook
{
    Q_OBJECT
    Q_PROPERTY(bool showDustJacket READ GetShowDustJacket WRITE SetShowDustJacket)
    Q_PROPERTY(bool flatSpine READ GetFlatSpine WRITE SetFlatSpine)
    Q_PROPERTY(float flapsWidth READ GetFlapsWidth WRITE SetFlapsWidth)
    Q_PROPERTY(bool flapsWidthEnabled READ GetFlapsWidthEnabled)

public:
    static const char* staticClassName() { return "generator.Book.HardCover"; }

    Q_INVOKABLE GeneratorHardCover();

    IGenerator* Clone() const override;
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;
    QObject* CreateScriptObject() override;

    bool GetShowDustJacket() const { return showDustJacket; }
    bool GetFlatSpine() const { return flatSpine; }
    float GetFlapsWidth() const { return flapsWidth; }
    bool GetFlapsWidthEnabled() const { return showDustJacket; }
    // Push their command also when the value does not change.
    void SetShowDustJacket(bool value);
    void SetFlatSpine(bool value);
    // Undoable; a value not above 0 becomes 0.0001.
    void SetFlapsWidth(float value);

    // The jacket's pictures first when the jacket is shown.
    bool ComputeFitSizes(float& newWidth, float& newHeight, float& newThickness) const override;

    // Narrows a flap towards its fold (its highest x) to reach flapsWidth into the book, at most
    // 95 % of the book's width; the flap's faces stay where they were across the thickness.
    static void DeformFlap(std::vector<Vertex>& vertices, float flapsWidth, float bookWidth);

protected:
    const char* DisplayName() const override { return "Hard Cover Book"; }
    const char* ModelPath() const override { return ":/book/hard_cover-big_block-dust_jacket.fbx"; }
    void AddPropertiesBeforeFit(PropertiesListBuilder& list) override;
    // The cover rule, then the spine variant, the jacket and the flaps.
    void SelectParts() override;

private:
    bool showDustJacket = false;
    bool flatSpine = false;
    float flapsWidth = 7.0f;
};
