#pragma once
// A thin layer over libarchive's zip writer and reader. It lives apart from namespace archive, whose name
// would clash with libarchive's own "struct archive" in one translation unit.

#include <QString>

#include <functional>
#include <memory>

namespace zipstream {

// Writes a zip stream (deflate, or stored) to a sink; every call answers false on failure, error() says why.
class Writer {
public:
    // The sink takes each block of the stream; false stops the writer.
    using Sink = std::function<bool(const char* data, qint64 length)>;
    explicit Writer(Sink sink, bool stored = false);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool open();
    // name is written as given, "/" between folders.
    bool beginFile(const QString& name, qint64 size, qint64 modifiedSecs);
    bool beginLink(const QString& name, const QString& target);
    bool write(const char* data, qint64 length);
    bool close();
    QString error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Reads a zip file entry by entry, checking each entry's checksum as its data ends.
class Reader {
public:
    enum class Type { File, Folder, Other };
    explicit Reader(const QString& path);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool open();
    // 1: an entry, 0: the end, -1: failure.
    int next(QString& name, Type& type);
    // The size of the entry's data as the archive declares it (-1 when it does not).
    qint64 declaredSize() const;
    // Bytes read of the entry's data, 0 at its end, -1 on failure (a bad checksum included).
    qint64 read(char* buffer, qint64 size);
    // Bytes of the file consumed so far.
    qint64 position() const;
    QString error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zipstream
