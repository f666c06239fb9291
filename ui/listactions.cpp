#include "ui/listactions.h"

#include "base/basemessages.h"
#include "history/edithistory.h"
#include "jsd/buildlist.h"
#include "jsd/buildsummary.h"
#include "jsd/jsdmessages.h"
#include "jsd/jsdreader.h"
#include "jsd/listfile.h"
#include "ui/foldermemory.h"
#include "ui/keymap.h"
#include "ui/longwork.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>
#include <tuple>

namespace tarvelin {

namespace {

using Question = ListQuestions::Question;
using Answer = ListQuestions::Answer;
using FileRole = ListQuestions::FileRole;

// The note's place: the empty strip under "Dod", above the box preview and
// right of the cell preview, where it covers no control. It holds two lines.
constexpr QRect NoteBox(516, 286, 140, 29);
constexpr int NoteLines = 2;

bool allFit(const QStringList &lines, const QFontMetrics &metrics, int width)
{
    return std::all_of(lines.begin(), lines.end(),
                       [&](const QString &line) { return metrics.horizontalAdvance(line) <= width; });
}

// The words in lines of that width, each line as many as fit.
QStringList wrapped(const QStringList &words, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString longer = i == 0 ? words[i] : line + QLatin1Char(' ') + words[i];
        if (i == 0 || metrics.horizontalAdvance(longer) <= width) {
            line = longer;
        } else {
            lines << line;
            line = words[i];
        }
    }
    return lines << line;
}

// A written file's note in at most `lines` lines of that width (one or
// two): whole where it fits, else wrapped at its blanks, else cut once,
// never in its count: the words before the file's name (its widest word)
// whole on the first line, as many as it holds, and the end on the second,
// or on one line the start through the count and the end, the part that
// tells one file from another (CRATES.STI from CRATES_SH.STI):
// `Zapisano 12 ...CRATES_SH.STI.`.
QStringList fittedNote(const QString &note, const QFontMetrics &metrics, int width, int lines)
{
    const QStringList words = note.split(QLatin1Char(' '));
    const QStringList plain = wrapped(words, metrics, width);
    if (plain.size() <= lines && allFit(plain, metrics, width))
        return plain;
    qsizetype widest = 0;
    for (qsizetype i = 1; i < words.size(); ++i)
        if (metrics.horizontalAdvance(words[i]) > metrics.horizontalAdvance(words[widest]))
            widest = i;
    const auto hasDigit = [](const QString &word) {
        return std::any_of(word.begin(), word.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    qsizetype count = 0;
    while (count < words.size() && (count == widest || !hasDigit(words[count])))
        ++count;
    const auto joined = [&words](qsizetype from, qsizetype to) {
        return words.sliced(from, to - from).join(QLatin1Char(' '));
    };
    const auto endIn = [&metrics](const QString &text, int room) {
        return metrics.elidedText(text, Qt::ElideLeft, room);
    };
    const auto usable = [&](const QStringList &shown) {
        return allFit(shown, metrics, width) && !shown.contains(QString());
    };
    if (lines > 1 && widest > 0) {
        // As many words before the name as the first line holds, the count
        // among them where it comes before the name.
        qsizetype first = widest;
        while (first > 0 && metrics.horizontalAdvance(joined(0, first)) > width)
            --first;
        if (first > 0 && (count > widest || count < first))
            if (const QStringList two{joined(0, first), endIn(joined(first, words.size()), width)}; usable(two))
                return two;
    }
    QString one;
    if (count < widest) {
        const QString start = joined(0, count + 1) + QLatin1Char(' ');
        one = start + endIn(joined(count + 1, words.size()), width - metrics.horizontalAdvance(start));
    } else {
        // The count after the name, kept whole with the words around it.
        const QString head = widest > 0 ? joined(0, widest) + QLatin1Char(' ') : QString();
        const QString tail =
            widest + 1 < words.size() ? QLatin1Char(' ') + joined(widest + 1, words.size()) : QString();
        one = head + endIn(words[widest], width - metrics.horizontalAdvance(head) - metrics.horizontalAdvance(tail)) +
              tail;
    }
    return usable({one}) ? QStringList{one} : QStringList{metrics.elidedText(note, Qt::ElideMiddle, width)};
}

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// A tooltip is rich text when its first line holds what looks like a tag;
// a file's name may, and is then shown as the letters it is.
QString toolTipOf(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

} // namespace

ListActions::ListActions(QWidget *window, QListWidget *view, QPushButton *buildButton, BuildList &list,
                         EditHistory &history, FolderMemory &folders, const ProgramFolders &programFolders,
                         std::function<void(const QString &)> message)
    : QObject(window), m_window(window), m_view(view), m_buildButton(buildButton), m_list(list),
      m_history(history), m_folders(folders), m_programFolders(programFolders), m_message(std::move(message)),
      m_menu(makeMenu(KeyEntry::Menu::List, window, view)), m_note(new QLabel(window))
{
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setGeometry(NoteBox);
    // Over a large preview, as every label of the window.
    m_note->setAutoFillBackground(true);
    m_note->hide();
    // A note says what the last file action did; an edit of the list after
    // it makes it old news.
    connect(&m_list, &BuildList::entriesChanged, m_note, &QWidget::hide);

    onAction(m_window, "saveList", this, &ListActions::saveList);
    onAction(m_window, "saveListAs", this, &ListActions::saveListAs);
    onAction(m_window, "loadList", this, &ListActions::loadList);
    onAction(m_window, "readJsd", this, &ListActions::readJsd);
    onAction(m_window, "moveUp", this, &ListActions::moveUp);
    onAction(m_window, "moveDown", this, &ListActions::moveDown);
    onAction(m_window, "undo", this, &ListActions::undo);
    onAction(m_window, "redo", this, &ListActions::redo);

    // Each action is enabled by what it can do now, kept up as the list and
    // the history change, so its key and its menu entry agree at all times.
    const auto followList = [this] {
        const int selected = m_list.selection();
        action("moveUp")->setEnabled(selected > 0);
        action("moveDown")->setEnabled(selected >= 0 && selected < m_list.count() - 1);
    };
    connect(&m_list, &BuildList::entriesChanged, this, followList);
    connect(&m_list, &BuildList::selectionChanged, this, followList);
    followList();
    // Their texts say what they would take back or bring again, in both
    // menus they stand in.
    // The plain texts are kept: the history changes on every step of a bar.
    const auto followHistory = [this, undoText = keyEntryText("undo"), redoText = keyEntryText("redo")] {
        for (const auto &[name, plain, can, text] :
             {std::tuple{"undo", undoText, m_history.canUndo(), m_history.undoText()},
              {"redo", redoText, m_history.canRedo(), m_history.redoText()}}) {
            QAction *entry = action(name);
            entry->setEnabled(can);
            entry->setText(text.isEmpty() ? plain : plain + QStringLiteral(": ") + text);
        }
    };
    connect(&m_history, &EditHistory::changed, this, followHistory);
    followHistory();

    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_menu->popup(m_view->viewport()->mapToGlobal(at)); });
}

QString ListActions::logQuestion() { return tr("Dziennik przesuniec nie jest zapisany. Zapisac go?"); }

QString ListActions::unsavedQuestion(bool list, bool log, const QStringList &sti)
{
    //: %1 all but the last STI file's name, %2 the last one's
    const QString files = sti.size() == 1 ? sti.first()
                                          : tr("%1 i %2").arg(sti.first(sti.size() - 1).join(QStringLiteral(", ")),
                                                              sti.last());
    //: %1 the STI file's name, or several names
    if (list && log)
        return tr("Lista JSD zmienila sie od ostatniego zapisu, dziennik przesuniec nie jest zapisany, a przesuniecia "
                  "w %1 nie sa zapisane. Zapisac wszystko?")
            .arg(files);
    //: %1 the STI file's name, or several names
    if (list)
        return tr("Lista JSD zmienila sie od ostatniego zapisu, a przesuniecia w %1 nie sa zapisane. Zapisac oba?")
            .arg(files);
    //: %1 the STI file's name, or several names
    if (log)
        return tr("Dziennik przesuniec nie jest zapisany, a przesuniecia w %1 nie sa zapisane. Zapisac oba?")
            .arg(files);
    //: %1 the STI file's name, or several names
    return tr("Przesuniecia w %1 nie sa zapisane. Zapisac je?").arg(files);
}

QAction *ListActions::action(const char *name) const { return windowAction(m_window, name); }

void ListActions::saveList()
{
    if (m_list.filePath().isEmpty())
        return saveListAs();
    saveTo(m_list.filePath(), {});
}

void ListActions::saveListAs()
{
    chooseFile(FileRole::SaveList, [this](const QString &path) { saveTo(path, {}); });
}

void ListActions::saveTo(const QString &path, std::function<void()> then)
{
    if (Done saved = m_list.saveFile(path); !saved)
        return m_message(saved.message());
    showNote(listSavedNote(QFileInfo(path).fileName(), m_list.count()));
    if (then)
        then();
}

void ListActions::loadList()
{
    chooseFile(FileRole::OpenList, [this](const QString &path) {
        const Result<QList<int>> read = loadListFile(path);
        if (!read)
            return m_message(read.message());
        m_list.load(read.value());
        m_list.markSavedAs(path);
        showNote(listLoadedNote(QFileInfo(path).fileName(), m_list.count()));
    });
}

void ListActions::readJsd()
{
    chooseFile(FileRole::OpenJsd, [this](const QString &path) {
        const Result<JsdRecovered> read = readJsdFile(path, m_programFolders);
        if (!read)
            return m_message(read.message());
        m_list.load(read->types);
        // The list is what the file holds: closing loses nothing.
        m_list.markSaved();
        showNote(jsdReadNote(QFileInfo(path).fileName(), m_list.count()));
        if (!read->notes.isEmpty())
            m_message(read->notes.join(QLatin1Char('\n')));
    });
}

void ListActions::moveUp() { m_list.moveSelected(-1); }

void ListActions::moveDown() { m_list.moveSelected(1); }

void ListActions::undo() { m_history.undo(); }

void ListActions::redo() { m_history.redo(); }

void ListActions::build()
{
    if (m_list.buildWouldEmptyOutput(m_programFolders)) {
        ask(Question::EmptyBuild, emptyBuildQuestion(shown(BuildList::outputPath(m_programFolders))),
            [this](Answer answer) {
                if (answer == Answer::Save)
                    writeBuild();
            });
        return;
    }
    writeBuild();
}

void ListActions::writeBuild()
{
    const Result<qint64> written = [this] {
        LongWork work(m_window, tr("Budowanie TARVELIN.JSD"), true);
        return m_list.buildFile(m_programFolders, work.progress());
    }();
    // Stopped by the user, the old file stays: a note says so.
    if (!written && written.detail() == stoppedNote())
        return showNote(written.message());
    if (!written)
        return m_message(written.message());
    const QString summary = buildSummary(BuildList::outputPath(m_programFolders), m_list.count(), written.value());
    // Kept on the button as well, so the last build's summary can be read
    // again; no other note goes there.
    m_buildButton->setToolTip(toolTipOf(summary));
    showNote(summary);
}

bool ListActions::mayClose(const std::function<bool()> &saveLog, const UnwrittenSti &sti)
{
    const bool listChanged = m_list.changedSinceSaved();
    const bool stiUnwritten = !sti.files.isEmpty();
    if (m_closeAgreed || (!listChanged && !saveLog && !stiUnwritten))
        return true;
    const QString text =
        stiUnwritten ? unsavedQuestion(listChanged, bool(saveLog), sti.files)
        : !saveLog   ? tr("Lista JSD zmienila sie od ostatniego zapisu. Zapisac ja?")
        : !listChanged
            ? logQuestion()
            : tr("Lista JSD zmienila sie od ostatniego zapisu, a dziennik przesuniec nie jest zapisany. Zapisac oba?");
    ask(Question::SaveBeforeClose, text, [this, listChanged, saveLog, sti](Answer answer) {
        switch (answer) {
        case Answer::Save:
            // The STI files and the log first: a write that fails, or a log
            // not saved, keeps the window open before the list is touched.
            if (!sti.files.isEmpty() && !sti.write())
                break;
            if (saveLog && !saveLog())
                break;
            if (listChanged)
                saveListAndClose();
            else
                closeWindow();
            break;
        case Answer::Discard:
            closeWindow();
            break;
        case Answer::Cancel:
            break;
        }
    });
    return false;
}

void ListActions::mayReplaceLog(std::function<bool()> saveLog, const UnwrittenSti &sti, std::function<void()> replace)
{
    const QString text = sti.files.isEmpty() ? logQuestion() : unsavedQuestion(false, bool(saveLog), sti.files);
    ask(Question::SaveBeforeClose, text,
        [saveLog = std::move(saveLog), sti, replace = std::move(replace)](Answer answer) {
            if (answer == Answer::Discard ||
                (answer == Answer::Save && (sti.files.isEmpty() || sti.write()) && (!saveLog || saveLog())))
                replace();
        });
}

void ListActions::saveListAndClose()
{
    if (m_list.filePath().isEmpty())
        chooseFile(FileRole::SaveList, [this](const QString &path) { saveTo(path, [this] { closeWindow(); }); });
    else
        saveTo(m_list.filePath(), [this] { closeWindow(); });
}

void ListActions::closeWindow()
{
    m_closeAgreed = true;
    // Not from inside the close event that asked: the window closes once that
    // event is over.
    QMetaObject::invokeMethod(m_window, &QWidget::close, Qt::QueuedConnection);
}

void ListActions::askReread(const QString &text, std::function<void(bool keepMine)> take)
{
    ask(Question::Reread, text, [take = std::move(take)](Answer answer) {
        if (answer != Answer::Cancel)
            take(answer == Answer::Save);
    });
}

void ListActions::showNotes(const QStringList &notes)
{
    if (notes.isEmpty())
        return;
    const QFontMetrics metrics(m_note->font());
    const int width = m_note->contentsRect().width();
    // One note may take both lines; of more, the first two take one each.
    const qsizetype taken = qMin<qsizetype>(NoteLines, notes.size());
    QStringList lines;
    for (const QString &note : notes.first(taken))
        lines << fittedNote(note, metrics, width, int(NoteLines / taken));
    m_note->setText(lines.join(QLatin1Char('\n')));
    m_note->setToolTip(toolTipOf(notes.join(QLatin1Char('\n'))));
    m_note->show();
    m_note->raise();
}

void ListActions::showNote(const QString &text)
{
    // What was done, and then the counts: one line each, cut in the middle
    // where the strip is too narrow. The whole text, folder and all, is the
    // note's tooltip.
    const QString first = text.section(QLatin1Char('\n'), 0, 0);
    const qsizetype colon = first.indexOf(QLatin1String(": "));
    const QFontMetrics metrics(m_note->font());
    const auto fitted = [&](const QString &line) {
        return metrics.elidedText(line, Qt::ElideMiddle, m_note->contentsRect().width());
    };
    m_note->setText(colon < 0 ? fitted(first)
                              : fitted(first.left(colon + 1)) + QLatin1Char('\n') + fitted(first.mid(colon + 2)));
    m_note->setToolTip(toolTipOf(text));
    m_note->show();
    m_note->raise();
}

void ListActions::ask(Question question, const QString &text, std::function<void(Answer)> reply)
{
    if (m_questions.ask)
        return m_questions.ask(question, text, std::move(reply));
    auto *box = new QMessageBox(QMessageBox::Question, QStringLiteral("Tarvelin"), text, QMessageBox::NoButton,
                                m_window);
    // The question names a file, which may hold what Qt takes for a tag.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    const QString saveText = question == Question::SaveBeforeClose ? tr("Zapisz")
                             : question == Question::Reread        ? tr("Zachowaj moje")
                                                                   : tr("Zapisz pusty");
    QAbstractButton *save = box->addButton(saveText, QMessageBox::AcceptRole);
    QAbstractButton *discard = nullptr;
    if (question == Question::SaveBeforeClose)
        discard = box->addButton(tr("Nie zapisuj"), QMessageBox::DestructiveRole);
    else if (question == Question::Reread)
        discard = box->addButton(tr("Wez z pliku"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box->addButton(tr("Anuluj"), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    connect(box, &QMessageBox::finished, this, [box, save, discard, reply = std::move(reply)] {
        const QAbstractButton *clicked = box->clickedButton();
        reply(clicked == save ? Answer::Save : clicked && clicked == discard ? Answer::Discard : Answer::Cancel);
    });
    box->open();
}

void ListActions::chooseFile(FileRole role, std::function<void(const QString &)> reply)
{
    // The list's own dialogs start where one of them was last left, also
    // after a restart; a JSD is read from beside the program.
    const bool list = role != FileRole::OpenJsd;
    if (list)
        reply = [this, reply = std::move(reply)](const QString &path) {
            m_folders.remember(QStringLiteral("list"), QFileInfo(path).absolutePath());
            reply(path);
        };
    if (m_questions.chooseFile)
        return m_questions.chooseFile(role, std::move(reply));
    const bool saving = role == FileRole::SaveList;
    const QString title = saving                       ? tr("Zapisz liste")
                          : role == FileRole::OpenList ? tr("Wczytaj liste")
                                                       : tr("Wczytaj plik JSD");
    //: the patterns in brackets stay as they are
    const QString filter = role == FileRole::OpenJsd ? tr("Pliki JSD (*.JSD *.jsd);;Wszystkie pliki (*)")
                                                     : tr("Listy (*.txt);;Wszystkie pliki (*)");
    QString start = m_programFolders.writable();
    if (list && !m_list.filePath().isEmpty())
        start = m_list.filePath();
    else if (list && !m_folders.folder(QStringLiteral("list")).isEmpty())
        start = m_folders.folder(QStringLiteral("list"));
    auto *dialog = new QFileDialog(m_window, title, start, filter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (saving)
        dialog->setDefaultSuffix(QStringLiteral("txt"));
    connect(dialog, &QFileDialog::fileSelected, this, [reply = std::move(reply)](const QString &path) { reply(path); });
    dialog->open();
}

} // namespace tarvelin
