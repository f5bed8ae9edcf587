#pragma once
// The database engine's file layer for this process (its default one, wrapped), for the guards
// that change what the engine meets on disk for the files whose path begins with a prefix (a
// folder, or a database file with its journal) while the guard lives. Being the engine's default
// layer, it reaches the connections a window opens for itself; files the program writes by other
// means are not touched.
//
// A guard derives from it and overrides what it changes; every other call goes to the real file,
// and so does every call once the guard has gone (a file a connection opened under it may
// outlive it). One guard at a time.

#include <QString>

struct sqlite3_file;

namespace korvelin::testing {

class EngineFileLayer {
public:
    EngineFileLayer(const EngineFileLayer&) = delete;
    EngineFileLayer& operator=(const EngineFileLayer&) = delete;

    // The guard stands between the engine and the files (false while another guard does).
    bool ok() const { return ok_; }

protected:
    explicit EngineFileLayer(const QString& path_prefix);
    virtual ~EngineFileLayer();

    // The engine's calls on a covered file, with the real file behind the guard; each passes the
    // call on unchanged.
    virtual int write(sqlite3_file* real, const void* buffer, int amount, long long offset);
    virtual int file_control(sqlite3_file* real, int op, void* argument);

private:
    friend struct CoveredFile;
    bool ok_ = false;
};

}  // namespace korvelin::testing
