/*
 * Puts a wrapper in front of the engine's default file layer while one guard lives. Every file the
 * engine opens gets a CoveredFile header with the real file stored directly behind it. Files whose
 * path starts with the guard's prefix are stamped with the guard's number, and only their write
 * and file-control calls go to the guard's virtual methods. All other calls, and all other files,
 * go straight to the real layer. Construction registers the wrapper as the default, and
 * destruction restores the real layer.
 */
#include "support/engine_file_layer.h"

#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QFile>

#include <cstring>

namespace korvelin::testing {

namespace {

// The engine's own layer; kept after a guard has gone, for the files connections opened under
// the guard still open (a journal).
sqlite3_vfs* real_vfs = nullptr;
// A copy of the real layer with its own name, open function and file size, so the engine's other
// calls (delete, access, time) still reach the real layer through the copied pointers.
sqlite3_vfs wrapping_vfs;
EngineFileLayer* guard = nullptr;
// Tells the files of the guard in place from those opened under an earlier one.
unsigned guards_made = 0;
// The prefix in the byte encoding the engine receives paths in; empty when no guard stands, which
// covers no file.
QByteArray covered_prefix;

}  // namespace

// An open file of the wrapped layer: its own methods first, the real file right behind it.
struct CoveredFile {
    // First member, so the engine's sqlite3_file pointer is also a CoveredFile pointer.
    sqlite3_file base;
    // Compared with guards_made, which is incremented before it is stored, so the first guard is 1
    // and 0 stays free; a journal opened under guard 1 keeps 1 after guard 2 makes guards_made 2,
    // so guard 2 never sees it.
    unsigned guard_number;  // 0: not covered
    // The engine allocates szOsFile bytes per file, sizeof(CoveredFile) plus the real layer's
    // size, so the real file starts right after this struct.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    // The guard that covers this file, while it stands.
    EngineFileLayer* covering() const { return guard && guard_number == guards_made ? guard : nullptr; }

    // Static forwarders, so that the free x_ functions can reach the guard's protected virtuals
    // through CoveredFile's friendship.
    static int write(EngineFileLayer* g, sqlite3_file* real, const void* buffer, int amount, long long offset) {
        return g->write(real, buffer, amount, offset);
    }
    static int file_control(EngineFileLayer* g, sqlite3_file* real, int op, void* argument) {
        return g->file_control(real, op, argument);
    }
};

namespace {

CoveredFile* wrapped(sqlite3_file* f) { return reinterpret_cast<CoveredFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return wrapped(f)->real(); }

int x_close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int x_read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int x_write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // Only a covered file whose guard still stands goes to the guard; otherwise the write reaches
    // the real file unchanged.
    if (EngineFileLayer* g = wrapped(f)->covering()) return CoveredFile::write(g, real(f), buffer, amount, offset);
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int x_truncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int x_sync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int x_file_size(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int x_lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int x_unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int x_check_reserved_lock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int x_file_control(sqlite3_file* f, int op, void* argument) {
    if (EngineFileLayer* g = wrapped(f)->covering()) return CoveredFile::file_control(g, real(f), op, argument);
    return real(f)->pMethods->xFileControl(real(f), op, argument);
}
int x_sector_size(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int x_device_characteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int x_shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int x_shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void x_shm_barrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int x_shm_unmap(sqlite3_file* f, int delete_flag) { return real(f)->pMethods->xShmUnmap(real(f), delete_flag); }

// Memory-mapped reads are left out (version 2 of the methods): every read goes through x_read.
const sqlite3_io_methods wrapped_methods = {
    2,           x_close,      x_read,         x_write,        x_truncate,          x_sync,
    x_file_size, x_lock,       x_unlock,       x_check_reserved_lock, x_file_control, x_sector_size,
    x_device_characteristics, x_shm_map, x_shm_lock, x_shm_barrier, x_shm_unmap,   nullptr,
    nullptr,
};

int x_open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out_flags) {
    auto* w = wrapped(file);
    // Null until the real open succeeds: the engine calls xClose after a failed open only when
    // pMethods is set, and here the real file was never opened.
    w->base.pMethods = nullptr;
    const int rc = real_vfs->xOpen(real_vfs, name, w->real(), flags, out_flags);
    if (rc != SQLITE_OK) return rc;
    // The engine may pass a null name for temporary files; those files, and every file when no
    // prefix is set, stay uncovered. The match is a byte prefix, so "/d/a" also covers "/d/ab".
    const bool covered = name && !covered_prefix.isEmpty() &&
                         std::strncmp(name, covered_prefix.constData(), size_t(covered_prefix.size())) == 0;
    w->guard_number = covered ? guards_made : 0;
    w->base.pMethods = &wrapped_methods;
    return SQLITE_OK;
}

}  // namespace

EngineFileLayer::EngineFileLayer(const QString& path_prefix) {
    // A second guard made while one stands keeps ok_ false and changes nothing.
    if (guard) return;
    // The default layer found at the first construction, and kept across guards.
    if (!real_vfs) real_vfs = sqlite3_vfs_find(nullptr);
    if (!real_vfs) return;
    covered_prefix = QFile::encodeName(path_prefix);
    wrapping_vfs = *real_vfs;
    wrapping_vfs.zName = "korvelin-test-file-layer";
    // Room for the wrapper header plus the real file; see CoveredFile::real.
    wrapping_vfs.szOsFile = int(sizeof(CoveredFile)) + real_vfs->szOsFile;
    wrapping_vfs.xOpen = x_open;
    wrapping_vfs.pNext = nullptr;
    // Registered as the default, so connections opened without a named layer, such as a window's
    // own, come through x_open.
    if (sqlite3_vfs_register(&wrapping_vfs, 1) != SQLITE_OK) return;
    ++guards_made;
    guard = this;
    ok_ = true;
}

EngineFileLayer::~EngineFileLayer() {
    if (!ok_) return;
    // The real layer becomes the default again before the wrapper leaves the list; files still
    // open keep wrapped_methods, whose covering() now returns null.
    sqlite3_vfs_register(real_vfs, 1);
    sqlite3_vfs_unregister(&wrapping_vfs);
    covered_prefix.clear();
    guard = nullptr;
}

int EngineFileLayer::write(sqlite3_file* real, const void* buffer, int amount, long long offset) {
    return real->pMethods->xWrite(real, buffer, amount, offset);
}

int EngineFileLayer::file_control(sqlite3_file* real, int op, void* argument) {
    return real->pMethods->xFileControl(real, op, argument);
}

}  // namespace korvelin::testing
