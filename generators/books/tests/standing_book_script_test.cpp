// The standing books' script objects: the common properties and those of the hard cover, the
// paperback and the stepback.
#include "script_case.h"

#include "generator_hard_cover.h"
#include "generator_magazine.h"
#include "generator_paperback.h"
#include "generator_paperback_round_corners.h"
#include "generator_stepback.h"

#include <QMetaObject>

namespace {

class StandingBookScript : public BookTest
{
};

// Passed as `prepare`, it runs after the host is attached but before the commands are counted, so
// these three setters do not add to a case's pushes. A refused size must leave the values set
// here. Taking the base class lets it serve every generator in this file.
void Sized(BaseStandingBook& book)
{
    book.SetWidth(12);
    book.SetHeight(20);
    book.SetThickness(2);
}

TEST_F(StandingBookScript, TheCommonProperties)
{
    // Both ends of the range are allowed: 2000 and 0.1 pass, 2001 and 0.05 do not. Values of the
    // wrong type are refused rather than converted, so 1 is no substitute for true. Smart scaling
    // is already off in a magazine, yet setting it to false still pushes a command. Without
    // pictures, fitToImages raises no error and changes nothing.
    RunScriptCases<GeneratorMagazine>(
        {
            {"book.width = 2000", nullptr, "width", 2000.0f, 1},
            {"book.width = 0.05", "width", "width", 12.0f, 0},
            {"book.height = 2001", "height", "height", 20.0f, 0},
            {"book.thickness = 0.1", nullptr, "thickness", 0.1f, 1},
            {"book.thickness = 0", "thickness", "thickness", 2.0f, 0},
            {"book.thickness = 'thick'", "thickness", "thickness", 2.0f, 0},
            {"book.solidCoverImage = true", nullptr, "solidCoverImage", true, 1},
            {"book.smartScaling = false", nullptr, "smartScaling", false, 1},
            {"book.smartScaling = 1", "smartScaling", "smartScaling", false, 0},
            {"if (book.width !== 12 || book.thickness !== 2 || book.smartScaling !== false) throw 'read'",
             nullptr, "width", 12.0f, 0},
            {"book.fitToImages()", nullptr, "width", 12.0f, 0},
        },
        Sized);
}

TEST_F(StandingBookScript, TheHardCoversJacketAndSpine)
{
    // The flaps' width can be set while the jacket is hidden. The reading case throws when a value
    // differs, which fails it because it expects no error.
    RunScriptCases<GeneratorHardCover>(
        {
            {"book.showDustJacket = true", nullptr, "showDustJacket", true, 1},
            {"book.flatSpine = true", nullptr, "flatSpine", true, 1},
            {"book.flatSpine = 'flat'", "flatSpine", "flatSpine", false, 0},
            {"book.flapsWidth = 12", nullptr, "flapsWidth", 12.0f, 1},
            // 0 is in the script's range; the setter keeps the smallest width it allows.
            {"book.flapsWidth = 0", nullptr, "flapsWidth", 0.0001f, 1},
            {"book.flapsWidth = -1", "flapsWidth", "flapsWidth", 7.0f, 0},
            {"book.flapsWidth = 2001", "flapsWidth", "flapsWidth", 7.0f, 0},
            {"if (book.flapsWidth !== 7 || book.smartScaling !== true) throw 'read'", nullptr, "flapsWidth",
             7.0f, 0},
        },
        Sized);
}

TEST_F(StandingBookScript, ThePosesByTheirScriptNames)
{
    // Scripts use names, while the property holds the number. The names must match exactly,
    // including case, and the error repeats the refused value. 'closed' is the initial pose, so it
    // pushes nothing.
    const std::vector<ScriptCase> cases = {
        {"book.type = 'opened'", nullptr, "type", 2, 1},
        {"book.type = 'opened a bit'", nullptr, "type", 1, 1},
        {"book.type = 'closed'", nullptr, "type", 0, 0},
        {"book.type = 'Opened'", "Incorrect value 'Opened' for property 'type'", "type", 0, 0},
        {"book.type = 'open'", "Incorrect value 'open' for property 'type'", "type", 0, 0},
        {"book.type = 'opened'; if (book.type !== 'opened') throw 'read ' + book.type", nullptr, "type", 2,
         1},
    };
    {
        // The block ends this trace before the stepback's cases run.
        SCOPED_TRACE("paperback");
        RunScriptCases<GeneratorPaperback>(cases, Sized);
    }
    {
        SCOPED_TRACE("stepback");
        RunScriptCases<GeneratorStepback>(cases, Sized);
    }
}

TEST_F(StandingBookScript, TheStepbacksWidth)
{
    // A new stepback has width 0, below the smallest the setter allows. Setting 0 therefore
    // changes it to 0.0001 and pushes a command, while a refused value leaves the 0.
    RunScriptCases<GeneratorStepback>(
        {
            {"book.stepbackWidth = 6", nullptr, "stepbackWidth", 6.0f, 1},
            {"book.stepbackWidth = 0", nullptr, "stepbackWidth", 0.0001f, 1},
            {"book.stepbackWidth = -2", "stepbackWidth", "stepbackWidth", 0.0f, 0},
            {"book.stepbackWidth = 'wide'", "stepbackWidth", "stepbackWidth", 0.0f, 0},
        },
        Sized);
}

TEST_F(StandingBookScript, EachBookHasTheScriptObjectOfItsKind)
{
    const struct
    {
        // Creates a new book that the caller must delete.
        std::function<BaseStandingBook*()> make;
        const char* className;
    } cases[] = {
        {[] { return new GeneratorHardCover; }, "JSGeneratorHardCover"},
        {[] { return new GeneratorPaperback; }, "JSGeneratorPaperback"},
        {[] { return new GeneratorStepback; }, "JSGeneratorStepback"},
        {[] { return new GeneratorMagazine; }, "JSStandingBook"},
        {[] { return new GeneratorPaperbackRoundCorners; }, "JSStandingBook"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        std::unique_ptr<BaseStandingBook> book(c.make());
        // Declared after the book, so the script object is destroyed before it.
        std::unique_ptr<QObject> script(book->CreateScriptObject());
        EXPECT_STREQ(script->metaObject()->className(), c.className);
        // Without a parent the object belongs to whoever asked for it, so RunScriptCases can hand
        // it over to the script engine.
        EXPECT_EQ(script->parent(), nullptr);
        // Both lookups give -1 when nothing is found, and they include inherited members, so they
        // hold for the derived script classes too.
        EXPECT_GE(script->metaObject()->indexOfProperty("smartScaling"), 0);
        EXPECT_GE(script->metaObject()->indexOfMethod("fitToImages()"), 0);
    }
}

} // namespace
