// "Book: Paperback": a flat-spine paperback closed, with its front cover opened a bit, or opened;
// each pose is a template model of its own.
#pragma once

#include "base_standing_book.h"

class GeneratorPaperback : public BaseStandingBook
{
    Q_OBJECT
    Q_PROPERTY(int type READ GetType WRITE SetTypeValue)
    Q_PROPERTY(QStringList typeValues READ GetTypeValues)

public:
    enum eType : int
    {
        TYPE_CLOSED = 0,
        TYPE_OPENED_A_BIT = 1,
        TYPE_OPENED = 2
    };

    static const char* staticClassName() { return "generator.Book.Paperback"; }

    Q_INVOKABLE GeneratorPaperback();

    IGenerator* Clone() const override;
    const char* ClassName() const override { return staticClassName(); }
    void Save(ISaver* saver) override;
    void Load(ILoader* loader) override;
    QObject* CreateScriptObject() override;

    int GetType() const { return type; }
    QStringList GetTypeValues() const { return typeValues; }
    // Nothing for the current pose; applying another loads its model at the next build.
    void SetType(eType value);

protected:
    const char* DisplayName() const override { return "Paperback Book"; }
    const char* ModelPath() const override;
    void AddPropertiesAfterFit(PropertiesListBuilder& list) override;

private:
    // The properties list's write: values outside the three poses are ignored.
    void SetTypeValue(int value);

    int type = TYPE_CLOSED;
    QStringList typeValues;
};
