#pragma once
// Internal to the items view, not part of the API.
//
// ovPrefetchItem(item): asks the CPU to start loading the object behind an item handle
// (shared pointer, raw pointer) a few iterations before a loop reads it. Loops over a million
// handles that call application functions per item are otherwise limited by how few memory
// loads the CPU overlaps; with the loads started early they run near memory bandwidth.
// Does nothing for items that are not pointers; never faults (prefetches are hints).
//
//   for (std::size_t i = 0; i < n; ++i) {
//       if (i + kOvPrefetchDistance < n)
//           ovPrefetchItem(items[i + kOvPrefetchDistance]);
//       use(items[i]);
//   }

#include <cstddef>
#include <cstdint>
#include <memory>

inline constexpr std::size_t kOvPrefetchDistance = 16;

template <class T> inline void ovPrefetchItem(const T &item)
{
    if constexpr (requires { std::to_address(item); }) {
        // Integer arithmetic: the handle may be null, and the hint must not be pointer math on it.
        const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(std::to_address(item));
        __builtin_prefetch(reinterpret_cast<const void *>(address));
        __builtin_prefetch(reinterpret_cast<const void *>(address + 64)); // small records span two lines
    }
}
