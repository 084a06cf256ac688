/*
 * Runs the image search panel. The window's main code drives it through openSearchPanel, runSearch
 * and closeSearchPanel. The controls are built lazily by buildControls, which every entry point
 * calls first. Ticked boxes set m_folderTag and the file type. runSearch turns these and the typed
 * word into a file pattern for the content lists. The picture box size is saved on opening and
 * restored on closing. m_searchTag carries the word of a failed search into the next opening.
 */
#include "panels/SearchPanel.h"

#include "base/Twips.h"
#include "config/MeetingPoints.h"
#include "config/SettingsStore.h"
#include "content/ListSources.h"
#include "sysinfo/SystemInfo.h"
#include "window/DisplaySurface.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {
// Special folders as the system information names them.
constexpr int Documents = 5, Desktop = 16, Pictures = 39;
const QColor HintGrey(192, 192, 192);
const QString Hint = QStringLiteral("Search for image content ...");
// Sizes below this many twips are no size to go back to.
constexpr int SmallestRestoredTwips = 100;
} // namespace

// The panel is a child of the window, so it is laid over it. It starts hidden with only its frame;
// the controls wait for buildControls.
SearchPanel::SearchPanel(Services services) : QFrame(&services.window), m_s(std::move(services))
{
    setObjectName(QStringLiteral("searchPanel"));
    setFrameShape(QFrame::NoFrame);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(192, 192, 255));
    setPalette(p);
    setAutoFillBackground(true);
    // The size is given in twips and converted per axis, since the horizontal and vertical twips
    // per pixel may differ.
    setFixedSize(Twips::toPixelsX(5925), Twips::toPixelsY(2805));
    hide();
}

void SearchPanel::buildControls()
{
    // Text boxes and bold labels set up the fonts, which the first picture does not need:
    // the panel gets its controls on first use.
    if (m_search)
        return;
    m_title = new QLabel(this);
    m_search = new QLineEdit(this);
    m_searchButton = new QToolButton(this);
    m_cancel = new QToolButton(this);
    m_searchLabel = new QLabel(this);
    m_path = new QLineEdit(this);
    m_status = new QLabel(this);
    m_title->setObjectName(QStringLiteral("searchTitle"));
    m_title->setText(QStringLiteral("Korva Dovodi Image Search"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);

    m_search->setObjectName(QStringLiteral("searchWords"));
    m_search->setToolTip(QStringLiteral("Enter single word, no spaces"));
    // The filter selects the box's text whenever it takes focus, so typing replaces the old word.
    m_search->installEventFilter(this);
    // The grey hint stands in the empty box, focused or not, until the user types.
    m_search->setPlaceholderText(Hint);
    QPalette hint = m_search->palette();
    hint.setColor(QPalette::PlaceholderText, HintGrey);
    m_search->setPalette(hint);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    m_searchButton->setToolTip(QStringLiteral("Search & Preview"));
    m_searchButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_searchButton->setAutoRaise(true);
    // Neither button takes focus, so the keyboard stays in the text boxes after a click.
    m_searchButton->setFocusPolicy(Qt::NoFocus);
    connect(m_searchButton, &QToolButton::clicked, this, &SearchPanel::runSearch);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setToolTip(QStringLiteral("Close"));
    m_cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_cancel->setAutoRaise(true);
    m_cancel->setFocusPolicy(Qt::NoFocus);
    connect(m_cancel, &QToolButton::clicked, this, &SearchPanel::closeSearchPanel);

    m_korvaPix = checkBox("korvaPixBox", QStringLiteral("KorvaPix Only"), QStringLiteral("Searches KorvaPix Sub-Folder ONLY"), true);
    m_jpg = checkBox("jpegBox", QStringLiteral("JPEG"), QStringLiteral("Search for JPG files only"), true);
    m_png = checkBox("pngBox", QStringLiteral("PNG"), QStringLiteral("Search for PNG files only"), false);
    m_searchLabel->setObjectName(QStringLiteral("searchLabel"));
    m_searchLabel->setText(QStringLiteral("Search :"));
    m_documents = checkBox("documentsBox", QStringLiteral("Documents"), QStringLiteral("Searches Documents\\KorvaPix folder"), false);
    m_desktop = checkBox("desktopBox", QStringLiteral("Desktop"), QStringLiteral("Searches Desktop\\KorvaPix folder"), false);
    m_pictures = checkBox("picturesBox", QStringLiteral("Pictures"), QStringLiteral("Searches Pictures\\KorvaPix folder"), false);
    m_custom = checkBox("customBox", QStringLiteral("Custom"), QStringLiteral("Search Custom Local/Network Path"), false);
    m_path->setObjectName(QStringLiteral("searchFolder"));
    m_path->installEventFilter(this);
    m_subFolders = checkBox("subFoldersBox", QStringLiteral("Include Subfolders"), QStringLiteral("Include subfolders in search"), false);
    // The subfolder box stays disabled until openSearchPanel enables it.
    m_subFolders->setEnabled(false);
    m_status->setObjectName(QStringLiteral("searchStatus"));
    m_status->setText(statusText());

    // JPEG and PNG exclude each other. clicked is emitted only on user clicks and not by
    // setChecked, so unticking the other box does not call back here.
    connect(m_jpg, &QCheckBox::clicked, this, [this](bool on) { typeClicked(m_jpg, on); });
    connect(m_png, &QCheckBox::clicked, this, [this](bool on) { typeClicked(m_png, on); });
    // The three special folders act as one group in which at most one box is ticked.
    for (QCheckBox *box : {m_documents, m_desktop, m_pictures})
        connect(box, &QCheckBox::clicked, this, [this, box](bool on) { folderClicked(box, on); });
    connect(m_custom, &QCheckBox::clicked, this, &SearchPanel::customClicked);

    // The grid has seven rows and four columns. The title, the search row and the status line span
    // all four columns.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setVerticalSpacing(2);
    grid->addWidget(m_title, 0, 0, 1, 4);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_searchButton);
    searchRow->addWidget(m_cancel);
    grid->addLayout(searchRow, 1, 0, 1, 4);
    grid->addWidget(m_korvaPix, 2, 0);
    grid->addWidget(m_jpg, 2, 1);
    grid->addWidget(m_png, 2, 2);
    grid->addWidget(m_searchLabel, 3, 0);
    grid->addWidget(m_documents, 3, 1);
    grid->addWidget(m_desktop, 3, 2);
    grid->addWidget(m_pictures, 3, 3);
    grid->addWidget(m_custom, 4, 0);
    grid->addWidget(m_path, 4, 1, 1, 3);
    grid->addWidget(m_subFolders, 5, 0, 1, 2);
    grid->addWidget(m_status, 6, 0, 1, 4);
    // The panel keeps its own size where its texts fit; where the fonts here need more room,
    // it grows to hold them rather than cutting them.
    setFixedSize(size().expandedTo(minimumSizeHint()));
}

// Every box is a child of the panel and takes no focus, for the same reason as the buttons.
QCheckBox *SearchPanel::checkBox(const char *name, const QString &caption, const QString &tip, bool checked)
{
    auto *box = new QCheckBox(caption, this);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(tip);
    box->setChecked(checked);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QString SearchPanel::searchPattern(const QString &folder, const QString &word, bool png)
{
    return folder + QLatin1String("/*") + word + QLatin1String(png ? "*.png" : "*.jpg");
}

bool SearchPanel::searchPanelVisible() const
{
    return isVisible();
}

QString SearchPanel::specialFolder(int id) const
{
    const QString folder = m_s.system.specialFolder(id);
    // The suffix is applied when a folder is chosen. Ticking KorvaPix later does not change
    // m_folderTag until a folder box is clicked again.
    return m_korvaPix->isChecked() ? folder + QLatin1String("/KorvaPix") : folder;
}

void SearchPanel::openSearchPanel()
{
    buildControls();
    // A failed search leaves its word to be searched for again, now that the panel reopens.
    if (!m_search->isEnabled()) {
        m_search->setText(m_searchTag);
        m_searchTag.clear();
        setSearchEnabled(true);
    }
    QWidget &window = m_s.window;
    QWidget &box = m_s.pictureBox;
    const QSize panel = size();
    // The panel is centred when the window is larger. For example, a window 800 px wide and a
    // panel 400 px wide give left 200. A window wider by just 1 px also gives 0, because the
    // integer division halves 1 to 0.
    const int left = window.width() < panel.width() ? 0 : (window.width() - panel.width()) / 2;
    const int top = window.height() < panel.height() ? 0 : (window.height() - panel.height()) / 2;
    // This is saved before any resize, so closeSearchPanel can restore the picture box.
    m_savedPictureSize = box.size();
    // If either axis leaves no margin, the picture box takes the panel's size and the window is
    // fitted around it.
    if (left == 0 || top == 0) {
        // The window is not larger than the panel both ways: it takes the panel's size.
        move(0, 0);
        show();
        box.resize(panel);
        m_s.surface.fitWindow();
    } else {
        move(left, top);
    }
    // On the first opening, or while no folder has been chosen, Documents is chosen and its box
    // ticked.
    if (m_folderTag.isEmpty()) {
        m_folderTag = specialFolder(Documents);
        m_documents->setChecked(true);
    }
    m_subFolders->setEnabled(true);
    m_custom->setEnabled(true);
    m_path->setEnabled(true);
    m_korvaPix->setEnabled(true);
    m_status->setText(statusText());
    // This overrides the enabling just above: the path box is editable only while Custom is
    // ticked.
    m_path->setEnabled(m_custom->isChecked());
    show();
    raise();
    // Focus goes through the event filter, which selects any word already in the box.
    m_search->setFocus();
}

void SearchPanel::runSearch()
{
    buildControls();
    // The hint (an empty box) is nothing to search for; a search that runs or failed keeps its
    // box disabled, and Enter then does nothing either.
    if (!m_search->isEnabled() || m_search->text().isEmpty())
        return;
    // A ticked Custom box takes the typed path. Otherwise the chosen special folder is used.
    const QString folder = m_custom->isChecked() ? m_path->text() : m_folderTag;
    const QString word = m_search->text();
    // The box and button are disabled before loading, so neither the button nor Enter can start a
    // second search meanwhile.
    setSearchEnabled(false);
    m_search->setText(QStringLiteral("Searching....Please wait"));

    const QString pattern = searchPattern(folder, word, m_png->isChecked());
    // On success the word returns to the box, the panel hides and the window comes forward. On
    // failure the box stays disabled with its message, and the word waits in m_searchTag.
    if (m_s.lists.loadImages(pattern, m_subFolders->isChecked())) {
        m_search->setText(word);
        setSearchEnabled(true);
        hide();
        m_s.window.show();
        m_s.window.activateWindow();
    } else {
        m_search->setText(QStringLiteral("No images found...Press Esc"));
        m_searchTag = word;
    }
}

void SearchPanel::closeSearchPanel()
{
    hide();
    // The size is restored only if both sides exceed 100 twips. At 15 twips a pixel, a 6 px side
    // is 90 twips and is left as it is.
    const QSize saved = m_savedPictureSize;
    if (Twips::fromPixelsX(saved.width()) > SmallestRestoredTwips
        && Twips::fromPixelsY(saved.height()) > SmallestRestoredTwips) {
        m_s.pictureBox.resize(saved);
        m_s.surface.fitWindow();
    }
    m_s.window.setFocus();
}

// The box and its button are always switched together, which the disabled-box checks in
// openSearchPanel and runSearch depend on.
void SearchPanel::setSearchEnabled(bool enabled)
{
    m_search->setEnabled(enabled);
    m_searchButton->setEnabled(enabled);
}

void SearchPanel::typeClicked(QCheckBox *clicked, bool checked)
{
    // Unticking is allowed, so both types can end up unticked. searchPattern then searches JPEG.
    if (checked)
        (clicked == m_jpg ? m_png : m_jpg)->setChecked(false);
}

void SearchPanel::folderClicked(QCheckBox *clicked, bool checked)
{
    // Unticking a folder box keeps the last chosen folder in m_folderTag.
    if (!checked)
        return;
    for (QCheckBox *box : {m_documents, m_desktop, m_pictures})
        if (box != clicked)
            box->setChecked(false);
    // The folder follows from whichever of the three boxes was clicked.
    m_folderTag = specialFolder(clicked == m_documents ? Documents : clicked == m_desktop ? Desktop : Pictures);
}

void SearchPanel::customClicked(bool checked)
{
    // A custom path replaces the special folders, so their boxes are disabled while it is ticked.
    for (QCheckBox *box : {m_documents, m_desktop, m_pictures})
        box->setEnabled(!checked);
    if (checked) {
        // An empty path box is filled from the saved setting. Then the box's text is saved back,
        // so later edits are stored only when Custom is ticked again.
        const QString key = QLatin1String(Setting::SearchPath);
        if (m_path->text().isEmpty())
            m_path->setText(m_s.settings.value(key));
        m_s.settings.setValue(key, m_path->text());
    }
    m_path->setEnabled(checked);
}

QString SearchPanel::statusText() const
{
    return QStringLiteral("To learn more shortcuts visit ") + m_s.helpAddress;
}

bool SearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::FocusIn) {
        // A word typed before is selected, so typing replaces it.
        if (!m_search->text().isEmpty())
            QTimer::singleShot(0, m_search, &QLineEdit::selectAll); // after the click has placed the cursor
    } else if (watched == m_path && event->type() == QEvent::FocusIn) {
        // Unlike the search box, the path box is selected on focus whether it holds text or not.
        QTimer::singleShot(0, m_path, &QLineEdit::selectAll);
    }
    // The event is passed on and never consumed, so the boxes still take focus as usual.
    return QFrame::eventFilter(watched, event);
}

// The panel drags the window, as the picture does in the hand mode.
void SearchPanel::mousePressEvent(QMouseEvent *event)
{
    // The button and the global position go to the surface, which runs the drag.
    m_s.surface.startWindowDrag(event->button(), event->globalPosition().toPoint());
}

void SearchPanel::mouseMoveEvent(QMouseEvent *)
{
    // The move's position is not passed; the surface follows the drag from what startWindowDrag
    // recorded.
    m_s.surface.followWindowDrag();
}
