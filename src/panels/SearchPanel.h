#pragma once

#include <QFrame>
#include <QSize>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class DisplaySurface;
class ListSources;
class SettingsStore;
class SystemInfo;

// The search panel; while it is open the keys type into it.
class PanelCommands {
public:
    virtual ~PanelCommands() = default;
    virtual bool searchPanelVisible() const = 0;
    virtual void openSearchPanel() = 0;
    virtual void runSearch() = 0;
    virtual void closeSearchPanel() = 0;
};

// The image search panel laid over the window: a word, a folder (documents, desktop,
// pictures, or a typed path) and a type (JPEG or PNG) make a file pattern, and the matching
// pictures become the content list. A window smaller than the panel takes the panel's size
// while it is open and gets its own back when it closes.
class SearchPanel final : public QFrame, public PanelCommands {
    Q_OBJECT
public:
    struct Services {
        QWidget &window;
        QWidget &pictureBox;
        DisplaySurface &surface;
        ListSources &lists;
        SettingsStore &settings;
        SystemInfo &system;
        QString helpAddress; // the product site's page of shortcuts
    };
    explicit SearchPanel(Services services);

    bool searchPanelVisible() const override;
    void openSearchPanel() override;
    void runSearch() override;
    void closeSearchPanel() override;

    // The file pattern for a word in a folder: the word anywhere in the name, then the type.
    static QString searchPattern(const QString &folder, const QString &word, bool png);

    // The controls, named as the panel shows them; built on first use.
    QLineEdit &searchBox()
    {
        buildControls();
        return *m_search;
    }
    QLineEdit &pathBox()
    {
        buildControls();
        return *m_path;
    }
    QString chosenFolder() const { return m_folderTag; }
    QLabel &statusLine()
    {
        buildControls();
        return *m_status;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildControls();
    QCheckBox *checkBox(const char *name, const QString &caption, const QString &tip, bool checked);
    void typeClicked(QCheckBox *clicked, bool checked);
    void folderClicked(QCheckBox *clicked, bool checked);
    void customClicked(bool checked);
    // The special folder, below its "KorvaPix" folder when that box is ticked.
    QString specialFolder(int id) const;
    void setSearchEnabled(bool enabled);
    QString statusText() const;

    Services m_s;
    QLabel *m_title = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_searchButton = nullptr;
    QToolButton *m_cancel = nullptr;
    QCheckBox *m_korvaPix = nullptr, *m_jpg = nullptr, *m_png = nullptr, *m_documents = nullptr,
              *m_desktop = nullptr, *m_pictures = nullptr, *m_custom = nullptr, *m_subFolders = nullptr;
    QLabel *m_searchLabel = nullptr;
    QLineEdit *m_path = nullptr;
    QLabel *m_status = nullptr;
    // The word of a failed search, until the panel opens again.
    QString m_searchTag;
    // The special folder last chosen.
    QString m_folderTag;
    QSize m_savedPictureSize;
};
