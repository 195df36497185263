#include "platform/OrdinaryFiles.h"

#include <QFile>

#include <algorithm>
#include <sys/vfs.h>

namespace {

// The kernel's file systems, by the type number statfs gives.
constexpr unsigned long kKernelFileSystems[] = {
    0x9fa0,      // proc
    0x62656572,  // sysfs
    0x64626720,  // debugfs
    0x74726163,  // tracefs
    0x73636673,  // securityfs
    0x27e0eb,    // cgroup
    0x63677270,  // cgroup2
    0x62656570,  // configfs
    0x6165676c,  // pstore
    0xcafe4a11,  // bpf
    0xde5e81e4,  // efivarfs
    0xf97cff8c,  // selinuxfs
    0x43415d53,  // smackfs
    0x1cd1,      // devpts
    0x42494e4d,  // binfmt_misc
    0x6e736673,  // nsfs
    0x65735543,  // fusectl
    0x19800202,  // mqueue
    0x9fa2,      // usbdevfs
};

bool isOrdinary(const struct statfs &info)
{
    const auto type = static_cast<unsigned long>(static_cast<unsigned int>(info.f_type));
    return std::find(std::begin(kKernelFileSystems), std::end(kKernelFileSystems), type) ==
           std::end(kKernelFileSystems);
}

} // namespace

bool isOnOrdinaryFileSystem(int fd)
{
    struct statfs info {};
    return ::fstatfs(fd, &info) == 0 && isOrdinary(info);
}

bool isOnOrdinaryFileSystem(const QString &path)
{
    struct statfs info {};
    return ::statfs(QFile::encodeName(path).constData(), &info) == 0 && isOrdinary(info);
}
