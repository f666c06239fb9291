#include "ui/tarvelin.h"

#include "history/edithistory.h"
#include "core/coremessages.h"
#include "sti/stimessages.h"
#include "jsd/jsdmessages.h"
#include "base/layout.h"
#include "core/offsetlog.h"
#include "pictures/pictureload.h"
#include "core/picturepaste.h"
#include "core/previousframe.h"
#include "base/textformat.h"
#include "ui/animationwindow.h"
#include "ui/busycursor.h"
#include "ui/captionlabel.h"
#include "ui/fileinput.h"
#include "ui/canvasinput.h"
#include "ui/focuscues.h"
#include "ui/keymap.h"
#include "ui/offsetsinput.h"
#include "ui/magnifier.h"
#include "ui/messagequeue.h"
#include "ui/palettefocus.h"
#include "ui/palettemember.h"
#include "ui/pictureareaview.h"
#include "ui/languagemenu.h"
#include "ui/recentmenu.h"
#include "ui/requiredchild.h"
#include "ui/shippedpictures.h"
#include "ui/stiexport.h"
#include "version.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QPixmap>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <iterator>

namespace tarvelin {

namespace {

QImage palettePicture(int index)
{
    char path[] = "assets/palette/jsd_00.bmp";
    path[19] = char('0' + index / 10);
    path[20] = char('0' + index % 10);
    return shippedPicture(QLatin1StringView(path));
}

QScrollBar *makeScrollBar(Qt::Orientation orientation, QWidget *parent)
{
    auto *bar = new QScrollBar(orientation, parent);
    bar->setSingleStep(ScrollBar::SingleStep);
    bar->setPageStep(ScrollBar::PageStep);
    // A drag changes the position only when the thumb is let go.
    bar->setTracking(false);
    // Scroll bars take the focus so the arrow keys move them.
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

// A control's text in the user's language. The table's texts are
// literals, so each one ends where its view does.
QString shownText(const layout::Control &c)
{
    return c.text.empty() ? QString() : QCoreApplication::translate("Layout", c.text.data());
}

QLabel *makeLabel(const layout::Control &c, const QString &text, QWidget *parent)
{
    // The offset captions change on every step of a bar.
    if (c.name == "STIRow" || c.name == "STICol")
        return new CaptionLabel(text, parent);
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// The bar on screen shows the model's bar; a move of the one on screen is
// handed on as a move of the layer, whose change handlers do the rest.
void bindBar(QScrollBar *view, const ScrollBar &model, std::function<void(int)> moved)
{
    view->setRange(model.minimum(), model.maximum());
    view->setValue(model.value());
    QObject::connect(&model, &ScrollBar::rangeChanged, view, [view](int minimum, int maximum) {
        const QSignalBlocker quiet(view);
        view->setRange(minimum, maximum);
    });
    QObject::connect(&model, &ScrollBar::valueChanged, view, [view](int value) {
        const QSignalBlocker quiet(view);
        view->setValue(value);
    });
    QObject::connect(view, &QScrollBar::valueChanged, view, std::move(moved));
}

} // namespace

Tarvelin::Tarvelin(const ProgramFolders &folders, Feedback feedback, QWidget *parent)
    : QWidget(parent), m_programFolders(folders), m_feedback(std::move(feedback)), m_messages(new MessageQueue(this)),
      m_folders(FolderMemory::defaultPath(), [this](const QString &text) { message(text); }), m_workspace(folders),
      m_frames(m_workspace), m_history(new EditHistory(m_workspace, m_list, m_frames, this))
{
    createControls();
    bindWorkspace();
    bindBuildList();
    connectEvents();
    Form_Load();
    addWindowActions(this);
    // One drag is one step of its own: a run of nudges before it stays a
    // step apart, and so do the moves after it.
    connect(m_canvasInput, &CanvasInput::dragStarted, m_history, &EditHistory::closeStep);
    connect(m_canvasInput, &CanvasInput::dragFinished, m_history, &EditHistory::closeStep);
    m_listActions = new ListActions(this, JSDList, Btn_BuildJSD, m_list, *m_history, m_folders, m_programFolders,
                                    [this](const QString &text) { message(text); });
    m_files = new FileInput(
        this, m_workspace, m_frames, m_list, m_folders, {ImageSource, WorkImage}, ShadowSource,
        [this](const QString &text) { message(text); }, [this] { beep(); });
    m_files->setLogQuestion([this](std::function<void()> replace) {
        std::function<bool()> saveLog;
        if (m_files->logChanged())
            saveLog = [this] { return m_files->chooseLogFile(); };
        m_listActions->mayReplaceLog(std::move(saveLog), unwrittenSti(), std::move(replace));
    });
    m_files->setRereadQuestion([this](const QString &text, std::function<void(bool)> take) {
        m_listActions->askReread(text, std::move(take));
    });
    const auto note = [this](const QStringList &notes) { m_listActions->showNotes(notes); };
    m_files->setNote(note);
    m_offsets = new OffsetsInput(this, m_workspace, *m_history, [this](const QString &text) { message(text); });
    m_stiExport = new StiExport(
        this, *m_files, m_folders, [this](const QString &text) { message(text); }, note, [this] { beep(); });
    createCanvasMenu();
}

// What the workspace does on keys, also found with the mouse: a right click
// on the canvas that does not drag (CanvasInput tells the two apart). The
// actions are the window's, so each entry shows its key.
void Tarvelin::createCanvasMenu()
{
    onAction(this, "magnifier", this, &Tarvelin::toggleMagnifier);
    onAction(this, "animation", this, &Tarvelin::toggleAnimation);
    QMenu *menu = makeMenu(KeyEntry::Menu::Canvas, this, WorkImage);
    // The openings again, after the keys that open: the first separator
    // ends them.
    auto *recent = new RecentMenu(m_folders, *m_files, [this](const QString &text) { message(text); }, menu);
    QAction *before = nullptr;
    for (QAction *entry : menu->actions())
        if (!before && entry->isSeparator())
            before = entry;
    menu->insertMenu(before, recent);
    // Last, apart: what is chosen there holds from the next start.
    menu->addSeparator();
    menu->addMenu(new LanguageMenu(
        m_folders, [this](const QString &text) { m_listActions->showNotes({text}); }, menu));
    WorkImage->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(WorkImage, &QWidget::customContextMenuRequested, menu,
            [this, menu](const QPoint &at) { menu->popup(WorkImage->mapToGlobal(at)); });
}

void Tarvelin::setListQuestions(ListQuestions questions) { m_listActions->setQuestions(std::move(questions)); }

Tarvelin::~Tarvelin()
{
    // The steps hold references to the documents, and the history listens to
    // their stacks: both go while every document is still there.
    for (QUndoStack *stack : {&m_workspace.undoStack(), &m_list.undoStack(), &m_frames.undoStack()})
        stack->clear();
    delete m_history;
}

void Tarvelin::createControls()
{
    setFont(QFont(QStringLiteral("Arial"), 8));

    const auto areaOf = [this](std::string_view name) -> const PictureArea & {
        const Workspace &w = m_workspace;
        for (auto [areaName, area] : {std::pair{"ImageSource", &w.ImageSource()}, {"ShadowSource", &w.ShadowSource()},
                                      {"BoxSource", &w.BoxSource()}, {"JSDSource", &w.JSDSource()},
                                      {"WorkImage", &w.WorkImage()}})
            if (name == areaName)
                return *area;
        Q_UNREACHABLE();
    };

    QWidget *focusChain = nullptr;
    for (const layout::Control &c : layout::Controls) {
        const QRect box = layout::pixelRect(c);
        const QString text = shownText(c);
        QWidget *widget = nullptr;
        switch (c.kind) {
        case layout::Kind::PictureArea:
            widget = new PictureAreaView(areaOf(c.name), box, this);
            break;
        case layout::Kind::CommandButton:
            widget = new QPushButton(text, this);
            break;
        case layout::Kind::Label:
            widget = makeLabel(c, text, this);
            break;
        case layout::Kind::HScrollBar:
            widget = makeScrollBar(Qt::Horizontal, this);
            break;
        case layout::Kind::VScrollBar:
            widget = makeScrollBar(Qt::Vertical, this);
            break;
        case layout::Kind::ListBox: {
            auto *list = new QListWidget(this);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setSortingEnabled(false);
            widget = list;
            break;
        }
        case layout::Kind::PictureHolder:
            break;
        }
        if (!widget)
            continue;
        widget->setObjectName(QString::fromLatin1(c.name.data(), qsizetype(c.name.size())));
        if (c.kind != layout::Kind::PictureArea)
            widget->setGeometry(box);
        if (focusChain && widget->focusPolicy() != Qt::NoFocus)
            setTabOrder(focusChain, widget);
        if (widget->focusPolicy() != Qt::NoFocus)
            focusChain = widget;
    }

    const auto child = [this]<typename T>(T *&field, const char *name) { field = requiredChild<T>(this, name); };
    child(ImageSource, "ImageSource");
    child(btn_PasteImage, "btn_PasteImage");
    child(Btn_PasteShadow, "Btn_PasteShadow");
    child(BoxSource, "BoxSource");
    child(VScroll, "VScroll");
    child(HScroll, "HScroll");
    child(STIRow, "STIRow");
    child(STICol, "STICol");
    child(WorkImage, "WorkImage");
    child(VSScroll, "VSScroll");
    child(HSScroll, "HSScroll");
    child(ShadowSource, "ShadowSource");
    child(JSDSource, "JSDSource");
    child(Btn_AddItem, "Btn_AddItem");
    child(JSDList, "JSDList");
    child(btn_RemoveItem, "btn_RemoveItem");
    child(Btn_BuildJSD, "Btn_BuildJSD");
    child(IloscJSD, "IloscJSD");
    child(Label1[0], "Label1(0)");
    child(Label1[1], "Label1(1)");

    // A preview grows to its picture's natural size and may reach over its
    // neighbours. The buttons, bars, labels, the canvas and the list stay on
    // top of every preview; among the previews the one given a picture last
    // lies on top, so a picture just pasted shows whole.
    // Lowered from the last in the layout to the first, so at start they
    // keep the layout's order among themselves.
    for (PictureAreaView *preview : {JSDSource, ShadowSource, BoxSource, ImageSource})
        preview->lower();
    // btn_PasteImage is the lowest of the other controls. A redraw hands the
    // area the picture it holds again, which is no new picture.
    for (PictureAreaView *preview : {ImageSource, ShadowSource, BoxSource, JSDSource})
        connect(&preview->area(), &PictureArea::changed, preview, [this, preview, shown = qint64(0)]() mutable {
            const QImage &picture = preview->area().picture();
            if (picture.isNull() || picture.cacheKey() == shown)
                return;
            shown = picture.cacheKey();
            preview->stackUnder(btn_PasteImage);
        });

    // The layout lets the horizontal cell bar cover the vertical one's last
    // pixel. Leaving the covered pixel out of the vertical bar keeps every
    // pixel on screen as it is, and a step of either bar no longer repaints
    // the other.
    VScroll->setMask(QRegion(VScroll->rect()) - HScroll->geometry().translated(-VScroll->pos()));

    QFont readout(QString::fromLatin1(layout::ReadoutFontFamily.data(), qsizetype(layout::ReadoutFontFamily.size())),
                  layout::ReadoutFontPoints, QFont::Bold);
    STIRow->setFont(readout);
    STICol->setFont(readout);

    for (int i = 0; i < int(JSDImage.size()); ++i) {
        const layout::PaletteMember &m = layout::Palette[size_t(i)];
        QImage picture = palettePicture(i);
        if (picture.size() != QSize(m.width, m.height)) {
            picture = QImage(m.width, m.height, QImage::Format_RGB32);
            picture.fill(layout::ColorButtonFace);
        }
        auto *member = new PaletteMember(qint16(i), picture, this);
        member->setObjectName(QStringLiteral("JSDImage(%1)").arg(i));
        member->move(m.left, m.top);
        JSDImage[size_t(i)] = member;
    }
    new FocusCues(this);

    // A large preview reaches under the labels: each draws its own
    // background, the window's, so that no picture shows through its text.
    // Where another control lies under a label's box it shows as it always
    // did: the label leaves that part out.
    for (QLabel *label : {STIRow, STICol, IloscJSD, Label1[0], Label1[1]}) {
        label->setAutoFillBackground(true);
        QRegion own(label->geometry());
        const QWidget *previews[] = {ImageSource, ShadowSource, BoxSource, JSDSource};
        for (const QWidget *other : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (other != label && std::find(std::begin(previews), std::end(previews), other) == std::end(previews))
                own -= other->geometry();
        if (own != QRegion(label->geometry()))
            label->setMask(own.translated(-label->pos()));
    }

    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(shippedPicture(QLatin1StringView("assets/icon/icon16.bmp"))));
    icon.addPixmap(QPixmap::fromImage(shippedPicture(QLatin1StringView("assets/icon/icon32.bmp"))));
    setWindowIcon(icon);

    resize(layout::ClientSize);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tarvelin::bindWorkspace()
{
    const Workspace &w = m_workspace;
    bindBar(HScroll, w.HScroll(), [this](int x) { m_history->moveCell(x, m_workspace.VScroll().value()); });
    bindBar(VScroll, w.VScroll(), [this](int y) { m_history->moveCell(m_workspace.HScroll().value(), y); });
    bindBar(HSScroll, w.HSScroll(), [this](int x) { m_history->moveShadow(x, m_workspace.VSScroll().value()); });
    bindBar(VSScroll, w.VSScroll(), [this](int y) { m_history->moveShadow(m_workspace.HSScroll().value(), y); });
    connect(&m_workspace, &Workspace::captionsChanged, this, [this] {
        STIRow->setText(m_workspace.imageCaption());
        STICol->setText(m_workspace.shadowCaption());
    });
}

// The list on screen shows the model's entries and selection; a click that
// selects or deselects an entry is handed to the model.
void Tarvelin::bindBuildList()
{
    const auto showSelection = [this](int index) {
        if (index < 0)
            JSDList->selectionModel()->clear();
        else
            JSDList->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    };
    connect(&m_list, &BuildList::entriesChanged, this, [this, showSelection] {
        JSDList->clear();
        for (const int type : m_list.entries())
            JSDList->addItem(QString::number(type));
        showSelection(m_list.selection());
    });
    connect(&m_list, &BuildList::selectionChanged, this, showSelection);
    connect(&m_list, &BuildList::countCaptionChanged, IloscJSD, &QLabel::setText);
    connect(JSDList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // The selected entry is the one whose selection mark is set. The
        // current row alone does not count: it stays on an entry the user
        // has deselected.
        const QModelIndexList selected = JSDList->selectionModel()->selectedIndexes();
        m_list.setSelection(selected.isEmpty() ? -1 : selected.first().row());
    });
}

void Tarvelin::connectEvents()
{
    connect(btn_PasteImage, &QPushButton::clicked, this, &Tarvelin::btn_PasteImage_Click);
    connect(Btn_PasteShadow, &QPushButton::clicked, this, &Tarvelin::Btn_PasteShadow_Click);
    for (PaletteMember *member : JSDImage)
        connect(member, &PaletteMember::clicked, this, &Tarvelin::JSDImage_Click);
    connect(Btn_AddItem, &QPushButton::clicked, this, &Tarvelin::Btn_AddItem_Click);
    connect(btn_RemoveItem, &QPushButton::clicked, this, &Tarvelin::btn_RemoveItem_Click);
    connect(Btn_BuildJSD, &QPushButton::clicked, this, &Tarvelin::Btn_BuildJSD_Click);

    m_canvasInput = new CanvasInput(WorkImage, m_workspace, *m_history, this);
    // New stops come after the window's own chain: the palette, then the canvas.
    new PaletteFocus(JSDImage, Btn_BuildJSD, WorkImage, this);
}

void Tarvelin::Form_Load()
{
    setWindowTitle(tarvelin::windowTitle(VersionMajor, VersionMinor, VersionRevision));
    // Without the cell the window still opens: the JSD builder does not need
    // it, and the workspace then behaves as with an empty cell holder.
    if (const Done loaded = m_workspace.Form_Load(); !loaded)
        message(loaded.message());
}

void Tarvelin::btn_PasteImage_Click() { pasteClipboard(PictureLayer::Image); }

void Tarvelin::Btn_PasteShadow_Click() { pasteClipboard(PictureLayer::Shadow); }

void Tarvelin::pasteClipboard(PictureLayer layer)
{
    // A picture of some thousand pixels a side takes a while to arrive from
    // another program, to decode and to draw.
    const BusyCursor busy;
    const Offsets leftWith = currentOffsets(m_workspace);
    const Done pasted =
        pastePicture(m_workspace, layer, pictureFromMimeData(QGuiApplication::clipboard()->mimeData()));
    if (!pasted)
        return message(pasted.message());
    // A picture from the clipboard is no frame of the set on screen.
    if (layer == PictureLayer::Image)
        m_files->endFrames(leftWith);
}

void Tarvelin::JSDImage_Click(qint16 index)
{
    const Workspace::BoxChoice choice = m_history->JSDImage_Click(index);
    if (choice.refused)
        beep();
    if (!choice.picture)
        message(choice.picture.message());
}

void Tarvelin::Btn_AddItem_Click()
{
    // A frame not typed yet shows no type: there is nothing to add.
    if (const qint16 type = m_workspace.state().JSDType; type != 0)
        return m_list.add(type);
    beep();
    message(noTypeToAdd());
}

void Tarvelin::btn_RemoveItem_Click() { m_list.remove(); }

void Tarvelin::Btn_BuildJSD_Click() { m_listActions->build(); }

void Tarvelin::closeEvent(QCloseEvent *event)
{
    std::function<bool()> saveLog;
    if (m_files->logChanged())
        saveLog = [this] { return m_files->chooseLogFile(); };
    if (m_listActions->mayClose(saveLog, unwrittenSti()))
        event->accept();
    else
        event->ignore();
}

ListActions::UnwrittenSti Tarvelin::unwrittenSti() const
{
    return {m_files->unwrittenSti(), [this] { return m_files->writeSti(); }};
}

void Tarvelin::placeBeside(QWidget *tool, bool rightFirst) const
{
    // Beside the window, on the side given first where the screen has room
    // for it, else the other; where neither side has, at the screen's right
    // edge, over the list rather than over the canvas. Always whole on the
    // screen, title bar too: a window taller than the screen may stand
    // above its top.
    // Not shown yet, it has no frame: it gets one like the window's.
    const QSize decorated = tool->size() + (frameGeometry().size() - geometry().size());
    QRect right(frameGeometry().topRight() + QPoint(8, 0), decorated), left = right;
    left.moveRight(frameGeometry().left() - 8);
    QRect place = rightFirst ? right : left;
    if (const QScreen *shown = screen()) {
        const QRect room = shown->availableGeometry();
        const auto fits = [&room](const QRect &r) { return r.left() >= room.left() && r.right() <= room.right(); };
        if (!fits(place)) {
            place = rightFirst ? left : right;
            if (!fits(place)) {
                place = right;
                place.moveRight(room.right());
            }
        }
        place.moveLeft(qBound(room.left(), place.left(), qMax(room.left(), room.right() - place.width())));
        place.moveTop(qBound(room.top(), place.top(), qMax(room.top(), room.bottom() - place.height())));
    }
    tool->move(place.topLeft());
}

void Tarvelin::toggleMagnifier()
{
    if (!m_magnifier) {
        m_magnifier = new Magnifier(m_workspace, this);
        m_magnifier->setPreviousSource(
            [this, previous = PreviousFrame()]() mutable { return previous.of(m_files->frames(), m_workspace); });
        m_magnifier->adjustSize();
        placeBeside(m_magnifier, true);
    }
    m_magnifier->setVisible(!m_magnifier->isVisible());
}

void Tarvelin::toggleAnimation()
{
    if (!m_animation) {
        m_animation = new AnimationWindow(m_frames, m_workspace, [this] { beep(); }, this);
        // A frame chosen there is shown here, as a step shows it.
        connect(m_animation, &AnimationWindow::frameChosen, this, [this](int index) {
            const BusyCursor busy;
            m_frames.show(index);
        });
        m_animation->adjustSize();
        // The magnifier goes to the right first; this to the left.
        placeBeside(m_animation, false);
    }
    m_animation->setVisible(!m_animation->isVisible());
}

void Tarvelin::message(const QString &given)
{
    // A file of the set changed on disk: Ctrl+R takes it again.
    const bool changed = given.contains(stiChangedOnDiskReason());
    const QString text = changed ? given + QLatin1Char(' ') + rereadOffer() : given;
    if (m_feedback.message) {
        m_feedback.message(text);
        return;
    }
    m_messages->post(text, changed ? windowAction(this, "reread") : nullptr);
}

void Tarvelin::beep()
{
    if (m_feedback.beep)
        m_feedback.beep();
    else
        QApplication::beep();
}

} // namespace tarvelin
