/*
 * Makes the format known to the host in two stages. The constructor registers the creatable types,
 * both container adapters included; Initialize then enters the saver and the loader with the
 * context's serializers, under the class names that the two types report about themselves.
 */
#include "format_project_plugin.h"

#include "serialization_adapters.h"
#include "xml_loading_format.h"
#include "xml_saving_format.h"

#include <foundation/CreatableType.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Serialization.h>

namespace {

// Built in one place, so that the saver's and the loader's entries describe the same format.
SerializerFormat ProjectFormat()
{
    return SerializerFormat{QStringLiteral("Cartana Project"), QStringLiteral("document/cartana"),
                            QStringLiteral("cartana")};
}

} // namespace

FormatProjectPlugin::FormatProjectPlugin()
{
    RegisterCreatableType<QObjectListSerializationAdapter>();
    RegisterCreatableType<QVariantMapSerializationAdapter>();
    RegisterCreatableType<XmlLoadingFormat>();
    RegisterCreatableType<XmlSavingFormat>();
}

FormatProjectPlugin::~FormatProjectPlugin() = default;

void FormatProjectPlugin::Initialize(IApplicationContext* context)
{
    context->Serializers()->RegisterSaver(QString::fromLatin1(XmlSavingFormat::staticClassName()),
                                          ProjectFormat());
    context->Serializers()->RegisterLoader(QString::fromLatin1(XmlLoadingFormat::staticClassName()),
                                           ProjectFormat());
}

void FormatProjectPlugin::InitializeDocument(IDocumentContext*) {}
