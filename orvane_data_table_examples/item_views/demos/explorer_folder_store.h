#pragma once
// What a drop does to the folders of the explorer sample. The folder tree shows a flat
// depth-first list of folders; each folder keeps its own list of sub-folders and files
// (`_children`), which the contents view shows. A drop edits only one side: the tree's list
// (rows, `parent`, `level`) or, in the contents view, the stored list of one folder. These
// functions bring the other side in line, so both views always show the same tree.
//
//   // after a drop in the folder tree (the drop moved rows and set parent and level):
//   ExplorerFolderStore::storeTreeDrop(folders);
//   // after a drop in the contents view (it reordered the folder's stored list):
//   ExplorerFolderStore::rebuildTree(folders);
//
// Rules: a folder is stored in the folder its `parent` names (a top folder when none), among
// that folder's sub-folders in the order of the tree's list; files never move on their own:
// they stay in their folder and travel with it, so a moved folder keeps everything below it.
// Nothing is ever dropped: a folder missing from the tree's list stays where it is stored, a
// folder whose parent links run in a circle becomes a top folder, and a folder shown twice
// (a copy made by dragging within the tree is the same folder again) is stored once, at the
// place its `parent` names.

#include "item_views/demo-data/folder_item.h"

#include <vector>

namespace ExplorerFolderStore {

// Tree to store: each folder's sub-folders become the folders that name it as their parent,
// in the order of `folders`; then `folders` is rebuilt from the store (rebuildTree).
void storeTreeDrop(std::vector<FolderItemPtr> &folders);

// Store to tree: `folders` becomes the depth-first list of every folder below the top folders
// of `folders`, in their order; levels follow the depth and repeated entries of a folder's
// stored list are removed.
void rebuildTree(std::vector<FolderItemPtr> &folders);

} // namespace ExplorerFolderStore
