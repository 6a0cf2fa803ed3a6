// The spreads' script objects: reading, the checked writes through the undoable setters, the
// position names and fitting.
#include "script_case.h"

#include "generator_hard_cover_spread.h"
#include "generator_magazine_spread.h"
#include "generator_paperback_spread.h"

namespace {

// Adds nothing to BookTest; it gives these tests a suite name of their own.
class BookSpreadScript : public BookTest
{
};

// The starting state for the script cases. A refused write must leave the width at 20 and the
// height at 14, which is what the failing rows expect. Taking the base class lets one function
// serve all three spreads.
void SizeAndPositionOf(BaseBookSpread& spread)
{
    spread.SetWidth(20.0f);
    spread.SetHeight(14.0f);
}

TEST_F(BookSpreadScript, WritesAreCheckedAndUndoable)
{
    // Each row gives the script, the expected error text or null for success, the property to read
    // afterwards, its value, and the number of undo commands pushed. Rows start afresh: 'begin'
    // pushes nothing although the row before it chose 'end'. Both limits of the size range are
    // allowed, so 0.1 and 2000 are taken while 0.05 and 2000.5 are refused. Position names are
    // case-sensitive.
    RunScriptCases<GeneratorPaperbackSpread>(
        {
            {"book.openedAt = 'middle'", nullptr, "openedAt", 1, 1},
            {"book.openedAt = 'end'", nullptr, "openedAt", 2, 1},
            {"book.openedAt = 'begin'", nullptr, "openedAt", 0, 0},
            {"book.openedAt = 'Middle'", "Incorrect value 'Middle' for property 'openedAt'", "openedAt", 0,
             0},
            {"book.openedAt = 'centre'", "Incorrect value 'centre' for property 'openedAt'", "openedAt", 0,
             0},
            {"book.width = 0.05", "width", "width", 20.0f, 0},
            {"book.width = 2000", nullptr, "width", 2000.0f, 1},
            {"book.width = 2000.5", "width", "width", 20.0f, 0},
            {"book.height = 0.1", nullptr, "height", 0.1f, 1},
            {"book.height = 'tall'", "height", "height", 14.0f, 0},
            {"book.solidSpreadImage = false", nullptr, "solidSpreadImage", false, 1},
            // The current value still pushes a command that changes nothing.
            {"book.solidSpreadImage = true", nullptr, "solidSpreadImage", true, 1},
            {"book.solidSpreadImage = 3", "solidSpreadImage", "solidSpreadImage", true, 0},
            // Without pictures there is nothing to fit.
            {"book.fitToImages()", nullptr, "width", 20.0f, 0},
        },
        SizeAndPositionOf);
}

TEST_F(BookSpreadScript, ReadingGivesTheGeneratorsValues)
{
    // The scripts check the values themselves and throw on a mismatch, so a row without an
    // expected error passes only if the reads were right.
    RunScriptCases<GeneratorMagazineSpread>(
        {
            {"if (book.openedAt !== 'begin') throw 'position ' + book.openedAt", nullptr, "openedAt", 0, 0},
            {"if (book.width !== 20 || book.height !== 14) throw 'size'", nullptr, "width", 20.0f, 0},
            {"if (book.solidSpreadImage !== true) throw 'pages'", nullptr, "solidSpreadImage", true, 0},
            {"book.openedAt = 'end'; if (book.openedAt !== 'end') throw 'read back'", nullptr, "openedAt", 2,
             1},
        },
        SizeAndPositionOf);
}

TEST_F(BookSpreadScript, TheHardCoverAddsItsJacket)
{
    // The jacket starts hidden, and writing false again still pushes one command. The string 'yes'
    // is refused rather than converted to true.
    RunScriptCases<GeneratorHardCoverSpread>(
        {
            {"book.showDustJacket = true", nullptr, "showDustJacket", true, 1},
            {"book.showDustJacket = false", nullptr, "showDustJacket", false, 1},
            {"book.showDustJacket = 'yes'", "showDustJacket", "showDustJacket", false, 0},
            {"if (book.showDustJacket !== false) throw 'read'", nullptr, "showDustJacket", false, 0},
            {"book.openedAt = 'middle'", nullptr, "openedAt", 1, 1},
        },
        SizeAndPositionOf);
}

TEST_F(BookSpreadScript, FittingFromAScriptIsOneUndoStep)
{
    // Declared before the spread and the engine so that it is destroyed after both; the spread
    // works through this host.
    RecordingGeneratorHost undo;
    GeneratorPaperbackSpread spread;
    spread.SetHost(&undo);
    SizeAndPositionOf(spread);
    undo.SetImageSize("Spread", QSizeF(26, 20));
    QScriptEngine engine;
    // With ScriptOwnership the engine deletes the script object, so nothing here has to.
    engine.globalObject().setProperty(
        "book", engine.newQObject(spread.CreateScriptObject(), QScriptEngine::ScriptOwnership));
    // The host was already set when the size was given, so pushes are counted from this point. The
    // fit then takes the size from 20 x 14 to 26 x 20 in one command, and one undo restores it.
    const int before = undo.pushCount;
    engine.evaluate("book.fitToImages()");
    EXPECT_FALSE(engine.hasUncaughtException());
    EXPECT_EQ(undo.pushCount, before + 1);
    EXPECT_EQ(spread.GetWidth(), 26.0f);
    undo.stack.undo();
    EXPECT_EQ(spread.GetWidth(), 20.0f);
}

} // namespace
