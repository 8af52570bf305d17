// The window's copy of the data file's City index: read again only when
// stat() says that the file has changed.
#include "ui/current_city_index.h"

#include "datafile/atomic_file.h"
#include "datafile/datafile.h"

#include <string>
#include <sys/stat.h>

namespace {

struct LoadedIndex {
    CityIndex index;
    bool loaded = false;
    struct stat info {};
    int loads = 0;
};

LoadedIndex &Loaded()
{
    static LoadedIndex loaded;
    return loaded;
}

bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

} // namespace

const CityIndex &CurrentCityIndex()
{
    LoadedIndex &l = Loaded();
    struct stat now {};
    const bool exists = stat(DataFilePath().c_str(), &now) == 0;
    if (l.loaded && exists && SameFile(now, l.info))
        return l.index;
    if (l.loaded && !exists && l.index.Size() == 0)
        return l.index;

    std::string bytes;
    struct stat read {};
    if (datafile::ReadWholeFile(DataFilePath(), bytes, &read, DataFileLimit) != datafile::ReadResult::Read) {
        bytes.clear();
        read = {};
    }
    l.index = CityIndex(bytes);
    l.info = read;
    l.loaded = true;
    ++l.loads;
    return l.index;
}

int CityIndexLoads() { return Loaded().loads; }
