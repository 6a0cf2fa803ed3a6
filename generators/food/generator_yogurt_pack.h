// The yogurt multipack: one to four by one to four thin-walled cups with a rounded-rectangle
// cross-section, a flange, a wrap-around label and a foil cover, swept from outlines.
#pragma once

#include <vorta/Common.h>
#include <vorta/Generators.h>
#include <vorta/Serialization.h>

#include <QVariantMap>

// Settings of the pack, exposed as Qt properties so that the panel can address them by name. The
// fields are the single source for getters, saving, copying and the fit. The cupHeight property is
// served by GetHeight and SetHeight, without the "Cup" its siblings carry.
class GeneratorYogurtPack : public IGenerator,
                            public ISerializable,
                            public IScriptable,
                            public IUserInterfaceProperties
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)
    Q_PROPERTY(float cupHeight READ GetHeight WRITE SetHeight)
    Q_PROPERTY(float labelHeight READ GetLabelHeight WRITE SetLabelHeight)
    Q_PROPERTY(float topWidth READ GetTopWidth WRITE SetTopWidth)
    Q_PROPERTY(float topLength READ GetTopLength WRITE SetTopLength)
    Q_PROPERTY(float topCurve READ GetTopCurve WRITE SetTopCurve)
    Q_PROPERTY(float cupWidth READ GetCupWidth WRITE SetCupWidth)
    Q_PROPERTY(float cupLength READ GetCupLength WRITE SetCupLength)
    Q_PROPERTY(float cupCurve READ GetCupCurve WRITE SetCupCurve)
    Q_PROPERTY(float foilBump READ GetFoilBump WRITE SetFoilBump)
    Q_PROPERTY(float labelOffset READ GetLabelOffset WRITE SetLabelOffset)
    Q_PROPERTY(int cupsInRow READ GetCupsInRow WRITE SetCupsInRow)
    Q_PROPERTY(int numberOfRows READ GetNumberOfRows WRITE SetNumberOfRows)
    Q_PROPERTY(bool solidCoverMapping READ GetSolidCoverMapping WRITE SetSolidCoverMapping)

public:
    // Used for both registrations in the plug-in and returned by ClassName(), so type, list entry
    // and object agree on one string.
    static const char* staticClassName() { return "generator.Dairy.YogurtPack"; }

    // Q_INVOKABLE lets Qt's meta-object system construct the class without knowing it at compile
    // time.
    Q_INVOKABLE GeneratorYogurtPack();

    // IGenerator
    void SetHost(IGeneratorHost* host) override;
    // Returns false, with the sizes unchanged, when neither a usable label nor a usable cover
    // picture exists.
    bool FitToImages() override;
    QStringList MaterialNames() const override;
    QStringList MaterialOrder() const override;
    void BuildMesh(IMeshNodeBuilder* builder) override;
    IGenerator* Clone() const override;

    // ISerializable
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    // Does not clamp, so the getters may return values outside the ranges the setters keep.
    void Load(ILoader* loader) override;

    // IUserInterfaceProperties
    QList<QVariantMap> GetProperties() override;

    // IScriptable
    QObject* CreateScriptObject() override;

    float GetHeight() const { return cupHeight; }
    float GetLabelHeight() const { return labelHeight; }
    float GetTopWidth() const { return topWidth; }
    float GetTopLength() const { return topLength; }
    float GetTopCurve() const { return topCurve; }
    float GetCupWidth() const { return cupWidth; }
    float GetCupLength() const { return cupLength; }
    float GetCupCurve() const { return cupCurve; }
    float GetFoilBump() const { return foilBump; }
    float GetLabelOffset() const { return labelOffset; }
    int GetCupsInRow() const { return cupsInRow; }
    int GetNumberOfRows() const { return numberOfRows; }
    bool GetSolidCoverMapping() const { return solidCoverMapping; }
    // A reference into this object, valid only while the generator lives.
    const QVariantMap& Materials() const { return materials; }

    // Undoable. Lengths at least 0.1, curves, bump and offset 0 … 1, counts 1 … 4.
    void SetHeight(float value);
    void SetLabelHeight(float value);
    void SetTopWidth(float value);
    void SetTopLength(float value);
    void SetTopCurve(float value);
    void SetCupWidth(float value);
    void SetCupLength(float value);
    void SetCupCurve(float value);
    void SetFoilBump(float value);
    void SetLabelOffset(float value);
    void SetCupsInRow(int value);
    void SetNumberOfRows(int value);
    void SetSolidCoverMapping(bool value);

    // The "Label" picture is the unrolled label band, the "Cover" picture the foil of one cup
    // (of the whole pack when the cover picture is shared).
    bool DoFitToImages(bool undoable);

public slots:
    // A slot, so that the panel's button can name it; the result of the fit is dropped.
    void fitShapeToImages();

private:
    // Null until SetHost is called; the class declares no destructor that would release it.
    IGeneratorHost* host = nullptr;
    // Filled by the constructor, and neither saved nor copied by Clone.
    QVariantMap materials;
    // Initial sizes, chosen independently of the fit's factor of 1.1: the top is 7 wide over a cup
    // of 5.
    float cupHeight = 6.0f;
    float labelHeight = 5.0f;
    float topWidth = 7.0f;
    float topLength = 5.0f;
    float topCurve = 0.2f;
    float cupWidth = 5.0f;
    float cupLength = 4.0f;
    // A share of the cup's shorter side, so the fit's corner radius follows whichever of width and
    // length is smaller.
    float cupCurve = 0.5f;
    float foilBump = 0.5f;
    // Part of a full turn. The fit adds an eighth, so 0 starts its outline at 45 degrees and 0.5
    // at 225.
    float labelOffset = 0.0f;
    // Three by two makes six cups.
    int cupsInRow = 3;
    int numberOfRows = 2;
    bool solidCoverMapping = true;
};
