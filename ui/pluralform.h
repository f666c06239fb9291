#pragma once

#include <QtGlobal>

namespace tarvelin {

// The Polish form a noun takes after a count: 1 klatka; 2-4 klatki, but
// 12-14 klatek; otherwise klatek. Each form is a text of its own, which a
// translation words as its language does.
enum class PluralForm { One, Few, Many };

constexpr PluralForm pluralForm(qint64 count)
{
    const qint64 tens = count % 100, units = count % 10;
    if (count == 1)
        return PluralForm::One;
    if (units >= 2 && units <= 4 && (tens < 12 || tens > 14))
        return PluralForm::Few;
    return PluralForm::Many;
}

} // namespace tarvelin
