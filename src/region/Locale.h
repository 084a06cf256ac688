#pragma once
#include <QString>

#include <functional>

class SettingsStore;

// Where the user is: the country code, and in kiosk starts the region and group, kept in
// the settings store once known; and the location key made from them.
class LocaleSettler {
public:
    using WebText = std::function<QString(const QString &)>;
    // Asks the user for a region; returns its two-letter code, or "" when none is chosen.
    using RegionPrompt = std::function<QString()>;

    LocaleSettler(SettingsStore &store, WebText fetchText, QString siteBaseUrl)
        : m_store(store), m_fetchText(std::move(fetchText)), m_siteBaseUrl(std::move(siteBaseUrl)) {}

    struct Result {
        QString locale, region, group, locationKey;
    };

    // Every start: the locale; in kiosk starts also the region (asked for under the
    // alternate brand) and the group; then the location key.
    Result settle(bool kioskMode, bool alternateBrand, const RegionPrompt &askRegion, const QString &computerName,
                  const QString &volumeSerial);
    // When the store could not keep the locale, ask again without the "XX" fallback.
    void recover(Result &result, const QString &computerName, const QString &volumeSerial);

    static QString locationKey(const QString &locale, const QString &computerName, const QString &volumeSerial);

private:
    QString askLocale();

    SettingsStore &m_store;
    WebText m_fetchText;
    QString m_siteBaseUrl;
};
