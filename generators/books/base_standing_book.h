// A closed book standing upright: the template model fitted to the book's width, height and
// thickness (under smart scaling with rigid ends), the choice between separate front, spine and
// back pictures and one picture wrapped around the whole cover, and texture coordinates that
// follow the stretched cover. The hard cover, the paperbacks, the stepback and the magazine
// derive from it.
//
// Model conventions: x across the cover with the spine at the lowest x, y through the thickness
// (the front cover faces -y), z up. Part names ending in "Partial" carry separate pictures, those
// ending in "Full" the wrapped one.
#pragma once

#include "base_book.h"
#include "standing_fit.h"

class BaseStandingBook : public BaseBook
{
    Q_OBJECT
    Q_PROPERTY(float thickness READ GetThickness WRITE SetThickness)
    Q_PROPERTY(bool solidCoverImage READ GetSolidCoverImage WRITE SetSolidCoverImage)
    Q_PROPERTY(bool smartScaling READ GetSmartScaling WRITE SetSmartScaling)

public:
    BaseStandingBook();

    // IGenerator
    QStringList MaterialNames() const override;
    QStringList MaterialOrder() const override;
    void BuildMesh(IMeshNodeBuilder* builder) override;

    // ISerializable
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    // IUserInterfaceProperties
    QList<QVariantMap> GetProperties() override;

    float GetThickness() const { return thickness; }
    bool GetSolidCoverImage() const { return solidCoverImage; }
    bool GetSmartScaling() const { return smartScaling; }
    // Undoable; a value not above 0 becomes 0.0001.
    void SetThickness(float value);
    // Push their command also when the value does not change.
    void SetSolidCoverImage(bool value);
    void SetSmartScaling(bool value);

    bool DoFitToImages(bool withUndo) override;

    // The share of each end of an axis that smart scaling keeps rigid.
    virtual float SmartScaleFraction() const;
    // The sizes the material pictures ask for; false when a picture it needs is missing.
    virtual bool ComputeFitSizes(float& newWidth, float& newHeight, float& newThickness) const;
    // BaseBook's copy, then thickness and both flags.
    virtual void CopyStandingParametersTo(BaseStandingBook* target) const;

    // The fit every build applies, from the current sizes and the loaded model.
    StandingFit FitParameters() const;

protected:
    // Called once after a new book took its sizes from its model.
    virtual void OnInitialSizesTaken();
    // "Partial" parts shown without the wrapped picture, "Full" parts with it.
    void SelectParts() override;
    // Loads, centres and (for a book that was never sized) measures the model when it is not
    // loaded.
    void EnsureModel();

    float thickness = 0.0f;
    bool solidCoverImage = false;
    bool smartScaling = false;
};
