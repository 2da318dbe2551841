/*
 * Wraps the system's default SQLite VFS in one that is the default while a WriteFaultVfs exists.
 * Each file it opens is a ShimFile whose real system file lives in the bytes just after it. Every
 * file method forwards to that real file, except that a write returns the chosen error code, and
 * is counted, while failing is on. The setting and the count are file-level globals, shared by
 * every connection opening files through it.
 */
#include "support/write_fault_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace {

// Atomics, so a test thread may switch failing on or off while another thread writes.
std::atomic<int> failWith{ SQLITE_OK }; // the code every write fails with; OK: none
std::atomic<int> refused{ 0 };
sqlite3_vfs* systemVfs = nullptr;
sqlite3_vfs faultVfs;

// The file as SQLite sees it, followed by the system layer's own file.
struct ShimFile {
    // base comes first so the sqlite3_file pointer SQLite passes is also the ShimFile's address.
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* file)
{
    return reinterpret_cast<ShimFile*>(file)->real;
}

int shimClose(sqlite3_file* file)
{
    const int rc = realOf(file)->pMethods ? realOf(file)->pMethods->xClose(realOf(file)) : 0;
    return rc;
}
int shimRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return realOf(f)->pMethods->xRead(realOf(f), buffer, amount, offset);
}
int shimWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    // The code is read once, so the check and the returned value agree even if it changes
    // meanwhile.
    if (const int code = failWith; code != SQLITE_OK) {
        ++refused;
        return code;
    }
    return realOf(f)->pMethods->xWrite(realOf(f), buffer, amount, offset);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int shimSync(sqlite3_file* f, int flags)
{
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int shimLock(sqlite3_file* f, int level)
{
    return realOf(f)->pMethods->xLock(realOf(f), level);
}
int shimUnlock(sqlite3_file* f, int level)
{
    return realOf(f)->pMethods->xUnlock(realOf(f), level);
}
int shimCheckReservedLock(sqlite3_file* f, int* out)
{
    return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg)
{
    return realOf(f)->pMethods->xFileControl(realOf(f), op, arg);
}
int shimSectorSize(sqlite3_file* f)
{
    return realOf(f)->pMethods->xSectorSize(realOf(f));
}
int shimDeviceCharacteristics(sqlite3_file* f)
{
    return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
}
int shimShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out)
{
    return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f)
{
    realOf(f)->pMethods->xShmBarrier(realOf(f));
}
int shimShmUnmap(sqlite3_file* f, int deleteFlag)
{
    return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag);
}
int shimFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out)
{
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
int shimUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page)
{
    return realOf(f)->pMethods->xUnfetch(realOf(f), offset, page);
}

// Version 3 tells SQLite the shared-memory and fetch members are filled in.
const sqlite3_io_methods shimMethods = { 3, shimClose, shimRead, shimWrite, shimTruncate,
    shimSync, shimFileSize, shimLock, shimUnlock, shimCheckReservedLock, shimFileControl,
    shimSectorSize, shimDeviceCharacteristics, shimShmMap, shimShmLock, shimShmBarrier,
    shimShmUnmap, shimFetch, shimUnfetch };

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // SQLite allocates szOsFile bytes per file, which the constructor sets to a ShimFile plus the
    // system file's size, so the real file fits right after the shim.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    std::memset(shim->real, 0, size_t(systemVfs->szOsFile));
    const int rc = systemVfs->xOpen(systemVfs, name, shim->real, flags, outFlags);
    // A real file left without methods leaves the shim without them too, so SQLite does not call
    // close on a file that never opened.
    shim->base.pMethods = shim->real->pMethods ? &shimMethods : nullptr;
    return rc;
}

} // namespace

WriteFaultVfs::WriteFaultVfs()
{
    systemVfs = sqlite3_vfs_find(nullptr);
    // The copy keeps the system's delete, access and other methods; only the name, link, file size
    // and open change.
    faultVfs = *systemVfs;
    faultVfs.zName = "write_fault_test";
    faultVfs.pNext = nullptr;
    faultVfs.szOsFile = int(sizeof(ShimFile)) + systemVfs->szOsFile;
    faultVfs.xOpen = shimOpen;
    failWith = SQLITE_OK;
    // The 1 makes it the default, so connections opened after this without naming a VFS go through
    // it.
    sqlite3_vfs_register(&faultVfs, 1);
}

WriteFaultVfs::~WriteFaultVfs()
{
    sqlite3_vfs_unregister(&faultVfs);
    failWith = SQLITE_OK;
}

void WriteFaultVfs::failWrites(int sqliteCode)
{
    // The count restarts so that refusedWrites reports only this period of failing.
    refused = 0;
    failWith = sqliteCode;
}

void WriteFaultVfs::heal()
{
    failWith = SQLITE_OK;
}

int WriteFaultVfs::refusedWrites() const
{
    return refused;
}
