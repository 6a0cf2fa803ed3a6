// "Book: Stepback": a paperback whose front carries a shorter outer panel, the stepback, from the
// spine across part of the front; the rest of the front cover shows beside it. Three poses like
// the paperback, each a template model of its own.
#pragma once

#include "base_standing_book.h"

class GeneratorStepback : public BaseStandingBook
{
    Q_OBJECT
    Q_PROPERTY(float stepbackWidth READ GetStepbackWidth WRITE SetStepbackWidth)
    Q_PROPERTY(int type READ GetType WRITE SetTypeValue)
    Q_PROPERTY(QStringList typeValues READ GetTypeValues)

public:
    enum eType : int
    {
        TYPE_CLOSED = 0,
        TYPE_OPENED_A_BIT = 1,
        TYPE_OPENED = 2
    };

    static const char* staticClassName() { return "generator.Book.Stepback"; }

    Q_INVOKABLE GeneratorStepback();

    IGenerator* Clone() const override;
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;
    QObject* CreateScriptObject() override;

    float GetStepbackWidth() const { return stepbackWidth; }
    int GetType() const { return type; }
    QStringList GetTypeValues() const { return typeValues; }
    // Undoable; a value not above 0 becomes 0.0001.
    void SetStepbackWidth(float value);
    // Nothing for the current pose; applying another loads its model at the next build.
    void SetType(eType value);

    // The cover pictures as for every standing book, and the stepback's width from its own.
    bool DoFitToImages(bool withUndo) override;

    // Gives the panel (the parts of material "Stepback" and the part "StepbackBack") the stepback
    // width along the cover, at most the book's width, with its spine edge on the book's lowest x.
    static void ResizePanel(std::vector<BookPart>& parts, float stepbackWidth);

protected:
    const char* DisplayName() const override { return "Stepback Book"; }
    const char* ModelPath() const override;
    void OnInitialSizesTaken() override;
    void SelectParts() override;
    void AddPropertiesBeforeFit(PropertiesListBuilder& list) override;
    void AddPropertiesAfterFit(PropertiesListBuilder& list) override;

private:
    void SetTypeValue(int value);

    float stepbackWidth = 0.0f;
    int type = TYPE_CLOSED;
    QStringList typeValues;
};
