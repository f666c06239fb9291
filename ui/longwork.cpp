#include "ui/longwork.h"

#include "base/textformat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QWidget>

#include <limits>

namespace tarvelin {

namespace {

std::function<qint64()> &clock()
{
    static std::function<qint64()> set;
    return set;
}

qint64 now()
{
    if (clock())
        return clock()();
    static QElapsedTimer real;
    if (!real.isValid())
        real.start();
    return real.elapsed();
}

int bounded(qint64 value) { return int(qMin<qint64>(value, std::numeric_limits<int>::max())); }

} // namespace

LongWork::LongWork(QWidget *window, QString label, bool stoppable)
    : m_window(window), m_label(std::move(label)), m_stoppable(stoppable), m_started(now())
{
}

LongWork::~LongWork() { delete m_dialog; }

void LongWork::setClock(std::function<qint64()> clock) { tarvelin::clock() = std::move(clock); }

Progress LongWork::progress()
{
    return [this](const ProgressStep &at) { return step(at); };
}

bool LongWork::step(const ProgressStep &at)
{
    const qint64 time = now();
    // Quick work shows nothing but the cursor.
    if (m_stopped || time - m_started < ShownAfterMs || (m_dialog && time - m_shownAt < RefreshMs))
        return !m_stopped;
    m_shownAt = time;
    if (!m_dialog) {
        m_dialog = new QProgressDialog(m_label, tr("Anuluj"), 0, 0, m_window);
        // The label with a count, in each of its forms: looked up once, not
        // at every refresh.
        //: %1 the work, %2 how many frames it found: 1
        m_found[0] = tr("%1: %2 klatka");
        //: %1 the work, %2 how many frames it found: 2-4, 22-24, ...
        m_found[1] = tr("%1: %2 klatki");
        //: %1 the work, %2 how many frames it found: 5-21, 25-31, ...
        m_found[2] = tr("%1: %2 klatek");
        m_dialog->setObjectName(QStringLiteral("progress"));
        m_dialog->setWindowTitle(QStringLiteral("Tarvelin"));
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setAutoReset(false);
        m_dialog->setAutoClose(false);
        m_dialog->setMinimumDuration(0);
        if (!m_stoppable)
            m_dialog->setCancelButton(nullptr);
        m_dialog->show();
    }
    // The count of what was found says the work is moving where the whole
    // is not known yet.
    m_dialog->setLabelText(at.found > 0 ? m_found[size_t(polishPlural(at.found))].arg(m_label, QString::number(at.found))
                                        : m_label);
    m_dialog->setMaximum(bounded(at.total));
    m_dialog->setValue(bounded(qMin(at.done, at.total)));
    if (m_watcher)
        m_watcher(at);
    // The dialog is drawn and its button heard; the window waits behind it.
    QCoreApplication::processEvents();
    m_stopped = m_stoppable && m_dialog->wasCanceled();
    return !m_stopped;
}

} // namespace tarvelin
