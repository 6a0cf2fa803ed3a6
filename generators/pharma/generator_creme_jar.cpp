/*
 * Gives the shared base its jar label; copies take over only the dimensions.
 */
#include "generator_creme_jar.h"

GeneratorCremeJar::GeneratorCremeJar() : GeneratorPharma(QStringLiteral("jar")) {}

IGenerator* GeneratorCremeJar::Clone() const
{
    GeneratorCremeJar* copy = new GeneratorCremeJar;
    CopyDimensionsTo(copy);
    return copy;
}
