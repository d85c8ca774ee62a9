#pragma once
// A small file-system-like tree for the explorer sample: folders and files (FolderItem) and
// the fixed sample tree (FolderItemGenerator).
//
//   std::vector<FolderItemPtr> folders = FolderItemGenerator::generateSampleFolders();
//   folders[0]->name;                      // "Apps"
//   folders[0]->children();                // its five sub-folders: what a tree view sees
//   folders[0]->getAllChildren();          // the sub-folders and then its ten files
//   folders[0]->getAllChildren().back()->getPath();   // "Apps/Unity.exe.manifest"
//
// A folder holds folders and files in one list; `children()` hands out a fresh list of the
// sub-folders only, so files never become rows of a tree of folders.

#include <QString>

#include <memory>
#include <vector>

struct FolderItem;
using FolderItemPtr = std::shared_ptr<FolderItem>;

struct FolderItem
{
    explicit FolderItem(
        QString name, bool isFile = false, int level = 0, const FolderItemPtr &parent = nullptr)
        : level(level)
        , parent(parent)
        , name(std::move(name))
        , isFile(isFile)
    {
    }

    bool expanded = false; // the sub-folders are shown
    int level = 0; // 0 for top folders
    std::weak_ptr<FolderItem> parent; // empty for top folders
    QString name; // file or folder name
    bool isFile = false;
    QString iconData = QStringLiteral("folder"); // Material icon shown in the folder tree
    std::vector<FolderItemPtr> _children; // folders and files, in order

    // A new list of the sub-folders, in order; editing it leaves the folder as it is.
    std::vector<FolderItemPtr> children() const;
    // The folder's own list of folders and files.
    std::vector<FolderItemPtr> &getAllChildren() { return _children; }
    const std::vector<FolderItemPtr> &getAllChildren() const { return _children; }
    // The names from the top folder down to this item, joined with "/".
    QString getPath() const;
    // "Folder" for a folder; for a file its name from the last "." on (".config" for
    // "Excel.exe.config"), or "" when no "." follows the first character.
    QString getType() const;

    QString toString() const { return name; }
};

class FolderItemGenerator
{
public:
    FolderItemGenerator() = delete;

    // The fixed sample tree: its 32 folders in depth-first order (5 top folders "Apps",
    // "Program Data", "Programm Files", "Users", "Windows"), holding 53 files in all.
    static std::vector<FolderItemPtr> generateSampleFolders();
    // Appends `item` (unless it is a file) and then every folder below it, depth first.
    static void addFoldersRecursive(std::vector<FolderItemPtr> &list, const FolderItemPtr &item);
};
