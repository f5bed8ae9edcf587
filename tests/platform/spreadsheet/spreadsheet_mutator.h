#pragma once
// Damaged copies of a valid spreadsheet file, the same sequence for the same seed: bytes
// flipped or overwritten, lengths and offsets changed, the file cut short or stretched, and
// for zip packages their directory fields changed and their XML parts cut short, garbled or
// given absurd numbers (the parts are then stored again, so the damage reaches the XML
// readers instead of stopping at decompression).
//
//   SpreadsheetMutator mutator(valid_bytes, 20261212);
//   QByteArray damaged = mutator.next(what);   // what: "central[2]+24 = 4294967295"

#include <QByteArray>
#include <QString>

#include <random>
#include <vector>

#include "support/stored_zip.h"

namespace korvelin::testing {

class SpreadsheetMutator {
public:
    SpreadsheetMutator(const QByteArray& original, quint32 seed);
    QByteArray next(QString& what);

private:
    quint32 pick(quint32 n) { return n == 0 ? 0 : rng_() % n; }
    quint32 interesting(quint32 current);
    QByteArray damage_bytes(QByteArray bytes, QString& what);
    QByteArray damage_zip_field(QString& what);
    QByteArray damage_part(QString& what);
    QByteArray damage_compound_file(QString& what);

    std::mt19937 rng_;
    QByteArray original_;
    std::vector<ZipEntryLayout> layout_;
    std::vector<ZipPart> parts_;  // unpacked, when the original is a zip package
};

}  // namespace korvelin::testing
