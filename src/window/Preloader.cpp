/*
 * Decodes files beside the current picture in the background so a later load can take them
 * ready-made. The entries and the byte count live in one State, which is guarded by one mutex and
 * shared with every queued task. keepOnly drops entries that are no longer wanted and queues new
 * ones on a single-thread pool. take hands over a finished picture, waits for one still decoding,
 * and refuses it if the file has changed since it was read. Each entry is dropped once it is taken
 * or no longer wanted.
 */
#include "window/Preloader.h"

#include "window/WindowLog.h"

#include "base/FileHelpers.h"
#include "base/PictureDecoder.h"

#include <QFile>
#include <QThreadPool>

#include <sys/stat.h>

#include <condition_variable>
#include <list>
#include <mutex>

namespace {

// What tells one version of a file from another: a file rewritten in place changes its
// times or size, one put there by a rename its inode.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    timespec changed{};

    // Gives nullopt when stat fails or the path is not a regular file, so a preload of a directory
    // or device fails at once.
    static std::optional<FileStamp> of(const QString &path)
    {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
            return std::nullopt;
        return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    }
    bool operator==(const FileStamp &o) const
    {
        // Nanoseconds are compared too, so two writes within the same second still differ on a
        // file system that records them.
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec
            && modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec
            && changed.tv_nsec == o.changed.tv_nsec;
    }
};

} // namespace

struct Preloader::State {
    // An entry goes from Waiting to Decoding to Ready or Failed; drop can make it Dropped from any
    // of these, and a task that finds it no longer Decoding stops.
    enum class Status { Waiting, Decoding, Ready, Failed, Dropped };
    struct Entry {
        QString source;
        Status status = Status::Waiting;
        FileStamp stamp;
        QImage picture;
        qint64 bytes = 0; // counted against the budget: reserved while decoding, then held
    };

    std::mutex lock;
    std::condition_variable settled;
    std::list<std::shared_ptr<Entry>> entries;
    qint64 budget = 0;
    int mostPictures = 0;
    // The sum of every entry's bytes, including reservations for decodes still running.
    qint64 bytes = 0;

    // With the lock held.
    void drop(const std::shared_ptr<Entry> &entry)
    {
        // Only a Ready entry's bytes are given back here; a Decoding entry's reservation stays in
        // the total until its task's settle subtracts it.
        if (entry->status == Status::Ready) {
            bytes -= entry->bytes;
            entry->bytes = 0;
            entry->picture = QImage();
        }
        // A running decode gives its reservation back when it ends.
        entry->status = Status::Dropped;
        // The task still holds its own shared_ptr, so the entry outlives its removal from the
        // list.
        entries.remove(entry);
    }
};

Preloader::Preloader(Decoder decoder, qint64 budgetBytes, int mostPictures)
    : m_state(std::make_shared<State>()), m_pool(std::make_unique<QThreadPool>()), m_decoder(std::move(decoder))
{
    m_state->budget = budgetBytes;
    m_state->mostPictures = mostPictures;
    // One neighbour at a time: the window's own decode and paint keep the other core.
    m_pool->setMaxThreadCount(1);
}

Preloader::~Preloader()
{
    {
        std::lock_guard guard(m_state->lock);
        // Each drop removes the front entry, so the loop ends.
        while (!m_state->entries.empty())
            m_state->drop(m_state->entries.front());
    }
    // Queued tasks that have not started are discarded; a running one finishes, finds its entry
    // Dropped and keeps nothing.
    m_pool->clear();
    m_pool->waitForDone();
}

bool Preloader::preloadable(const QString &source)
{
    return !source.isEmpty() && !source.contains(u'%') && !FileHelpers::isUrl(source);
}

void Preloader::keepOnly(const QStringList &sources)
{
    using Status = State::Status;
    std::vector<std::shared_ptr<State::Entry>> started;
    {
        std::lock_guard guard(m_state->lock);
        // The iterator moves on before drop removes the entry it points to.
        for (auto it = m_state->entries.begin(); it != m_state->entries.end();) {
            const auto entry = *it++;
            if (!sources.contains(entry->source))
                m_state->drop(entry);
        }
        for (const QString &source : sources) {
            // Entries already held count towards the limit, and sources are taken in order, so
            // earlier ones win: with a limit of 2 and two kept, nothing new starts.
            if (int(m_state->entries.size()) >= m_state->mostPictures)
                break;
            if (!preloadable(source))
                continue;
            const bool held = std::any_of(m_state->entries.begin(), m_state->entries.end(),
                                          [&](const auto &entry) { return entry->source == source; });
            if (held)
                continue;
            auto entry = std::make_shared<State::Entry>();
            entry->source = source;
            m_state->entries.push_back(entry);
            started.push_back(entry);
        }
    }

    // Tasks are queued outside the lock; with one thread they run in the order queued.
    for (const auto &entry : started) {
        m_pool->start([state = m_state, entry, decoder = m_decoder] {
            {
                std::lock_guard guard(state->lock);
                // The entry may have been taken or dropped before its turn came.
                if (entry->status != Status::Waiting)
                    return;
                entry->status = Status::Decoding;
            }
            // Returns the reservation first, then checks the decoded picture's real size against
            // the budget. For example, with a 100 MB budget, 60 MB held and a 45 MB result, 105 MB
            // would be over, so the entry fails.
            const auto settle = [&](Status status) {
                {
                    std::lock_guard guard(state->lock);
                    state->bytes -= entry->bytes;
                    entry->bytes = 0;
                    if (entry->status == Status::Decoding) {
                        entry->status = status;
                        if (status == Status::Ready) {
                            entry->bytes = entry->picture.sizeInBytes();
                            // Decoders may take more than the header promised.
                            if (state->bytes + entry->bytes > state->budget) {
                                entry->status = Status::Failed;
                                entry->bytes = 0;
                            } else {
                                state->bytes += entry->bytes;
                                qCDebug(windowLog).noquote() << "preloaded" << entry->source;
                            }
                        }
                    }
                    // A failed or dropped entry keeps no pixels.
                    if (entry->status != Status::Ready)
                        entry->picture = QImage();
                }
                state->settled.notify_all();
            };

            const std::optional<FileStamp> stamp = FileStamp::of(entry->source);
            if (!stamp)
                return settle(Status::Failed);
            entry->stamp = *stamp;
            // The header says what the picture will take: one that would overrun the
            // budget is not read at all.
            const QSize size = PictureDecoder::headerSize(entry->source);
            // Four bytes a pixel, so 4000×3000 reserves 48,000,000 bytes; an unreadable header
            // reserves 0 and only the real size is checked at settle.
            const qint64 expected = size.isValid() ? qint64(size.width()) * size.height() * 4 : 0;
            {
                std::lock_guard guard(state->lock);
                if (entry->status != Status::Decoding)
                    return;
                if (state->bytes + expected > state->budget) {
                    qCDebug(windowLog).noquote() << "not preloading" << entry->source << "- over the memory budget";
                    entry->status = Status::Failed;
                    state->settled.notify_all();
                    return;
                }
                entry->bytes = expected;
                state->bytes += expected;
            }
            QImage picture;
            // Decoded without the lock, so take and keepOnly are not held up meanwhile.
            const bool decoded = decoder(entry->source, picture);
            {
                std::lock_guard guard(state->lock);
                // A picture decoded for an entry dropped meanwhile is discarded here.
                if (entry->status == Status::Decoding)
                    entry->picture = std::move(picture);
            }
            settle(decoded ? Status::Ready : Status::Failed);
        });
    }
}

std::optional<QImage> Preloader::take(const QString &source)
{
    using Status = State::Status;
    QImage picture;
    FileStamp stamp;
    {
        std::unique_lock guard(m_state->lock);
        const auto it = std::find_if(m_state->entries.begin(), m_state->entries.end(),
                                     [&](const auto &entry) { return entry->source == source; });
        if (it == m_state->entries.end())
            return std::nullopt;
        const std::shared_ptr<State::Entry> entry = *it;
        // One still waiting for its turn is read by the caller, which is quicker; one being
        // read is nearer its end than a fresh read would be.
        if (entry->status == Status::Decoding)
            m_state->settled.wait(guard, [&] { return entry->status != Status::Decoding; });
        // A Waiting entry is not awaited: it is dropped below, and its task returns when its turn
        // comes.
        if (entry->status == Status::Ready) {
            picture = std::move(entry->picture);
            stamp = entry->stamp;
        }
        // The entry goes whatever its status, so a second take of the same source gives nullopt.
        m_state->drop(entry);
    }
    if (picture.isNull())
        return std::nullopt;
    const std::optional<FileStamp> now = FileStamp::of(source);
    // The file is stat'ed again outside the lock; any change since the stamp taken before decoding
    // discards the picture.
    if (!now || !(*now == stamp)) {
        qCDebug(windowLog).noquote() << "not using the preloaded" << source << "- the file has changed";
        return std::nullopt;
    }
    return picture;
}

void Preloader::waitForIdle()
{
    // Waits for the running task and any still queued.
    m_pool->waitForDone();
}

qint64 Preloader::bytesHeld() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->bytes;
}

int Preloader::picturesHeld() const
{
    std::lock_guard guard(m_state->lock);
    // Only Ready entries count; those waiting or decoding do not.
    return int(std::count_if(m_state->entries.begin(), m_state->entries.end(),
                             [](const auto &entry) { return entry->status == State::Status::Ready; }));
}
