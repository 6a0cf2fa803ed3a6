// Clock seeding of the random-number generator.
#include <foundation/Random.h>

#include <QDateTime>

Random::Random() : m_state(uint32_t(QDateTime::currentMSecsSinceEpoch())) {}
