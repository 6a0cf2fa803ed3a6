// The engine's output fan-out and the classification of an evaluation's result.
#include "script_engine.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Writes into a journal owned by the test, so several receivers can share one journal and the
// order across them shows. A print is recorded as name:text and an error as name!text. The journal
// pointer is not owned and must outlive the receiver.
class NamedOutput : public IScriptRunnerOutput
{
public:
    NamedOutput(const QString& name, QStringList* journal) : name(name), journal(journal) {}
    void Print(const QString& text) override
    {
        // The entry is written before the hook runs, so a hook that removes this receiver cannot
        // lose the message being delivered.
        journal->append(name + ":" + text);
        if (onPrint)
            onPrint();
    }
    void PrintError(const QString& text) override { journal->append(name + "!" + text); }

    QString name;
    QStringList* journal;
    std::function<void()> onPrint;
};

TEST(ScriptEngineOutputs, MessagesReachReceiversInRegistrationOrder)
{
    ScriptEngine engine(nullptr);
    QStringList journal;
    NamedOutput a("A", &journal), b("B", &journal);
    engine.AddOutput(&a);
    engine.AddOutput(&b);
    engine.Print("one");
    engine.PrintError("two");
    EXPECT_EQ(journal, QStringList({"A:one", "B:one", "A!two", "B!two"}));
}

// Registration keeps duplicates: after the three calls the list is A, B, A. Removing A takes out
// its first occurrence and leaves B, A, which is why the expected order is reversed.
TEST(ScriptEngineOutputs, AReceiverAddedTwiceAndRemovedOnceStillGetsEachMessageOnce)
{
    ScriptEngine engine(nullptr);
    QStringList journal;
    NamedOutput a("A", &journal), b("B", &journal);
    engine.AddOutput(&a);
    engine.AddOutput(&b);
    engine.AddOutput(&a);
    engine.RemoveOutput(&a);
    engine.Print("x");
    // The first occurrence went, so B now comes first.
    EXPECT_EQ(journal, QStringList({"B:x", "A:x"}));
}

TEST(ScriptEngineOutputs, RemovingAnUnknownReceiverChangesNothing)
{
    ScriptEngine engine(nullptr);
    QStringList journal;
    NamedOutput a("A", &journal), stranger("S", &journal);
    engine.AddOutput(&a);
    engine.RemoveOutput(&stranger);
    engine.Print("x");
    EXPECT_EQ(journal, QStringList({"A:x"}));
}

TEST(ScriptEngineOutputs, AReceiverThatLeavesWhilePrintingMissesOnlyLaterMessages)
{
    ScriptEngine engine(nullptr);
    QStringList journal;
    NamedOutput a("A", &journal), b("B", &journal);
    // The receiver unregisters itself while the engine is still handing out "first". B stands
    // behind A and must still get that message, so delivery has to survive the list shrinking
    // under it.
    a.onPrint = [&] { engine.RemoveOutput(&a); };
    engine.AddOutput(&a);
    engine.AddOutput(&b);
    engine.Print("first");
    engine.Print("second");
    EXPECT_EQ(journal, QStringList({"A:first", "B:first", "B:second"}));
}

// Messages are not kept for later: a receiver added after the print finds nothing waiting.
TEST(ScriptEngineOutputs, NothingIsDeliveredWithoutReceivers)
{
    ScriptEngine engine(nullptr);
    engine.Print("dropped");
    QStringList journal;
    NamedOutput a("A", &journal);
    engine.AddOutput(&a);
    EXPECT_TRUE(journal.isEmpty());
}

TEST(ScriptEngineResult, ExitCodeIsReportedUntilCleared)
{
    ScriptEngine engine(nullptr);
    // The script's own value, 7, is not the result. CheckResult gives the exit code, which is 0
    // until one is set.
    const QScriptValue number = engine.evaluate("7");
    EXPECT_EQ(engine.CheckResult(number), 0);
    engine.SetExitCode(5);
    EXPECT_EQ(engine.CheckResult(number), 5);
    engine.ClearExitCode();
    EXPECT_EQ(engine.CheckResult(number), 0);
}

TEST(ScriptEngineResult, AnErrorIsMinusOneWhateverTheExitCodeAndIsReportedWithItsLine)
{
    ScriptEngine engine(nullptr);
    QStringList journal;
    NamedOutput a("A", &journal);
    engine.AddOutput(&a);
    // A non-zero exit code is set first to show that an uncaught error outranks it: the result is
    // -1, not 5.
    engine.SetExitCode(5);
    const QScriptValue error = engine.evaluate("var x = 1;\n\nthrow new Error('broken');");
    EXPECT_EQ(engine.CheckResult(error), -1);
    EXPECT_EQ(journal, QStringList({"A!Exception at line 3: Error: broken\n"}));
}

TEST(ScriptEngineResult, AThrownValueThatIsNoErrorObjectIsAFailureToo)
{
    ScriptEngine engine(nullptr);
    QStringList journal;
    NamedOutput a("A", &journal);
    engine.AddOutput(&a);
    // A thrown number has no error type, so the report ends in plain "1", without the "Error: "
    // prefix an Error object brings.
    const QScriptValue thrown = engine.evaluate("throw 1");
    EXPECT_EQ(engine.CheckResult(thrown), -1);
    EXPECT_EQ(journal, QStringList({"A!Exception at line 1: 1\n"}));
}

} // namespace
