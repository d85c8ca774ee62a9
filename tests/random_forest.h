#pragma once
// Random trees for the tree tests: a forest in pre-order, as views are handed trees.

#include <algorithm>
#include <cstddef>
#include <vector>

// `n` nodes made by `make(i)`, each a child of some node on the path to the previous one, at most
// `maxDepth` levels deep. Items have `parent`, `level` and `children` as tree items do.
template <class Item, class Rnd, class Make>
std::vector<Item> ovRandomForest(Rnd &rnd, int n, std::size_t maxDepth, Make make)
{
    std::vector<Item> out;
    std::vector<Item> path; // the last node of each level
    for (int i = 0; i < n; ++i) {
        Item r = make(i);
        const std::size_t depth = std::min<std::size_t>(rnd() % (path.size() + 1), maxDepth);
        path.resize(depth);
        if (depth > 0) {
            r->parent = path.back();
            r->level = int(depth);
            path.back()->children.push_back(r);
        }
        path.push_back(r);
        out.push_back(r);
    }
    return out;
}
