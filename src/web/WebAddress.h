#pragma once
#include <QString>

// The host part of an address: the text after "://" up to the first "/"; empty when the
// address holds no "://".
QString domainOf(const QString &address);

// True when a picture address is fetched in the background by KorvaPix, false when it is
// downloaded at once into a temporary file: only addresses whose extension (from the last
// ".", compared in lower case) is ".jpg" go to the background.
bool fetchedInBackground(const QString &address);
