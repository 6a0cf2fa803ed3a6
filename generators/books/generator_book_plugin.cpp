/*
 * Makes the book, magazine and spread generators available in the host. On start it stores the
 * application context and then registers each class twice, as a creatable type and as a palette
 * entry with a name and an icon. Nothing is set up per document.
 */
#include "generator_book_plugin.h"

#include "generator_hard_cover.h"
#include "generator_hard_cover_spread.h"
#include "generator_magazine.h"
#include "generator_magazine_spread.h"
#include "generator_paperback.h"
#include "generator_paperback_round_corners.h"
#include "generator_paperback_spread.h"
#include "generator_stepback.h"

#include <foundation/CreatableType.h>
#include <generatorframe/plugin_context.h>

#include <vorta/Generators.h>
#include <vorta/IApplicationContext.h>

#include <QPixmap>

namespace {

// Each class's creatable type is registered right before its palette entry.
template <typename Generator> void Register(IGeneratorsRegistry* registry, const char* name, const char* icon)
{
    RegisterCreatableType<Generator>();
    // The entry is keyed by the class's own static name, so the template needs a staticClassName
    // in each generator. QPixmap requires a running GUI application, so this cannot run before one
    // exists.
    registry->RegisterGenerator(Generator::staticClassName(), name, QPixmap(icon));
}

} // namespace

void GeneratorBookPlugin::Initialize(IApplicationContext* context)
{
    SetPluginContext(context);
    IGeneratorsRegistry* registry = context->Generators();
    // A further generator needs its header included above and one such line with its palette name
    // and icon resource.
    Register<GeneratorHardCover>(registry, "Book: Hard Cover", ":/book/icon-hard-cover.png");
    Register<GeneratorPaperback>(registry, "Book: Paperback", ":/book/icon-paperback.png");
    Register<GeneratorMagazine>(registry, "Magazine", ":/book/icon-magazine.png");
    Register<GeneratorHardCoverSpread>(registry, "Book Spread: Hard Cover", ":/book/icon-hardcover-otf.png");
    Register<GeneratorPaperbackSpread>(registry, "Book Spread: Paperback", ":/book/icon-paperback-otf.png");
    Register<GeneratorMagazineSpread>(registry, "Magazine Spread", ":/book/icon-magazine-otf.png");
    Register<GeneratorStepback>(registry, "Book: Stepback", ":/book/icon-stepback.png");
    Register<GeneratorPaperbackRoundCorners>(registry, "Book: Round Corners",
                                             ":/book/icon-paperback-round-corners.png");
}

// Empty because the generators are registered once for the whole application.
void GeneratorBookPlugin::InitializeDocument(IDocumentContext*) {}
