#pragma once

#include <functional>

// What a command hands its waits so that they end early: the programs hand the session's
// end. Asked between waits, never from a signal handler; an empty one never stops.
using TStopCondition = std::function<bool()>;

// True when stop is given and answers true.
inline bool StopAsked(const TStopCondition& stop)
{
    return stop && stop();
}
