#include "support/full_disk.h"

#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QFile>

#include <cstring>

namespace korvelin::testing {

namespace {

// The engine's own layer; kept after a guard has gone, for the files connections opened under
// the guard still open (a journal).
sqlite3_vfs* real_vfs = nullptr;
sqlite3_vfs full_vfs;
bool installed = false;
QByteArray refused_prefix;

// An open file of the wrapped layer: its own methods first, the real file right behind it.
struct WrappedFile {
    sqlite3_file base;
    bool full;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

WrappedFile* wrapped(sqlite3_file* f) { return reinterpret_cast<WrappedFile*>(f); }

int x_close(sqlite3_file* f) { return wrapped(f)->real()->pMethods->xClose(wrapped(f)->real()); }
int x_read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return wrapped(f)->real()->pMethods->xRead(wrapped(f)->real(), buffer, amount, offset);
}
int x_write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (wrapped(f)->full) return SQLITE_FULL;
    return wrapped(f)->real()->pMethods->xWrite(wrapped(f)->real(), buffer, amount, offset);
}
int x_truncate(sqlite3_file* f, sqlite3_int64 size) {
    return wrapped(f)->real()->pMethods->xTruncate(wrapped(f)->real(), size);
}
int x_sync(sqlite3_file* f, int flags) { return wrapped(f)->real()->pMethods->xSync(wrapped(f)->real(), flags); }
int x_file_size(sqlite3_file* f, sqlite3_int64* size) {
    return wrapped(f)->real()->pMethods->xFileSize(wrapped(f)->real(), size);
}
int x_lock(sqlite3_file* f, int level) { return wrapped(f)->real()->pMethods->xLock(wrapped(f)->real(), level); }
int x_unlock(sqlite3_file* f, int level) {
    return wrapped(f)->real()->pMethods->xUnlock(wrapped(f)->real(), level);
}
int x_check_reserved_lock(sqlite3_file* f, int* out) {
    return wrapped(f)->real()->pMethods->xCheckReservedLock(wrapped(f)->real(), out);
}
int x_file_control(sqlite3_file* f, int op, void* arg) {
    return wrapped(f)->real()->pMethods->xFileControl(wrapped(f)->real(), op, arg);
}
int x_sector_size(sqlite3_file* f) { return wrapped(f)->real()->pMethods->xSectorSize(wrapped(f)->real()); }
int x_device_characteristics(sqlite3_file* f) {
    return wrapped(f)->real()->pMethods->xDeviceCharacteristics(wrapped(f)->real());
}
int x_shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return wrapped(f)->real()->pMethods->xShmMap(wrapped(f)->real(), page, size, extend, out);
}
int x_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    return wrapped(f)->real()->pMethods->xShmLock(wrapped(f)->real(), offset, n, flags);
}
void x_shm_barrier(sqlite3_file* f) { wrapped(f)->real()->pMethods->xShmBarrier(wrapped(f)->real()); }
int x_shm_unmap(sqlite3_file* f, int delete_flag) {
    return wrapped(f)->real()->pMethods->xShmUnmap(wrapped(f)->real(), delete_flag);
}

// Memory-mapped reads are left out (version 2 of the methods): every read goes through x_read.
const sqlite3_io_methods wrapped_methods = {
    2,           x_close,      x_read,         x_write,        x_truncate,          x_sync,
    x_file_size, x_lock,       x_unlock,       x_check_reserved_lock, x_file_control, x_sector_size,
    x_device_characteristics, x_shm_map, x_shm_lock, x_shm_barrier, x_shm_unmap,   nullptr,
    nullptr,
};

int x_open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags) {
    auto* w = wrapped(file);
    w->base.pMethods = nullptr;
    const int rc = real_vfs->xOpen(real_vfs, name, w->real(), flags, out_flags);
    if (rc != SQLITE_OK) return rc;
    w->full = name && !refused_prefix.isEmpty() &&
              std::strncmp(name, refused_prefix.constData(), size_t(refused_prefix.size())) == 0;
    w->base.pMethods = &wrapped_methods;
    return SQLITE_OK;
}

}  // namespace

FullDisk::FullDisk(const QString& path_prefix) {
    if (installed) return;
    if (!real_vfs) real_vfs = sqlite3_vfs_find(nullptr);
    if (!real_vfs) return;
    refused_prefix = QFile::encodeName(path_prefix);
    full_vfs = *real_vfs;
    full_vfs.zName = "korvelin-test-full-disk";
    full_vfs.szOsFile = int(sizeof(WrappedFile)) + real_vfs->szOsFile;
    full_vfs.xOpen = x_open;
    full_vfs.pNext = nullptr;
    ok_ = installed = sqlite3_vfs_register(&full_vfs, 1) == SQLITE_OK;
}

FullDisk::~FullDisk() {
    if (!ok_) return;
    sqlite3_vfs_register(real_vfs, 1);
    sqlite3_vfs_unregister(&full_vfs);
    refused_prefix.clear();
    installed = false;
}

}  // namespace korvelin::testing
