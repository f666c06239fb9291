/*
 * Turns counts into translated Polish phrases and joins them into the text shown after a build.
 * entriesText and bytesText each give countedText their own three forms; it picks one by the
 * number's plural class and fills in the digits. Texts are looked up at each call, so a translator
 * installed later still takes effect.
 */
#include "jsd/buildsummary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tarvelin {

QString countedText(qint64 count, const PluralForms &forms)
{
    // The form for one holds its "1" already and takes no argument; the others have a %1 to fill:
    // 22 gives "22 wpisy", 5 gives "5 wpisow".
    switch (polishPlural(count)) {
    case PolishPlural::One:
        return QCoreApplication::translate(forms.context, forms.one);
    case PolishPlural::Few:
        return QCoreApplication::translate(forms.context, forms.few).arg(QString::number(count));
    case PolishPlural::Many:
        break;
    }
    return QCoreApplication::translate(forms.context, forms.many).arg(QString::number(count));
}

QString entriesText(qint64 count)
{
    static constexpr PluralForms entries{"BuildSummary", QT_TRANSLATE_NOOP("BuildSummary", "1 wpis"),
                                         //: %1 entries: 2-4, 22-24, ...
                                         QT_TRANSLATE_NOOP("BuildSummary", "%1 wpisy"),
                                         //: %1 entries: 0, 5-21, 25-31, ...
                                         QT_TRANSLATE_NOOP("BuildSummary", "%1 wpisow")};
    return countedText(count, entries);
}

QString bytesText(qint64 count)
{
    static constexpr PluralForms bytes{"BuildSummary", QT_TRANSLATE_NOOP("BuildSummary", "1 bajt"),
                                       //: %1 bytes: 2-4, 22-24, ...
                                       QT_TRANSLATE_NOOP("BuildSummary", "%1 bajty"),
                                       //: %1 bytes: 0, 5-21, 25-31, ...
                                       QT_TRANSLATE_NOOP("BuildSummary", "%1 bajtow")};
    return countedText(count, bytes);
}

QString buildSummary(const QString &path, qint64 entries, qint64 bytes)
{
    // A relative path is resolved against the current directory for the folder shown. All four
    // texts go into one arg call, so a "%2" in a file name stays as it is.
    const QFileInfo file(path);
    //: %1 the JSD file, %2 its entries ("3 entries"), %3 its bytes ("262 bytes"), %4 the folder it went to
    return QCoreApplication::translate("BuildSummary", "Zapisano %1: %2, %3\nw %4")
        .arg(file.fileName(), entriesText(entries), bytesText(bytes), QDir::toNativeSeparators(file.absolutePath()));
}

} // namespace tarvelin
