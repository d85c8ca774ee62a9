#pragma once
// Generated demo rows: flat lists with one- or multi-line texts and per-item row heights,
// and three-level trees.
//
//   auto rows = DemoItemGenerator().generateItems(1000000, true);   // a million rows
//   std::vector<std::shared_ptr<DemoTreeItem>> tree;
//   DemoItemGenerator().generateTreeItems(tree, 4);                 // pre-order, all collapsed
//
// Each call draws from a new generator seeded from the system's entropy, so every run differs;
// a generator made with a seed draws the same numbers at every call (tests compare runs).
//
// A million rows take a while: run generateItems off the UI thread and pass a progress
// callback, which also lets the caller stop it (see utils/background_task.h).

#include "item_views/demo-data/demo_item.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

// Told every few thousand items how far a generation got, on the generating thread; answers
// false to stop it.
using DemoGenerationProgress = std::function<bool(qint64 done, qint64 total)>;

class DemoItemGenerator
{
public:
    DemoItemGenerator() = default;
    explicit DemoItemGenerator(std::uint32_t seed)
        : m_seed(seed)
    {
    }

    // `count` items numbered 1..count ("pos i", index i). Single-line items are 35 high; with
    // `multiline` an item gets 1 to 5 lines joined by "\r\n" and 20 more pixels per extra line.
    // A generation stopped through `progress` returns no items.
    std::vector<std::shared_ptr<DemoItem>> generateItems(
        int count, bool multiline = false, const DemoGenerationProgress &progress = {});

    // Appends a tree of levels 0 to 2 to `items` in pre-order and returns the next free running
    // number. Each parent gets floor(avgCountPerLevel / 2) + a draw below
    // floor(2 * avgCountPerLevel / 1.5) children (4: 2 to 6); an avgCountPerLevel too small for
    // that draw (below 1) adds nothing. `currentLevel`, `index` and `parent` serve the recursion.
    int generateTreeItems(std::vector<std::shared_ptr<DemoTreeItem>> &items, int avgCountPerLevel,
        int currentLevel = 0, int index = 0, const std::shared_ptr<DemoTreeItem> &parent = nullptr);

private:
    std::mt19937 newGenerator() const;
    int generateTreeLevel(std::mt19937 &random, std::vector<std::shared_ptr<DemoTreeItem>> &items,
        int avgCountPerLevel, int currentLevel, int index, const std::shared_ptr<DemoTreeItem> &parent);

    std::optional<std::uint32_t> m_seed;
};
