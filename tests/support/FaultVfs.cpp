/*
 * Wraps SQLite's default VFS and makes chosen writes return an error code. name() registers the
 * wrapper; a connection opened under that name reaches xOpen, which opens the real file and puts
 * g_methods in front of it. From then on each call on the file is unwrapped by real() and
 * forwarded, with xWrite asking failThisWrite() first. The armed fault and its counters are one
 * global without a lock, shared by all the open files.
 */
#include "FaultVfs.h"

#include <sqlite3.h>

#include <cstring>

namespace {

struct Fault {
    int at = 0;  // 0: no fault
    int code = SQLITE_IOERR_WRITE;
    FaultVfs::Mode mode = FaultVfs::Mode::Once;
    int writes = 0;
    int failures = 0;
};
Fault g_fault;

// Null until registerOnce() has run, which uses it as its "already done" mark.
sqlite3_vfs* g_real = nullptr;
// Static because SQLite keeps the pointers to this and to g_methods instead of copying the
// structures.
sqlite3_vfs g_vfs;
sqlite3_io_methods g_methods;

// Our file, with the real VFS's file right behind it.
struct File {
    // Must stay the first member: SQLite knows only a sqlite3_file*, and real() casts that back to
    // File.
    sqlite3_file base;
    // Points into the same block of memory, which SQLite owns, so it is never freed here.
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// Counts a write and tells whether it has to fail. With at = 3, Once fails write 3 alone, while
// FromThenOn fails 3, 4, 5 and so on.
bool failThisWrite()
{
    // Without an armed fault nothing is counted, so the totals of the last run stay readable.
    if (g_fault.at <= 0)
        return false;
    const int n = ++g_fault.writes;
    const bool fail = g_fault.mode == FaultVfs::Mode::Once ? n == g_fault.at : n >= g_fault.at;
    if (fail)
        ++g_fault.failures;
    return fail;
}

int xClose(sqlite3_file* f)
{
    sqlite3_file* r = real(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    // Cleared whatever the real close returned; SQLite takes a null pMethods for a file that is
    // not open.
    f->pMethods = nullptr;
    return rc;
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); }
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o)
{
    // Returns before the real VFS is called, so a failed write leaves the file untouched, without
    // even a part of the data. Truncations and syncs are neither counted nor failed.
    if (failThisWrite())
        return g_fault.code;
    return real(f)->pMethods->xWrite(real(f), p, n, o);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); }
int xSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); }
int xLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** p)
{
    return real(f)->pMethods->xShmMap(real(f), pg, sz, extend, p);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
// No memory-mapped reads: every page goes through xRead and xWrite.
int xFetch(sqlite3_file*, sqlite3_int64, int, void** p)
{
    *p = nullptr;
    // SQLITE_OK with a null page tells SQLite that no mapping is available, and it falls back to
    // xRead.
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    File* file = reinterpret_cast<File*>(f);
    // Null until the real open has set its methods, so SQLite does not call xClose on a file that
    // never opened.
    file->base.pMethods = nullptr;
    // The first byte behind File; szOsFile in registerOnce() reserves the room for it.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    std::memset(file->real, 0, size_t(g_real->szOsFile));
    const int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    // Tests the methods and not rc: a real open may fail and still set them, and SQLite then calls
    // xClose, which has to reach the real file.
    if (file->real->pMethods)
        file->base.pMethods = &g_methods;
    return rc;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) { return g_real->xDelete(g_real, name, syncDir); }
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return g_real->xFullPathname(g_real, name, n, out); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int xSleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int xCurrentTime(sqlite3_vfs*, double* t) { return g_real->xCurrentTime(g_real, t); }
int xGetLastError(sqlite3_vfs*, int n, char* out) { return g_real->xGetLastError(g_real, n, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return g_real->xCurrentTimeInt64(g_real, t); }

constexpr char kName[] = "qv-fault";

void registerOnce()
{
    if (g_real)
        return;
    sqlite3_initialize();
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = sqlite3_vfs{};
    g_vfs.iVersion = 2;
    // SQLite allocates this many bytes per file. With a File of 16 bytes and a real file of 120,
    // it is 136.
    g_vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = kName;
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    g_vfs.xAccess = xAccess;
    g_vfs.xFullPathname = xFullPathname;
    g_vfs.xDlOpen = nullptr;
    g_vfs.xRandomness = xRandomness;
    g_vfs.xSleep = xSleep;
    g_vfs.xCurrentTime = xCurrentTime;
    g_vfs.xGetLastError = xGetLastError;
    g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;

    g_methods = sqlite3_io_methods{};
    // Version 3 is what makes SQLite look at xFetch and xUnfetch; the xShm methods need at least
    // 2.
    g_methods.iVersion = 3;
    g_methods.xClose = xClose;
    g_methods.xRead = xRead;
    g_methods.xWrite = xWrite;
    g_methods.xTruncate = xTruncate;
    g_methods.xSync = xSync;
    g_methods.xFileSize = xFileSize;
    g_methods.xLock = xLock;
    g_methods.xUnlock = xUnlock;
    g_methods.xCheckReservedLock = xCheckReservedLock;
    g_methods.xFileControl = xFileControl;
    g_methods.xSectorSize = xSectorSize;
    g_methods.xDeviceCharacteristics = xDeviceCharacteristics;
    g_methods.xShmMap = xShmMap;
    g_methods.xShmLock = xShmLock;
    g_methods.xShmBarrier = xShmBarrier;
    g_methods.xShmUnmap = xShmUnmap;
    g_methods.xFetch = xFetch;
    g_methods.xUnfetch = xUnfetch;
    sqlite3_vfs_register(&g_vfs, 0);
}

}  // namespace

namespace FaultVfs {

QByteArray name()
{
    registerOnce();
    return QByteArray(kName);
}

void arm(int writeNumber, int errorCode, Mode mode)
{
    // Replaces the whole state, so the next write is number 1 again. A writeNumber of 0 or less
    // arms nothing.
    g_fault = Fault{writeNumber, errorCode, mode, 0, 0};
}

// Clears only the trigger, so writes() and failures() can still be read afterwards.
void disarm() { g_fault.at = 0; }

int writes() { return g_fault.writes; }

int failures() { return g_fault.failures; }

}  // namespace FaultVfs
