// What every book and magazine shares: its width and height with their undo commands, the
// materials common to all books, the parts of its template model and the model's box. A book
// receives its template's parts itself: the host's model node emits them into the book, which
// keeps them, and every build hands copies of the chosen and deformed parts to the host's builder.
// The spreads (BaseBookSpread) and the standing books (BaseStandingBook) derive from it.
#pragma once

#include "book_part.h"

#include <vorta/Common.h>
#include <vorta/Generators.h>
#include <vorta/Mesh.h>
#include <vorta/Serialization.h>

#include <QVariantMap>
#include <array>
#include <vector>

class PropertiesListBuilder;

class BaseBook : public IGenerator,
                 public ISerializable,
                 public IScriptable,
                 public IUserInterfaceProperties,
                 public IMeshNodeBuilder
{
    Q_OBJECT
    Q_INTERFACES(ISerializable IScriptable IUserInterfaceProperties)
    Q_PROPERTY(float width READ GetWidth WRITE SetWidth)
    Q_PROPERTY(float height READ GetHeight WRITE SetHeight)

public:
    // The materials that own an arc-length table, in table order.
    enum eArcTable
    {
        TABLE_COVER,
        TABLE_SPINE,
        TABLE_DUST_JACKET,
        TABLE_DUST_JACKET_FRONT,
        TABLE_DUST_JACKET_BACK,
        TABLE_DUST_JACKET_SPINE,
        TABLE_COUNT
    };

    BaseBook();
    ~BaseBook() override;

    // IGenerator
    void SetHost(IGeneratorHost* host) override;
    bool FitToImages() override;
    QStringList MaterialNames() const override;
    QStringList MaterialOrder() const override;

    // ISerializable
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    // IMeshNodeBuilder: the template model's parts arriving while it is loaded.
    void Begin() override {}
    void Reserved1() override {}
    void AddMesh(const QString& name, const std::vector<Vertex>& vertices,
                 const std::vector<quint32>& indices, const QString& material,
                 const QVariantMap& parameters) override;
    void End() override {}

    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    // Undoable; a value not above 0 becomes 0.0001.
    void SetWidth(float value);
    void SetHeight(float value);

    // Copies width and height into a freshly made clone.
    virtual void CopyParametersTo(BaseBook* target) const;

    // Deletes the parts and empties the model box; the tables and modelLoaded stay.
    void ClearParts();
    // Centres the model: x on the model box, y on the spine side, lowest z at 0.
    void Recentre();
    void RemapU(std::vector<Vertex>& vertices, const ArcLengthTable& table) const;

    // What the book holds of its template.
    const std::vector<BookPart>& Parts() const { return parts; }
    const TBBox<float>& ModelBox() const { return modelBox; }
    bool IsModelLoaded() const { return modelLoaded; }
    const QVariantMap& Materials() const { return materials; }
    IGeneratorHost* Host() const { return host; }

    // The size a value takes in a setter: not above 0 (NaN included) becomes 0.0001.
    static float PositiveSize(float value);

public slots:
    void fitShapeToImages();

protected:
    // Rows of the properties list before and after the "Fit to images" button.
    virtual void AddPropertiesBeforeFit(PropertiesListBuilder& list);
    virtual void AddPropertiesAfterFit(PropertiesListBuilder& list);
    virtual bool DoFitToImages(bool withUndo) = 0;
    // The title of the properties list.
    virtual const char* DisplayName() const = 0;
    // The resource path of the template model, or the spreads' common prefix of theirs.
    virtual const char* ModelPath() const = 0;
    // Chooses before every build which parts are emitted; here every part is.
    virtual void SelectParts();

    // Reads the template at the resource path and collects its parts (modelLoaded is set first,
    // and cleared again when the template cannot be read, so that the next build tries again).
    void LoadTemplateModel(const QString& resourcePath);
    // Adds a material read from a material file of the resources.
    void AddMaterial(const QString& name, const QString& materialFile);
    // A size read back from a record, made what the setters keep: a value not above 0 becomes
    // 0.0001, except that a width of exactly 0 still means a book that was never sized. A missing
    // key, or a value that is no finite number, keeps the current value.
    static float LoadedSize(ILoader* loader, const QString& key, float current, bool zeroMeansUnsized);

    std::vector<BookPart> parts;
    TBBox<float> modelBox = TBBox<float>::Empty();
    bool modelLoaded = false;
    // 0: the book has no size yet; its first model load gives it one.
    float width = 0.0f;
    float height = 0.0f;
    IGeneratorHost* host = nullptr;
    // Material name -> QVariant of its parameter map, handed to the model node.
    QVariantMap materials;
    std::array<ArcLengthTable, TABLE_COUNT> tables;
};
