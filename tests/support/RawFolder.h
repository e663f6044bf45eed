#pragma once

#include "batch/RenameItem.h"

#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

// A scratch folder handled by raw bytes, so names that are not UTF-8 survive: files hold
// "content of <name>", so a lost or swapped file shows in a snapshot.
class RawFolder {
public:
    // sub: a folder of that name made inside the scratch folder, to work in.
    explicit RawFolder(const std::string& sub = {})
        : m_path(QFile::encodeName(m_dir.path()).toStdString() + "/")
    {
        if (!sub.empty()) {
            m_path += sub + "/";
            QCOMPARE(::mkdir(m_path.c_str(), 0755), 0);
        }
    }

    const std::string& Path() const { return m_path; }

    void AddFile(const std::string& name) const
    {
        std::ofstream file(m_path + name, std::ios::binary);
        file << "content of " << name;
        QVERIFY(file.good());
    }

    RenameItem Row(const std::string& name) const
    {
        RenameItem row;
        row[RenameItem::OriginalName] = name;
        row[RenameItem::Path] = m_path;
        row[RenameItem::Created] = "01/02/2003";
        return row;
    }

    // name -> content of every entry; a subfolder shows as "<folder>".
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> entries;
        DIR* dir = ::opendir(m_path.c_str());
        if (!dir)
            return entries;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            if (entry->d_type == DT_DIR) {
                entries[name] = "<folder>";
                continue;
            }
            std::ifstream file(m_path + name, std::ios::binary);
            std::ostringstream content;
            content << file.rdbuf();
            entries[name] = content.str();
        }
        ::closedir(dir);
        return entries;
    }

private:
    QTemporaryDir m_dir;
    std::string m_path;
};
