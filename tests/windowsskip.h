#pragma once

#include <QTest>

// Leaves the test function as skipped on Windows, which lacks what the row
// needs (`why` names it); elsewhere it does nothing.
#ifdef _WIN32
#define TARVELIN_SKIP_ON_WINDOWS(why) QSKIP(why)
#else
#define TARVELIN_SKIP_ON_WINDOWS(why)                                                                                  \
    do {                                                                                                               \
    } while (false)
#endif
