#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace tarvelin {

// The JSD builder's list: box types as decimal texts in build order, the
// selected entry, the count caption, and the build of TARVELIN.JSD from it.
class BuildList : public QObject
{
    Q_OBJECT

public:
    explicit BuildList(QObject *parent = nullptr);

    const QStringList &entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }

    // The selected entry's index, -1 for none. An index outside the list
    // selects nothing.
    int selection() const { return m_selection; }
    void setSelection(int index);

    // Appends the type and selects it.
    void add(qint16 type);
    // Removes the selected entry, if any, and selects the last one.
    void remove();

    QString countCaption() const { return m_countCaption; }

    // Writes TARVELIN.JSD into programDir. Returns the reason it could not,
    // or nothing.
    QString build(const QString &programDir) const;

signals:
    void entriesChanged();
    void selectionChanged(int index);
    void countCaptionChanged(const QString &caption);

private:
    void setCountCaption();

    QStringList m_entries;
    int m_selection = -1;
    QString m_countCaption;
};

} // namespace tarvelin
