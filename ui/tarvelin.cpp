#include "ui/tarvelin.h"

#include "ui/layout.h"
#include "ui/messagequeue.h"
#include "ui/palettemember.h"
#include "core/pictureload.h"
#include "core/textformat.h"
#include "version.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace tarvelin {

namespace {

QString paletteResource(int index)
{
    return QStringLiteral(":/assets/palette/jsd_%1.bmp").arg(zeroPadded(index, 2));
}

QScrollBar *makeScrollBar(Qt::Orientation orientation, QWidget *parent)
{
    auto *bar = new QScrollBar(orientation, parent);
    bar->setRange(0, 32767);
    bar->setSingleStep(1);
    bar->setPageStep(5);
    // A drag changes the position only when the thumb is let go.
    bar->setTracking(false);
    // Scroll bars take the focus so the arrow keys move them.
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

QLabel *makeLabel(const layout::Control &c, QWidget *parent)
{
    auto *label = new QLabel(QString::fromUtf8(c.text.data(), qsizetype(c.text.size())), parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

} // namespace

Tarvelin::Tarvelin(const QString &programDir, Feedback feedback, QWidget *parent)
    : QWidget(parent), m_programDir(programDir), m_feedback(std::move(feedback)), m_messages(new MessageQueue(this))
{
    createControls();
    connectEvents();
    Form_Load();
}

Tarvelin::~Tarvelin() = default;

QString Tarvelin::programFile(const QString &relative) const
{
    return QDir(m_programDir).filePath(relative);
}

void Tarvelin::createControls()
{
    setFont(QFont(QStringLiteral("Arial"), 8));

    QWidget *focusChain = nullptr;
    for (const layout::Control &c : layout::Controls) {
        const QRect box = layout::pixelRect(c);
        const QString text = QString::fromUtf8(c.text.data(), qsizetype(c.text.size()));
        QWidget *widget = nullptr;
        switch (c.kind) {
        case layout::Kind::PictureArea: {
            auto *area = new PictureArea(this);
            area->setLayoutBox(box);
            widget = area;
            break;
        }
        case layout::Kind::CommandButton:
            widget = new QPushButton(text, this);
            break;
        case layout::Kind::Label:
            widget = makeLabel(c, this);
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

    const auto child = [this]<typename T>(T *&field, const char *name) {
        field = findChild<T *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
        Q_ASSERT(field);
    };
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

    ImageSize = PictureHolder(layout::pixelSize(layout::control("ImageSize")));
    ShadowSize = PictureHolder(layout::pixelSize(layout::control("ShadowSize")));
    BoxSize = PictureHolder(layout::pixelSize(layout::control("BoxSize")));
    JSDSize = PictureHolder(layout::pixelSize(layout::control("JSDSize")));

    QFont readout(QString::fromLatin1(layout::ReadoutFontFamily.data(), qsizetype(layout::ReadoutFontFamily.size())),
                  layout::ReadoutFontPoints, QFont::Bold);
    STIRow->setFont(readout);
    STICol->setFont(readout);

    WorkImage->setBorder(PictureArea::Border::Sunken);
    WorkImage->setBackColor(layout::ColorButtonFace);
    for (PictureArea *source : {ImageSource, ShadowSource, JSDSource})
        source->setBackColor(layout::ColorActiveBorder);
    BoxSource->setBackColor(layout::ColorWindow);

    for (int i = 0; i < int(JSDImage.size()); ++i) {
        const layout::PaletteMember &m = layout::Palette[size_t(i)];
        QImage picture(paletteResource(i));
        if (picture.size() != QSize(m.width, m.height)) {
            picture = QImage(m.width, m.height, QImage::Format_RGB32);
            picture.fill(layout::ColorButtonFace);
        }
        auto *member = new PaletteMember(qint16(i), picture, this);
        member->setObjectName(QStringLiteral("JSDImage(%1)").arg(i));
        member->move(m.left, m.top);
        JSDImage[size_t(i)] = member;
    }

    QIcon icon;
    icon.addFile(QStringLiteral(":/assets/icon/icon16.bmp"), QSize(16, 16));
    icon.addFile(QStringLiteral(":/assets/icon/icon32.bmp"), QSize(32, 32));
    setWindowIcon(icon);

    resize(layout::ClientSize);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tarvelin::connectEvents()
{
    connect(btn_PasteImage, &QPushButton::clicked, this, &Tarvelin::btn_PasteImage_Click);
    connect(Btn_PasteShadow, &QPushButton::clicked, this, &Tarvelin::Btn_PasteShadow_Click);
    connect(HScroll, &QScrollBar::valueChanged, this, &Tarvelin::HScroll_Change);
    connect(VScroll, &QScrollBar::valueChanged, this, &Tarvelin::VScroll_Change);
    connect(HSScroll, &QScrollBar::valueChanged, this, &Tarvelin::HSScroll_Change);
    connect(VSScroll, &QScrollBar::valueChanged, this, &Tarvelin::VSScroll_Change);
    for (PaletteMember *member : JSDImage)
        connect(member, &PaletteMember::clicked, this, &Tarvelin::JSDImage_Click);
    connect(Btn_AddItem, &QPushButton::clicked, this, &Tarvelin::Btn_AddItem_Click);
    connect(btn_RemoveItem, &QPushButton::clicked, this, &Tarvelin::btn_RemoveItem_Click);
    connect(Btn_BuildJSD, &QPushButton::clicked, this, &Tarvelin::Btn_BuildJSD_Click);
}

void Tarvelin::Form_Load()
{
    setWindowTitle(tarvelin::windowTitle(VersionMajor, VersionMinor, VersionRevision));

    for (PictureArea *area : {WorkImage, ImageSource, ShadowSource, BoxSource, JSDSource})
        area->setScaleMode(PictureArea::ScaleMode::Pixels);

    // Without the cell the window still opens: the JSD builder does not need
    // it, and the workspace then behaves as with an empty cell holder.
    const QString cellPath = programFile(QStringLiteral("IMAGES/CELL.BMP"));
    const LoadedPicture cell = loadPicture(cellPath);
    if (cell.error.isEmpty())
        BoxSize.setPicture(cell.picture);
    else
        message(QStringLiteral("Nie mozna wczytac kratki %1: %2. Program dziala bez kratki.")
                    .arg(QDir::toNativeSeparators(cellPath), cell.error));

    BoxSource->setHeightTwips(BoxSize.height());
    BoxSource->setWidthTwips(BoxSize.width());
    BoxSource->setPicture(BoxSize.picture());

    state.JSDType = 1;

    HScroll->setMaximum(roundToInt16(WorkImage->scaleWidth()));
    VScroll->setMaximum(roundToInt16(WorkImage->scaleHeight()));

    for (size_t row = 0; row < BoxOffsets.size(); ++row)
        JSDOffset[row] = BoxOffsets[row];
}

void Tarvelin::message(const QString &text)
{
    if (m_feedback.message) {
        m_feedback.message(text);
        return;
    }
    m_messages->post(text);
}

void Tarvelin::beep()
{
    if (m_feedback.beep)
        m_feedback.beep();
    else
        QApplication::beep();
}

} // namespace tarvelin
