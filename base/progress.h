#pragma once

#include <QtGlobal>

#include <functional>

namespace tarvelin {

// How far long work has gone, told between two of its whole units: a file
// read, a frame made, a pair of files written.
struct ProgressStep
{
    qint64 done = 0;  // the whole units done
    qint64 total = 0; // the units in all; 0 while not known yet
    qint64 found = 0; // what the work has found so far, where it counts
                      // something (the frames of a set it opens)
};

// Hears each step and says whether the work is to go on. False stops it
// there: every unit before is done whole and nothing of the next is begun,
// so stopping leaves nothing half done and no file half written. An empty
// one hears nothing.
using Progress = std::function<bool(const ProgressStep &)>;

inline bool goOn(const Progress &progress, const ProgressStep &step) { return !progress || progress(step); }

} // namespace tarvelin
