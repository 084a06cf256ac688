#pragma once
#include "config/ProfileFile.h"

#include <QList>
#include <QString>

#include <utility>

// The per-user settings shared with the main application: named text values, where a
// missing value reads as the empty text.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString value(const QString &key) const = 0;
    virtual void setValue(const QString &key, const QString &value) = 0;

    // A value that holds no number counts as 0.
    qint64 number(const QString &key) const;
};

// Decimal text as a whole number; anything that is not one counts as 0.
qint64 numberOrZero(const QString &text);

// One INI file under $XDG_CONFIG_HOME, section [Korva]. Every read looks at the file
// afresh, so values that other processes write are seen at once; writers take turns under
// a lock and replace the file in one step, so no write ever loses another value. Names
// match without regard to case. A value keeps its blanks and quotes: one that begins or
// ends with a blank or a quote is written inside double quotes, which reading removes.
class FileSettingsStore final : public SettingsStore {
public:
    explicit FileSettingsStore(QString path = defaultPath());
    static QString defaultPath();
    QString path() const { return m_path; }

    QString value(const QString &key) const override;
    void setValue(const QString &key, const QString &value) override;

    // For a short run of many reads and writes, such as a start: the reads answer from one
    // reading of the file (and the values written meanwhile), the writes go out together
    // in one rewrite at the end. Outside a batch every read looks afresh again.
    void beginBatch();
    void endBatch();

private:
    QString m_path;
    bool m_batching = false;
    mutable ProfileFile m_batchReader{QString()};
    QList<std::pair<QString, QString>> m_pending;
};

// A batch of the store for as long as it lives.
class SettingsBatch {
public:
    explicit SettingsBatch(FileSettingsStore *store) : m_store(store)
    {
        if (m_store)
            m_store->beginBatch();
    }
    ~SettingsBatch() { end(); }
    SettingsBatch(const SettingsBatch &) = delete;
    SettingsBatch &operator=(const SettingsBatch &) = delete;
    void end()
    {
        if (m_store)
            std::exchange(m_store, nullptr)->endBatch();
    }

private:
    FileSettingsStore *m_store;
};
