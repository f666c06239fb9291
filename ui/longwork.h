#pragma once

#include "base/progress.h"
#include "ui/busycursor.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>

class QProgressDialog;
class QWidget;

namespace tarvelin {

// Work that may take long, for the window, for as long as it lives: the
// wait cursor at once, and once the work has gone on for half a second a
// progress dialog over the window ("progress"), with "Anuluj" where
// stopping leaves nothing half done. The core hears the user through
// progress(), between its whole units.
class LongWork
{
    Q_DECLARE_TR_FUNCTIONS(LongWork)

public:
    // Past this the dialog shows, and it is brought up to date at most
    // this often.
    static constexpr qint64 ShownAfterMs = 500;
    static constexpr qint64 RefreshMs = 50;

    // label: what the work is, as the dialog says it; stoppable: whether
    // it offers "Anuluj".
    LongWork(QWidget *window, QString label, bool stoppable);
    ~LongWork();
    LongWork(const LongWork &) = delete;
    LongWork &operator=(const LongWork &) = delete;

    // What the core calls between its units: false once the user stopped.
    Progress progress();
    bool stopped() const { return m_stopped; }
    // Also told each step the dialog shows (the title counts frames so).
    void setWatcher(std::function<void(const ProgressStep &)> watcher) { m_watcher = std::move(watcher); }

    // How long the work has gone on is read from this clock, in ms. Tests
    // put a clock of their own in its place, by which each unit of work
    // takes as long as they say; an empty one puts the real one back.
    static void setClock(std::function<qint64()> clock);

private:
    bool step(const ProgressStep &step);

    BusyCursor m_busy;
    QWidget *m_window;
    QString m_label;
    bool m_stoppable;
    qint64 m_started;
    qint64 m_shownAt = 0;
    QPointer<QProgressDialog> m_dialog;
    // "label: N klatek" in the forms of PluralForm, taken with the dialog.
    std::array<QString, 3> m_found;
    bool m_stopped = false;
    std::function<void(const ProgressStep &)> m_watcher;
};

} // namespace tarvelin
