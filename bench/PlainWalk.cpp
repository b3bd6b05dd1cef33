// SPDX-License-Identifier: MIT
#include "PlainWalk.h"

#include <cstring>
#include <dirent.h>
#include <string>

namespace {

qint64 walk(std::string &path)
{
    DIR *dir = ::opendir(path.c_str());
    if (!dir)
        return 0;
    qint64 files = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' && (!entry->d_name[1] || (entry->d_name[1] == '.' && !entry->d_name[2])))
            continue;
        if (entry->d_type == DT_DIR) {
            const size_t length = path.size();
            path += '/';
            path += entry->d_name;
            files += walk(path);
            path.resize(length);
        } else {
            ++files;
        }
    }
    ::closedir(dir);
    return files;
}

} // namespace

qint64 plainWalk(const QByteArray &folder)
{
    std::string path(folder.constData());
    return walk(path);
}
