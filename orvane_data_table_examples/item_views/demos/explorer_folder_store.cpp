#include "item_views/demos/explorer_folder_store.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// True when following `parent` from `item` comes back to it.
bool parentsCircle(const FolderItem *item)
{
    std::unordered_set<const FolderItem *> seen{item};
    for (FolderItemPtr p = item->parent.lock(); p; p = p->parent.lock()) {
        if (!seen.insert(p.get()).second)
            return true;
    }
    return false;
}

// The distinct folders of the list, in first-seen order.
std::vector<FolderItemPtr> distinctFolders(const std::vector<FolderItemPtr> &list)
{
    std::vector<FolderItemPtr> result;
    std::unordered_set<const FolderItem *> seen;
    for (const FolderItemPtr &item : list) {
        if (item && !item->isFile && seen.insert(item.get()).second)
            result.push_back(item);
    }
    return result;
}

// Puts `folders` (in this order) into the folder slots of `stored`: files keep their places,
// folder slots are refilled in order, extra folders go right after the last folder (before the
// files of a folder that held none).
std::vector<FolderItemPtr> withSubFolders(
    const std::vector<FolderItemPtr> &stored, const std::vector<FolderItemPtr> &folders)
{
    std::vector<FolderItemPtr> result;
    result.reserve(std::max(stored.size(), folders.size()));
    std::size_t next = 0;
    std::size_t afterLastFolder = 0;
    for (const FolderItemPtr &item : stored) {
        if (item && item->isFile) {
            result.push_back(item);
        } else if (next < folders.size()) {
            result.push_back(folders[next++]);
            afterLastFolder = result.size();
        }
    }
    result.insert(result.begin() + std::ptrdiff_t(afterLastFolder), folders.begin() + std::ptrdiff_t(next),
        folders.end());
    return result;
}

// Lists `folder` and the folders stored below it, depth first, and makes level and parent of
// everything below it follow the store.
// The distinct folders of the tree's list, each at the row where the tree shows it under its
// own parent: a folder copied within the tree is listed twice, and its parent names the new
// place. Rows are matched to parents by their levels, as the tree lays them out.
std::vector<FolderItemPtr> foldersAtTheirRows(const std::vector<FolderItemPtr> &list)
{
    std::unordered_map<const FolderItem *, std::size_t> row;
    std::vector<const FolderItem *> lastAtLevel;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const FolderItemPtr &item = list[i];
        if (!item || item->isFile)
            continue;
        const std::size_t level = std::size_t(std::max(0, item->level));
        const FolderItem *above = level > 0 && lastAtLevel.size() >= level ? lastAtLevel[level - 1] : nullptr;
        lastAtLevel.resize(level, nullptr);
        lastAtLevel.push_back(item.get());
        const bool underItsParent = above == item->parent.lock().get();
        const auto [it, first] = row.emplace(item.get(), i);
        if (!first && underItsParent)
            it->second = i;
    }
    std::vector<FolderItemPtr> result;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto it = list[i] ? row.find(list[i].get()) : row.end();
        if (it != row.end() && it->second == i)
            result.push_back(list[i]);
    }
    return result;
}

void collect(std::vector<FolderItemPtr> &list, std::unordered_set<const FolderItem *> &visited,
    const FolderItemPtr &folder, const FolderItemPtr &parent)
{
    if (!visited.insert(folder.get()).second)
        return; // stored twice, or below itself: listed once
    const int level = parent ? parent->level + 1 : 0;
    folder->level = level;
    folder->parent = parent;
    list.push_back(folder);
    std::vector<FolderItemPtr> &stored = folder->getAllChildren();
    std::unordered_set<const FolderItem *> inFolder;
    std::erase_if(
        stored, [&](const FolderItemPtr &item) { return !item || !inFolder.insert(item.get()).second; });
    for (const FolderItemPtr &item : stored) {
        if (item->isFile) {
            item->level = level + 1;
            item->parent = folder;
        } else {
            collect(list, visited, item, folder);
        }
    }
}

} // namespace

namespace ExplorerFolderStore {

void storeTreeDrop(std::vector<FolderItemPtr> &folders)
{
    const std::vector<FolderItemPtr> shown = foldersAtTheirRows(folders);
    for (const FolderItemPtr &folder : shown) {
        if (parentsCircle(folder.get()))
            folder->parent.reset();
    }

    // Where each folder is stored now, and which folders name each parent, in list order.
    std::unordered_map<const FolderItem *, FolderItemPtr> storedIn;
    std::vector<FolderItemPtr> holders;
    auto noteHolder = [&](const FolderItemPtr &holder) {
        if (holder && std::find(holders.begin(), holders.end(), holder) == holders.end())
            holders.push_back(holder);
    };
    for (const FolderItemPtr &folder : shown) {
        for (const FolderItemPtr &item : folder->getAllChildren()) {
            if (item && !item->isFile)
                storedIn.emplace(item.get(), folder);
        }
    }
    std::unordered_map<const FolderItem *, std::vector<FolderItemPtr>> subFolders;
    for (const FolderItemPtr &folder : shown) {
        const FolderItemPtr parent = folder->parent.lock();
        if (parent)
            subFolders[parent.get()].push_back(folder);
        noteHolder(parent);
        const auto was = storedIn.find(folder.get());
        if (was != storedIn.end())
            noteHolder(was->second);
    }

    std::unordered_set<const FolderItem *> isShown;
    for (const FolderItemPtr &folder : shown)
        isShown.insert(folder.get());
    for (const FolderItemPtr &holder : holders) {
        std::vector<FolderItemPtr> keep = subFolders[holder.get()];
        // Folders the list does not show stay where they are stored, after the shown ones.
        for (const FolderItemPtr &item : holder->getAllChildren()) {
            if (item && !item->isFile && !isShown.contains(item.get())
                && std::find(keep.begin(), keep.end(), item) == keep.end())
                keep.push_back(item);
        }
        holder->getAllChildren() = withSubFolders(holder->getAllChildren(), keep);
    }

    folders = shown;
    rebuildTree(folders);
}

void rebuildTree(std::vector<FolderItemPtr> &folders)
{
    // The top folder above each listed one, so a folder whose parent is not listed still
    // shows with everything around it.
    std::vector<FolderItemPtr> tops;
    for (const FolderItemPtr &folder : distinctFolders(folders)) {
        if (parentsCircle(folder.get()))
            folder->parent.reset();
        FolderItemPtr top = folder;
        for (FolderItemPtr p = top->parent.lock(); p; p = p->parent.lock())
            top = p;
        if (std::find(tops.begin(), tops.end(), top) == tops.end())
            tops.push_back(top);
    }
    std::vector<FolderItemPtr> list;
    std::unordered_set<const FolderItem *> visited;
    for (const FolderItemPtr &top : tops)
        collect(list, visited, top, nullptr);
    folders = std::move(list);
}

} // namespace ExplorerFolderStore
