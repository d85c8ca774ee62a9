/*
 * Answers questions about a folder tree and builds the fixed sample tree. A parent owns its
 * children through shared pointers in _children, while each child points back weakly, so the links
 * form no ownership cycle. The generator creates every item through add, which sets level, parent
 * and the parent's list together, then flattens the five top folders into one depth-first list.
 * That list is what keeps the top folders, and through them the whole tree, alive after the
 * generator returns.
 */
#include "item_views/demo-data/folder_item.h"

#include <QStringList>

#include <initializer_list>

std::vector<FolderItemPtr> FolderItem::children() const
{
    std::vector<FolderItemPtr> folders;
    for (const FolderItemPtr &child : _children) {
        if (child && !child->isFile)
            folders.push_back(child);
    }
    return folders;
}

QString FolderItem::getPath() const
{
    // Iterative, and bounded by the depth walked, so a parent cycle cannot hang it.
    QStringList names{name};
    std::size_t depth = 0;
    // Walks from the direct parent up to the top folder, putting each name in front: "Unity.exe"
    // below "Apps" starts as one name and becomes "Apps/Unity.exe". An expired or empty parent
    // link ends the walk, so a top folder yields just its own name.
    for (FolderItemPtr p = parent.lock(); p && depth < (1u << 16); p = p->parent.lock(), ++depth)
        names.prepend(p->name);
    return names.join(u'/');
}

QString FolderItem::getType() const
{
    if (!isFile)
        return QStringLiteral("Folder");
    const qsizetype dot = name.lastIndexOf(u'.');
    // Index 0 is refused along with -1, so a name like ".profile" has no type. In
    // "Excel.exe.config" the last dot is at 9, which gives ".config".
    return dot > 0 ? name.mid(dot) : QString();
}

namespace {

// With a null parent the item gets level 0 and nothing else holds it, so the caller has to keep
// the returned pointer. Otherwise the parent's list takes shared ownership and the result may be
// ignored.
FolderItemPtr add(const FolderItemPtr &parent, const QString &name, bool isFile = false)
{
    auto item = std::make_shared<FolderItem>(name, isFile, parent ? parent->level + 1 : 0, parent);
    if (parent)
        parent->_children.push_back(item);
    return item;
}

FolderItemPtr addFolderWithFiles(
    const FolderItemPtr &parent, const QString &name, std::initializer_list<const char *> files)
{
    FolderItemPtr folder = add(parent, name);
    for (const char *file : files)
        add(folder, QString::fromLatin1(file), true);
    return folder;
}

// The four sub-folders stay empty; they show up in the tree like the others because children()
// tests only isFile, not content.
void addUserFolder(const FolderItemPtr &users, const QString &name)
{
    FolderItemPtr user = add(users, name);
    for (const char *sub : {"Desktop", "Documents", "Pictures", "Videos"})
        add(user, QString::fromLatin1(sub));
}

} // namespace

std::vector<FolderItemPtr> FolderItemGenerator::generateSampleFolders()
{
    FolderItemPtr apps = add(nullptr, QStringLiteral("Apps"));
    addFolderWithFiles(apps, QStringLiteral("Microsoft 365"),
        {"Excel.exe", "Excel.exe.config", "Word.exe", "Word.exe.config", "PowerPoint.exe",
            "PowerPoint.exe.config"});
    addFolderWithFiles(apps, QStringLiteral("Microsoft Remote Desktop"),
        {"MSRemoteDesktop.exe", "MSRemoteDesktop.exe.config"});
    addFolderWithFiles(apps, QStringLiteral("Microsoft Management Console"), {"MMC.exe", "MMC.exe.config"});
    addFolderWithFiles(apps, QStringLiteral("EA Sports"), {"EASports.exe", "EASports.exe.config"});
    addFolderWithFiles(apps, QStringLiteral("Minecraft"),
        {"Minecraft.exe", "Minecraft.exe.config", "Minecraft.settings", "Minecraft.java"});

    FolderItemPtr programData = add(nullptr, QStringLiteral("Program Data"));
    addFolderWithFiles(programData, QStringLiteral("EA Sports"),
        {"Settings.xml", "User_Settings.xml", "DB.dba", "Data.dat"});
    addFolderWithFiles(programData, QStringLiteral("Minecraft"),
        {"Settings.xml", "User_Settings.xml", "DB.dba", "DataDb.dba", "UserDb.dbs"});

    FolderItemPtr programFiles = add(nullptr, QStringLiteral("Programm Files"));
    addFolderWithFiles(programFiles, QStringLiteral("SQL Server"),
        {"SQLServer.exe", "SQLServer.exe.config", "Settings.xml", "User_Settings.xml", "DB.dba", "Data.dat"});
    addFolderWithFiles(programFiles, QStringLiteral("Visual Studio"),
        {"DevEnv.exe", "DevEnv.exe.config", "DevEnv.exe.manifest", "Settings.xml", "User_Settings.xml",
            "DB.dba", "DataDb.dba"});

    FolderItemPtr users = add(nullptr, QStringLiteral("Users"));
    addUserFolder(users, QStringLiteral("Emma"));
    addUserFolder(users, QStringLiteral("Administrator"));
    addUserFolder(users, QStringLiteral("All Users"));

    FolderItemPtr windows = add(nullptr, QStringLiteral("Windows"));
    addFolderWithFiles(windows, QStringLiteral("Drivers"),
        {"Hosts.txt", "Hosts.example.txt", "Hosts.txt.sik1", "System.sys"});
    addFolderWithFiles(windows, QStringLiteral(".Net Framework"), {"dotNet.exe", "dotNet.exe.config"});
    addFolderWithFiles(
        windows, QStringLiteral("System 32"), {"user.dll", "system32.dll", "system.dll", "etc.dll"});

    std::vector<FolderItemPtr> folders;
    // The order in these braces is the order of the top folders in the result, and each one is
    // followed by everything below it before the next begins.
    for (const FolderItemPtr &top : {apps, programData, programFiles, users, windows})
        addFoldersRecursive(folders, top);

    // Files directly in "Apps": added after the folders were collected, which files never are.
    for (const char *file :
        {"GeneralApp.exe", "GeneralApp.exe.config", "Unity.exe", "Unity.exe.config", "Unity.exe.manifest"})
        add(apps, QString::fromLatin1(file), true);
    return folders;
}

void FolderItemGenerator::addFoldersRecursive(std::vector<FolderItemPtr> &list, const FolderItemPtr &item)
{
    // Matters for the outermost call only: children() already leaves out files and null entries
    // for the deeper ones.
    if (!item || item->isFile)
        return;
    list.push_back(item);
    for (const FolderItemPtr &child : item->children())
        addFoldersRecursive(list, child);
}
