#pragma once
#include <QString>

// Addresses of the product web services (scheme and host, no trailing slash). They are
// configuration: defaults that point at the local stand-in, then the per-user file
// $XDG_CONFIG_HOME/korva/sites.ini ([Sites] Product=, Secondary=, Maker=, Fourth=,
// Fifth=, Sixth=, Flag=), then KORVA_SITE_BASE for all of them, then one variable per
// site (KORVA_SITE_PRODUCT, ...) which wins over everything. Nothing points at an
// outside host unless the user says so.
struct Sites {
    QString product;
    QString secondary;
    QString maker;
    QString fourth;
    QString fifth;
    QString sixth;
    QString flag;

    static constexpr char DefaultBase[] = "http://127.0.0.1:47411";

    static Sites load();
    static QString filePath();
    // Content bases 1 to 6, each followed by "/content"; empty for any other number.
    QString contentBase(int n) const;
    // The product site's host name, for the texts that show it.
    QString productHost() const;
};
