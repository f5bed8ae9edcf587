#include "platform/spreadsheet/compound_file.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/spreadsheet/little_endian.h"
#include "platform/spreadsheet/read_budget.h"

namespace korvelin {

namespace {

constexpr quint32 kLastRegularSector = 0xfffffff9;
constexpr quint32 kEndOfChain = 0xfffffffe;
constexpr quint32 kFreeSector = 0xffffffff;
constexpr qint64 kHeaderSize = 512;
constexpr qint64 kDirectoryEntrySize = 128;
constexpr qint64 kMiniSectorSize = 64;

class CompoundFile {
public:
    CompoundFile(const QByteArray& file, ReadBudget& budget) : file_(file), budget_(budget) {}

    bool open(QString& error);
    bool read_stream(const QStringList& names, QByteArray& stream, QString& error);
    // Whether a stream of that name lies directly under the root.
    bool has_top_stream(const QString& name);

private:
    struct Entry {
        QString name;
        int type = 0;
        quint32 left = 0, right = 0, child = 0;
        quint32 start = 0;
        qint64 size = 0;
    };
    using Piece = std::function<QByteArrayView(quint32)>;

    // Bytes of sector n; shorter than a sector only for the last one of a cut file, empty when
    // the sector lies beyond the end.
    QByteArrayView sector(quint32 n) const;
    // Follows a chain from `start` through `table`, appending each piece, until the end-of-chain
    // mark or, with wanted >= 0, until that many bytes are read. A chain that loops, leaves the
    // table or the file, or ends before `wanted` bytes fails.
    bool read_chain(quint32 start, const std::vector<quint32>& table, const Piece& piece,
                    qint64 wanted, QByteArray& out) const;
    bool read_allocation_table();
    // The directory's entries, the root first; false when the directory is damaged.
    bool read_directory();
    // The entries directly under the root, from its tree of children.
    std::vector<const Entry*> top_entries() const;

    const QByteArray& file_;
    ReadBudget& budget_;
    qint64 sector_size_ = 512;
    qint64 sector_count_ = 0;
    bool version4_ = false;
    std::vector<quint32> fat_;
    std::vector<Entry> entries_;
};

QByteArrayView CompoundFile::sector(quint32 n) const {
    const qint64 at = (qint64(n) + 1) * sector_size_;
    if (at >= file_.size()) return {};
    return QByteArrayView(file_.constData() + at, std::min(sector_size_, file_.size() - at));
}

bool CompoundFile::read_chain(quint32 start, const std::vector<quint32>& table, const Piece& piece,
                              qint64 wanted, QByteArray& out) const {
    out.clear();
    if (wanted == 0) return true;
    // Grown piece by piece, a stream would pass through copies up to twice its size; so would
    // one that took the whole of its last sector past the size it is reserved for.
    if (wanted > 0 && !budget_.charge(ReadAccount::stream_bytes, wanted)) return false;
    if (wanted > 0) out.reserve(wanted);
    if (!budget_.charge(ReadAccount::stream_bytes, qint64(table.size() / 8 + 1))) return false;
    std::vector<bool> visited(table.size(), false);
    quint32 n = start;
    while (n != kEndOfChain && (wanted < 0 || out.size() < wanted)) {
        if (n >= table.size() || visited[n]) return false;
        visited[n] = true;
        const QByteArrayView bytes = piece(n);
        if (bytes.isEmpty() || (wanted < 0 && !budget_.charge(ReadAccount::stream_bytes, bytes.size()))) return false;
        out.append(wanted < 0 ? bytes : bytes.first(std::min(bytes.size(), wanted - out.size())));
        n = table[n];
    }
    if (wanted >= 0) {
        if (out.size() < wanted) return false;
        out.truncate(wanted);
    }
    return true;
}

bool CompoundFile::open(QString& error) {
    static const char magic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    error = damaged_workbook_text();
    if (file_.size() < kHeaderSize || std::memcmp(file_.constData(), magic, 8) != 0) return false;
    const char* header = file_.constData();
    if (le16(header + 28) != 0xfffe) return false;
    const quint16 sector_shift = le16(header + 30);
    if ((sector_shift != 9 && sector_shift != 12) || le16(header + 32) != 6) return false;
    version4_ = le16(header + 26) == 4;
    sector_size_ = qint64(1) << sector_shift;
    sector_count_ = file_.size() <= sector_size_ ? 0 : (file_.size() - 1) / sector_size_;
    if (!read_allocation_table()) return false;
    error.clear();
    return true;
}

bool CompoundFile::read_allocation_table() {
    const char* header = file_.constData();
    // The sectors of the allocation table: 109 listed in the header, the rest in a chain of
    // list sectors, each ending in the number of the next.
    std::vector<quint32> table_sectors;
    if (!budget_.charge(ReadAccount::stream_bytes, sector_count_ / 8 + 1)) return false;
    std::vector<bool> used(size_t(sector_count_), false);
    auto take = [&](quint32 s) {
        if (s > kLastRegularSector) return true;  // an unused place in the list
        if (s >= sector_count_ || used[s]) return false;
        used[s] = true;
        table_sectors.push_back(s);
        return true;
    };
    for (int i = 0; i < 109; ++i)
        if (!take(le32(header + 76 + 4 * i))) return false;
    quint32 list = le32(header + 68);
    while (list != kEndOfChain && list != kFreeSector) {
        if (list > kLastRegularSector || list >= sector_count_ || used[list]) return false;
        used[list] = true;
        const QByteArrayView bytes = sector(list);
        if (bytes.size() < sector_size_) return false;
        const qint64 entries = sector_size_ / 4 - 1;
        for (qint64 i = 0; i < entries; ++i)
            if (!take(le32(bytes.data() + 4 * i))) return false;
        list = le32(bytes.data() + 4 * entries);
    }
    if (table_sectors.empty() || !budget_.charge(ReadAccount::stream_bytes, qint64(table_sectors.size()) * sector_size_))
        return false;
    fat_.reserve(table_sectors.size() * size_t(sector_size_ / 4));
    for (quint32 s : table_sectors) {
        const QByteArrayView bytes = sector(s);
        if (bytes.size() < sector_size_) return false;
        for (qint64 i = 0; i < sector_size_ / 4; ++i) fat_.push_back(le32(bytes.data() + 4 * i));
    }
    return true;
}

bool CompoundFile::read_directory() {
    const Piece file_sector = [this](quint32 n) { return sector(n); };
    QByteArray directory;
    if (!read_chain(le32(file_.constData() + 48), fat_, file_sector, -1, directory)) return false;
    if (directory.size() < kDirectoryEntrySize) return false;
    entries_.clear();
    for (qint64 at = 0; at + kDirectoryEntrySize <= directory.size(); at += kDirectoryEntrySize) {
        if (!budget_.charge(ReadAccount::directory_entries)) return false;
        const char* p = directory.constData() + at;
        Entry e;
        const int name_bytes = le16(p + 64);
        if (name_bytes >= 2 && name_bytes <= 64)
            e.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(p), name_bytes / 2 - 1);
        e.type = static_cast<unsigned char>(p[66]);
        e.left = le32(p + 68);
        e.right = le32(p + 72);
        e.child = le32(p + 76);
        e.start = le32(p + 116);
        // Files of the 512-byte kind may leave the high half of the size undefined.
        e.size = qint64(le32(p + 120)) | (version4_ ? qint64(le32(p + 124)) << 32 : 0);
        entries_.push_back(std::move(e));
    }
    return entries_.front().type == 5;
}

std::vector<const CompoundFile::Entry*> CompoundFile::top_entries() const {
    // An embedded object's own streams lie deeper and are not the file's.
    std::vector<const Entry*> top;
    std::vector<bool> seen(entries_.size(), false);
    std::vector<quint32> pending{entries_.front().child};
    while (!pending.empty()) {
        const quint32 n = pending.back();
        pending.pop_back();
        if (n >= entries_.size() || seen[n]) continue;
        seen[n] = true;
        top.push_back(&entries_[n]);
        pending.push_back(entries_[n].left);
        pending.push_back(entries_[n].right);
    }
    return top;
}

bool CompoundFile::has_top_stream(const QString& name) {
    if (!read_directory()) return false;
    const std::vector<const Entry*> top = top_entries();
    return std::any_of(top.begin(), top.end(), [&](const Entry* e) {
        return e->type == 2 && e->name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

bool CompoundFile::read_stream(const QStringList& names, QByteArray& stream, QString& error) {
    stream.clear();
    error = damaged_workbook_text();
    const char* header = file_.constData();
    const Piece file_sector = [this](quint32 n) { return sector(n); };
    if (!read_directory()) return false;
    const Entry& root = entries_.front();

    // The workbook is looked for among the streams directly under the root; only when that tree
    // is broken are all entries searched.
    const std::vector<const Entry*> top = top_entries();
    auto find = [&](const std::vector<const Entry*>& among) -> const Entry* {
        for (const QString& name : names)
            for (const Entry* e : among)
                if (e->type == 2 && e->name.compare(name, Qt::CaseInsensitive) == 0) return e;
        return nullptr;
    };
    const Entry* wanted = find(top);
    if (!wanted) {
        std::vector<const Entry*> all;
        for (const Entry& e : entries_) all.push_back(&e);
        wanted = find(all);
    }
    if (!wanted) {
        error = QStringLiteral("文件中没有工作簿");
        return false;
    }
    if (wanted->size < 0 || wanted->size > file_.size()) return false;

    const quint32 cutoff = le32(header + 56);
    if (wanted->size >= cutoff) {
        if (!read_chain(wanted->start, fat_, file_sector, wanted->size, stream)) return false;
        error.clear();
        return true;
    }
    // Small streams live in 64-byte pieces of the mini stream, itself a chain of ordinary sectors
    // starting at the root entry, indexed by the mini allocation table.
    if (root.size < 0 || root.size > file_.size()) return false;
    QByteArray mini_stream, mini_table_bytes;
    if (!read_chain(root.start, fat_, file_sector, root.size, mini_stream)) return false;
    if (!read_chain(le32(header + 60), fat_, file_sector, -1, mini_table_bytes)) return false;
    std::vector<quint32> mini_table;
    if (!budget_.charge(ReadAccount::stream_bytes, mini_table_bytes.size())) return false;
    mini_table.reserve(size_t(mini_table_bytes.size() / 4));
    for (qint64 i = 0; i + 4 <= mini_table_bytes.size(); i += 4)
        mini_table.push_back(le32(mini_table_bytes.constData() + i));
    const Piece mini_sector = [&mini_stream](quint32 n) {
        const qint64 at = qint64(n) * kMiniSectorSize;
        if (at >= mini_stream.size()) return QByteArrayView();
        return QByteArrayView(mini_stream.constData() + at,
                              std::min(kMiniSectorSize, mini_stream.size() - at));
    };
    if (!read_chain(wanted->start, mini_table, mini_sector, wanted->size, stream)) return false;
    error.clear();
    return true;
}

}  // namespace

bool read_compound_stream(const QByteArray& file, const QStringList& names, QByteArray& stream,
                          QString& error, ReadBudget& budget) {
    CompoundFile compound(file, budget);
    if (!compound.open(error)) {
        stream.clear();
        return false;
    }
    if (!compound.read_stream(names, stream, error)) {
        stream.clear();
        return false;
    }
    return true;
}

bool compound_file_has_stream(const QByteArray& file, const QString& name, ReadBudget& budget) {
    CompoundFile compound(file, budget);
    QString error;
    return compound.open(error) && compound.has_top_stream(name);
}

QString damaged_workbook_text() { return QStringLiteral("文件已损坏或不是Excel文件"); }

}  // namespace korvelin
