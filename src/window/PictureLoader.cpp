#include "window/PictureLoader.h"

#include "app/Captions.h"
#include "app/MirrorState.h"
#include "window/FileHelpers.h"
#include "window/PictureDecoder.h"

#include <cmath>

bool PictureLoader::loadLocal(const QString &path, QImage &into, bool *overWhite)
{
    const QString ext = FileHelpers::FileExt(path.toLower());
    const bool gdip = ext == QLatin1String(".tmp") || ext == QLatin1String(".png");
    if (overWhite)
        *overWhite = gdip;
    if (gdip)
        return PictureDecoder::loadOverBackground(path, White, into);
    if (path.isEmpty()) {
        into = QImage();
        return true;
    }
    return PictureDecoder::loadStandard(path, into);
}

void PictureLoader::GetPictureURL(const QString &source)
{
    m_host.dropLoadedCopy();
    m_state.pictureReady = false;

    const std::optional<QString> expanded = m_host.FillVariables(source);
    if (!expanded)
        return;
    QString text = *expanded;

    if (FileHelpers::IsURL(text)) {
        if (!m_host.GetWebJpeg(text))
            return;
    } else {
        QImage picture;
        bool overWhite = false;
        if (!loadLocal(text, picture, &overWhite))
            return; // the surface keeps its picture; nothing else changes
        m_host.setPicture(std::move(picture));
        if (overWhite)
            m_host.showWindow();
        m_state.pictureReady = true;
        m_host.showWindow();
    }

    ContentList &list = m_state.content;
    ContentEntry &entry = list.current();
    const QSize size = m_host.pictureSizeTwips();
    if (list.valid(list.currentIndex)) {
        entry.widthTwips = size.width();
        entry.heightTwips = size.height();
        if (entry.zoomed)
            m_host.keepLoadedCopy();
    }
    m_host.hideDragText();
    // At every index, the first included: a list that comes back to its first entry must
    // not keep the caption of the picture shown before.
    m_host.setCaption(ShowCaption(entry.source));
    if (m_state.flagWindowUsed)
        m_host.LoadMirrorPic(FileHelpers::FileNameOnly(entry.source, true).left(2));
}

void PictureLoader::GetPictureURL2(const QString &source, const std::function<void(QImage &&)> &into)
{
    const std::optional<QString> expanded = m_host.FillVariables(source);
    if (!expanded)
        return;
    QString text = *expanded;
    if (FileHelpers::IsURL(text)) {
        m_host.GetWebJpeg(text);
        return;
    }
    QImage picture;
    bool overWhite = false;
    if (!loadLocal(text, picture, &overWhite))
        return;
    into(std::move(picture));
    if (overWhite)
        m_host.showWindow();
    m_state.pictureReady = true;
    m_host.showWindow();
}
