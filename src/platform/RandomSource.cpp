/*
 * Draws fractions from Qt's shared global random generator.
 */
#include "platform/RandomSource.h"

#include <QRandomGenerator>

double SystemRandom::fraction()
{
    return QRandomGenerator::global()->generateDouble();
}
