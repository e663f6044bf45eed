#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include <sys/mount.h>

// A tmpfs of a few pages mounted for one test, to fill up and see how a write fails on a full
// disk; unmounted when it goes. Mounting needs root: a test skips itself where Mounted() is false.
class SmallDisk {
public:
    explicit SmallDisk(const char* size = "size=64k")
        : m_point(QFile::encodeName(m_dir.path()))
        , m_mounted(::mount("tmpfs", m_point.constData(), "tmpfs", 0, size) == 0)
    {
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(m_point.constData(), MNT_DETACH);
    }

    bool Mounted() const { return m_mounted; }
    // The mount point, without a trailing "/".
    std::string Path() const { return m_point.toStdString(); }

private:
    const QTemporaryDir m_dir;
    const QByteArray m_point;
    const bool m_mounted;
};
