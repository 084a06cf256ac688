#pragma once
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

// Decodes the pictures next to the one on show in the background, so stepping to one shows
// it at once. It holds at most a few pictures within a byte budget, forgets every picture
// it is not asked to keep, and never serves a picture whose file has changed since it was
// read. Nothing here waits for a picture that has not started decoding: the caller then
// decodes it itself, so a slow or failing neighbour costs the window nothing.
class Preloader {
public:
    using Decoder = std::function<bool(const QString &path, QImage &into)>;

    // Two pictures or 512 MB, whichever is smaller.
    static constexpr qint64 DefaultBudgetBytes = qint64(512) * 1024 * 1024;
    static constexpr int DefaultMostPictures = 2;

    explicit Preloader(Decoder decoder, qint64 budgetBytes = DefaultBudgetBytes,
                       int mostPictures = DefaultMostPictures);
    ~Preloader();
    Preloader(const Preloader &) = delete;
    Preloader &operator=(const Preloader &) = delete;

    // Plain local files only: web addresses and sources with template variables are read
    // when they are shown, as their content may differ by then.
    static bool preloadable(const QString &source);

    // Keeps these pictures, decoding those not held yet in this order, and drops the rest.
    // Sources that cannot be preloaded are passed over.
    void keepOnly(const QStringList &sources);
    // The picture decoded for source, handed over (the preloader keeps no copy). Waits for
    // a decode already running, since starting anew would take longer; nullopt when the
    // picture is not held, did not decode, or its file changed since it was read.
    std::optional<QImage> take(const QString &source);
    // Waits until no decode runs or waits to run.
    void waitForIdle();
    qint64 bytesHeld() const;
    int picturesHeld() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::unique_ptr<QThreadPool> m_pool;
    Decoder m_decoder;
};
