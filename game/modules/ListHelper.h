#pragma once
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace OstraModules {

/// List helpers shared by the level builder, the parking spots and the catalogues.
class ListHelper {
public:
    /// The one generator every shuffle draws from, created on first use from the run's seed.
    static engine::Rng& rng();

    /// Fisher–Yates in place: while n > 1, pick j in [0, n), count n down, swap entries j and n.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        engine::Rng& r = rng();
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int j = r.Range(0, n);
            --n;
            using std::swap;
            swap(list[j], list[n]);
        }
    }
};

}  // namespace OstraModules
