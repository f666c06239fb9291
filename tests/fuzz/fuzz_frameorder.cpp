// The frames' name order is a strict weak order on any names, so sorting by
// it is defined and the order does not depend on the folder's listing. The
// input is up to eight names separated by NUL bytes.
#include "core/frameset.h"
#include "fuzzinput.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::silenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input input(fuzz::bytesOf(data, size));
    QStringList names;
    while (!input.atEnd() && names.size() < 8)
        names << input.text();
    const auto less = [](const QString &a, const QString &b) { return tarvelin::naturalLess(a, b); };
    const auto same = [&less](const QString &a, const QString &b) { return !less(a, b) && !less(b, a); };
    for (const QString &a : names) {
        fuzz::check(!less(a, a), "no name before itself");
        for (const QString &b : names) {
            fuzz::check(!(less(a, b) && less(b, a)), "never both before the other");
            for (const QString &c : names) {
                if (less(a, b) && less(b, c))
                    fuzz::check(less(a, c), "before is transitive");
                if (same(a, b) && same(b, c))
                    fuzz::check(same(a, c), "alike is transitive");
            }
        }
    }
    return 0;
}
