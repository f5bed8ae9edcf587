#pragma once
// Numbers as the binary spreadsheet files store them: little-endian, at any byte offset. The
// caller has checked that the bytes are there.

#include <QtGlobal>

#include <cstring>

namespace korvelin {

inline quint16 le16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16(u[0] | u[1] << 8);
}

inline quint32 le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

inline double le_double(const char* p) {
    double v;
    std::memcpy(&v, p, sizeof v);  // little-endian like every machine this runs on
    return v;
}

}  // namespace korvelin
