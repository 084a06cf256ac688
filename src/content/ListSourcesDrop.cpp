// Files, folders and bitmaps dropped on the window.
#include "base/FileHelpers.h"
#include "content/ListSources.h"
#include "content/ListText.h"
#include "base/EventPump.h"

using namespace FileHelpers;

void ListSources::dropFiles(const QStringList &paths, const QImage &bitmap)
{
    if (!bitmap.isNull())
        emit bitmapDropped(bitmap);
    if (paths.isEmpty())
        return;
    emit filesDropped();
    // A copy: event handlers run between items and the caller's list may not outlive them.
    const QStringList items = paths.mid(0, MaxDropItems);
    const int count = int(items.size());
    EventPump pump;
    for (int n = 1; n <= count; ++n) {
        const QString &item = items[n - 1];
        if (folderExists(item)) {
            qint32 found = 0;
            const QString files = listFiles(joinPath(item, QStringLiteral("*.jpg")), found);
            if (!files.isEmpty())
                paste(files);
        } else {
            dropFile(item, n, count);
        }
        pump.tick();
    }
    // The window fits what it now shows, whether or not the last item brought a picture.
    m_navigator.showCurrent(Navigator::ShowFit::FitOnly);
}

void ListSources::dropFile(const QString &name, int n, int count)
{
    // Appended before it is shown, so its picture size lands on its own entry.
    if (!m_navigator.append(name))
        return;
    m_navigator.setCurrentIndex(m_list.lastIndex);
    if (n == count)
        m_navigator.showCurrent(Navigator::ShowFit::NoFit);
}

Qt::DropAction ListSources::dropAction(bool offersBitmap, Qt::DropActions offered)
{
    if (offersBitmap)
        return Qt::IgnoreAction;
    return offered.testFlag(Qt::CopyAction) ? Qt::CopyAction : Qt::IgnoreAction;
}
