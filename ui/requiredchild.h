#pragma once

#include <QObject>
#include <QString>

#include <string_view>

namespace tarvelin {

// Stops the program, naming what it looked for. The names looked up are the
// program's own, so one missing is a fault of the program: said at once
// with the name, in every build, rather than a crash later.
[[noreturn]] void missingName(const char *what, std::string_view name);

// The direct child of parent of that object name, or missingName.
template <typename T> T *requiredChild(const QObject *parent, std::string_view name)
{
    T *found = parent->findChild<T *>(QLatin1String(name.data(), qsizetype(name.size())), Qt::FindDirectChildrenOnly);
    if (!found)
        missingName(T::staticMetaObject.className(), name);
    return found;
}

} // namespace tarvelin
