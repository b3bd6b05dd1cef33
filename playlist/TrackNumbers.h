// SPDX-License-Identifier: MIT
#pragma once

#include "Limits.h"

// A track's place in its album as its tags give it.
struct TrackNumbers
{
    int disc = 1;  // none counts as the first disc
    int track = 0; // 0: no track number
    bool operator==(const TrackNumbers &other) const { return disc == other.disc && track == other.track; }

    // A tag's number as kept: 0 (none) beyond the largest one taken.
    static constexpr int taken(long long value)
    {
        return value >= 0 && value <= Limits::largestTagNumber ? int(value) : 0;
    }
};
