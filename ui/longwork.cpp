#include "ui/longwork.h"

#include "jsd/buildsummary.h"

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
        m_dialog = new QProgressDialog(m_label, QStringLiteral("Anuluj"), 0, 0, m_window);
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
    m_dialog->setLabelText(at.found > 0 ? m_label + QStringLiteral(": ") +
                                              countedWord(at.found, "klatka", "klatki", "klatek")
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
