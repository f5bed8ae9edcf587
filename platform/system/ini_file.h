#pragma once
// Reading and writing one key of an INI file, with the semantics the program's settings rely on:
//
//   QString w = ini::read(config_file(), "配置", "新宽度");   // "" when file/section/key is missing
//   if (!ini::write(config_file(), "配置", "新宽度", "1024")) { /* report: not writable */ }
//   if (!ini::exists(config_file())) { /* first start */ }
//
// Sections and keys match without regard to ASCII case; blanks around keys and values are not
// part of them; lines starting with ';' or '#' are comments. Writing creates the file, the section
// and the key as needed and keeps every other line as it was. Files are UTF-8; a file that is
// not valid UTF-8 (one written by an older, GBK-based install) is read as GBK and rewritten as
// UTF-8 on the next write. A file that is neither (damaged bytes) keeps the bytes of every line
// a write does not change: nothing is replaced by substitute characters.
//
//   ini::write(config_file(), "配置", {{"新宽度", "800"}, {"新高度", "600"}});   // one rewrite
//
// QSettings is not used: it percent-encodes non-ASCII keys (新宽度 would be stored as
// %U65B0%U5BBD%U5EA6), so the file would no longer read with the keys people and older files use.

#include <QList>
#include <QString>

#include <initializer_list>

#include "platform/system/io_result.h"

namespace korvelin::ini {

// The value of key in section; empty text when the file, the section or the key is missing.
QString read(const QString& file, const QString& section, const QString& key);

// Sets key in section to value. A failure (with its reason) when the file cannot be written, or
// when section, key or value cannot be stored on one line (a line break, a ']' in the section, a '=' in the key, an
// empty key); the file is then left unchanged.
IoResult write(const QString& file, const QString& section, const QString& key, const QString& value);

struct KeyValue {
    QString key;
    QString value;
};
// Sets several keys of one section in one rewrite of the file, in the order given (new keys are
// added in that order). All or nothing: a failure, and the file unchanged, when any of them cannot be
// stored or the file cannot be written.
IoResult write(const QString& file, const QString& section, std::initializer_list<KeyValue> entries);
IoResult write(const QString& file, const QString& section, const QList<KeyValue>& entries);

bool exists(const QString& file);

}  // namespace korvelin::ini
