#pragma once
#include <QString>

class Clock;
class RandomSource;

// The present local date and time as "yyyymmdd-hhmmss" (hours 0-23).
QString timeStamp(const Clock &clock);
// The present local date as "yyyymmdd".
QString dayStamp(const Clock &clock);

// A whole number from 0 to 9.
int randomDigit(RandomSource &random);
// A whole number from lower to upper, both included.
int randomNumber(RandomSource &random, int lower, int upper);

// The root of a path: "/" for an absolute path; for a network path "//server/share/..."
// the text before its fourth "/" ("//server/share"), empty when it has fewer than four;
// empty for a relative path.
QString rootPath(const QString &path);
