#pragma once
#include <QWidget>

class PictureView;

// The Dovodi window: borderless, black, above other windows, the size of its picture.
class MirrorWindow final : public QWidget {
public:
    explicit MirrorWindow(QWidget *parent = nullptr);
    bool showPicture(const QString &path);

private:
    PictureView *m_view;
};
