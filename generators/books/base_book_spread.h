// A book or magazine lying open: the position it is opened at (one template model per position),
// one picture across both pages or one per page, fitting the size to the pictures, and the build
// that scales the template to the spread's width and height.
#pragma once

#include "base_book.h"

class BaseBookSpread : public BaseBook
{
    Q_OBJECT
    Q_PROPERTY(bool solidSpreadImage READ GetSolidSpreadImage WRITE SetSolidSpreadImage)
    Q_PROPERTY(int openedAt READ GetOpenedAt WRITE SetOpenedAtValue)
    Q_PROPERTY(QStringList openedAtValues READ GetOpenedAtValues)

public:
    enum eOpenedAt : int
    {
        OPENED_AT_BEGINNING = 0,
        OPENED_AT_MIDDLE = 1,
        OPENED_AT_END = 2
    };

    BaseBookSpread();

    // IGenerator
    QStringList MaterialNames() const override;
    QStringList MaterialOrder() const override;
    void BuildMesh(IMeshNodeBuilder* builder) override;

    // ISerializable
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;

    // IUserInterfaceProperties
    QList<QVariantMap> GetProperties() override;

    void CopyParametersTo(BaseBook* target) const override;

    bool GetSolidSpreadImage() const { return solidSpreadImage; }
    int GetOpenedAt() const { return openedAt; }
    QStringList GetOpenedAtValues() const { return openedAtValues; }

    // Pushes its command also when the value does not change.
    void SetSolidSpreadImage(bool value);
    // Ignored outside 0 ... 2 and for the current position; the command remembers the size, and
    // applying it loads the other template at the next build and refits the size to the pictures.
    void SetOpenedAt(eOpenedAt value);

    bool DoFitToImages(bool withUndo) override;

    // The template of a position: the prefix followed by "l", "m" or "r" and ".fbx".
    QString ModelPathFor(int position) const;

    // A part's vertices brought to the spread's size: positions x by sx, y and z by sy; normals
    // divided likewise and made unit again.
    static std::vector<Vertex> ScaleVertices(const std::vector<Vertex>& vertices, float sx, float sy);

protected:
    void SelectParts() override;

private:
    void SetOpenedAtValue(int value) { SetOpenedAt(static_cast<eOpenedAt>(value)); }

    bool solidSpreadImage = true;
    int openedAt = OPENED_AT_BEGINNING;
    QStringList openedAtValues;

    friend class SetOpenedAtCommand;
};
