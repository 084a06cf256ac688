#pragma once
#include "config/Sites.h"

#include <QDateTime>
#include <QString>

#include <optional>

class Clock;
class RandomSource;
class SettingsStore;
class SystemInfo;
class WebClient;

// What the window knows about its user and itself, for the variables that name it.
struct VariableContext {
    QString locale;        // two-letter code, "XX" when unknown
    QString region;
    QString group;
    QString locationKey;   // 32 lower-case hexadecimal digits
    QString programFolder; // the folder the program runs from, for %domain0%
};

// Expands the template variables of a picture source: dates, random draws, folders,
// settings, the content bases and the answers of the product web site.
class TemplateVariables {
public:
    TemplateVariables(const Clock &clock, RandomSource &random, const SettingsStore &settings,
                      const SystemInfo &system, Sites sites, WebClient &web);

    // Replaces the variables in the text and returns the result. Each variable is
    // recognised only as written (letter case included), drawn once and put at every
    // place it occurs; a text without variables costs no web request. The answer of
    // %wall% is expanded once more, but never a second %wall% inside it. A text that
    // begins with "?" becomes the site's source for that keyword.
    // When %iHour% or %iDayQ% gets no number from the site the expansion fails: the
    // result is empty, the text is left as it was, and the caller drops its load.
    std::optional<QString> fillVariables(QString &text, const VariableContext &context);

private:
    enum class Var;
    std::optional<QString> expand(QString text, const VariableContext &context, bool withWall);
    std::optional<QString> valueOf(Var var, const QDateTime &now, const VariableContext &context);
    QString ask(const QString &address);

    const Clock &m_clock;
    RandomSource &m_random;
    const SettingsStore &m_settings;
    const SystemInfo &m_system;
    Sites m_sites;
    WebClient &m_web;
};
