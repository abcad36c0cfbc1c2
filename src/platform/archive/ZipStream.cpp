/*
 * Streams a zip out through a callback and reads one back entry by entry, on top of libarchive. A
 * Writer is opened, then given beginFile and its write calls (or beginLink) for each entry, then
 * closed; finished blocks leave through writeToSink into the caller's sink. A Reader is opened,
 * then next steps to an entry, and declaredSize and read serve the entry it stopped at. Each side
 * keeps its library handle and error text in its Impl: the Writer holds on to the first failure,
 * the Reader to the latest.
 */
#include "platform/archive/ZipStream.h"

#include <QFile>

#include <archive.h>
#include <archive_entry.h>

#ifndef Q_OS_WIN
#include <langinfo.h>
#include <locale.h>
#endif

namespace zipstream {

namespace {

// The library turns an entry's UTF-8 name into the locale's character set and drops a name that set
// cannot spell, with only a warning (every non-ASCII name under the C locale, as a program started
// without a language setting has). While it lives, this thread's locale reads text as UTF-8.
class Utf8Names {
public:
    // When the locale already reads UTF-8 nothing is switched: previous_ stays null, and the
    // destructor then has nothing to undo.
    Utf8Names()
    {
#ifndef Q_OS_WIN
        if (qstrcmp(nl_langinfo(CODESET), "UTF-8") == 0)
            return;
        // Made once and kept for the life of the process, so a switch for each entry costs no more
        // than a uselocale call.
        static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
        if (utf8)
            previous_ = uselocale(utf8);
#endif
    }
    ~Utf8Names()
    {
#ifndef Q_OS_WIN
        if (previous_)
            uselocale(previous_);
#endif
    }
    Utf8Names(const Utf8Names&) = delete;
    Utf8Names& operator=(const Utf8Names&) = delete;

private:
#ifndef Q_OS_WIN
    locale_t previous_ = locale_t(nullptr);
#endif
};

// libarchive gives null when it recorded no text; the fallback keeps error() from being empty
// after a failure.
QString libraryError(struct archive* a)
{
    const char* text = archive_error_string(a);
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown error");
}

struct EntryFree {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

} // namespace

struct Writer::Impl {
    Sink sink;
    bool stored = false;
    struct archive* a = nullptr;
    QString error;
    // libarchive's codes fall as things get worse (OK is 0, the failures lie below WARN), hence
    // the comparison with >=. The first error text is kept, since later calls tend to fail as a
    // consequence of it.
    bool check(int rc)
    {
        // A warning (a name the locale cannot show, say) still writes the entry.
        if (rc >= ARCHIVE_WARN)
            return true;
        if (error.isEmpty())
            error = libraryError(a);
        return false;
    }
    bool header(archive_entry* entry)
    {
        return check(archive_write_header(a, entry));
    }
};

namespace {

// The client pointer is the sink inside Impl, which stays at one address on the heap. A refusing
// sink becomes -1, which libarchive takes as a failed write.
la_ssize_t writeToSink(struct archive*, void* client, const void* buffer, size_t length)
{
    auto* impl = static_cast<Writer::Sink*>(client);
    return (*impl)(static_cast<const char*>(buffer), qint64(length)) ? la_ssize_t(length) : -1;
}

} // namespace

Writer::Writer(Sink sink, bool stored) : impl_(std::make_unique<Impl>())
{
    impl_->sink = std::move(sink);
    impl_->stored = stored;
    impl_->a = archive_write_new();
}

Writer::~Writer()
{
    // Freeing also closes an archive that is still open, so the sink may be called from here:
    // whatever it refers to must outlive the Writer.
    archive_write_free(impl_->a);
}

bool Writer::open()
{
    struct archive* a = impl_->a;
    // The && chain stops at the first step that fails. The format comes first because the options
    // after it are addressed to the zip writer.
    return impl_->check(archive_write_set_format_zip(a))
        && impl_->check(impl_->stored ? archive_write_set_options(a, "zip:compression=store")
                                      : archive_write_zip_set_compression_deflate(a))
        && impl_->check(archive_write_set_options(a, "zip:hdrcharset=UTF-8"))
        // No padding after the end record: the stream is exactly the zip file.
        && impl_->check(archive_write_set_bytes_per_block(a, 0))
        && impl_->check(archive_write_open(a, &impl_->sink, nullptr, writeToSink, nullptr));
}

// The size goes into the entry before any data, so the caller must know it beforehand and then
// write that many bytes.
bool Writer::beginFile(const QString& name, qint64 size, qint64 modifiedSecs)
{
    std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
    archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), size);
    archive_entry_set_mtime(entry.get(), modifiedSecs, 0);
    return impl_->header(entry.get());
}

bool Writer::beginLink(const QString& name, const QString& target)
{
    // The target travels with the entry itself, so no write calls follow a link.
    std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
    archive_entry_set_pathname_utf8(entry.get(), name.toUtf8().constData());
    archive_entry_set_filetype(entry.get(), AE_IFLNK);
    archive_entry_set_symlink_utf8(entry.get(), target.toUtf8().constData());
    archive_entry_set_perm(entry.get(), 0777);
    archive_entry_set_size(entry.get(), 0);
    return impl_->header(entry.get());
}

bool Writer::write(const char* data, qint64 length)
{
    // A short count is a failure too: libarchive takes no more bytes than beginFile declared.
    if (archive_write_data(impl_->a, data, size_t(length)) == length)
        return true;
    // The fixed code sends the failure through check, which records the library's text and answers
    // false.
    return impl_->check(ARCHIVE_FATAL);
}

bool Writer::close()
{
    return impl_->check(archive_write_close(impl_->a));
}

QString Writer::error() const
{
    return impl_->error;
}

struct Reader::Impl {
    QString path;
    struct archive* a = nullptr;
    QString error;
    // Copied by next, because the entry it comes from belongs to the library and is reused for the
    // next header.
    qint64 declaredSize = -1;
};

Reader::Reader(const QString& path) : impl_(std::make_unique<Impl>())
{
    impl_->path = path;
    impl_->a = archive_read_new();
    // The seekable zip reader is the one format registered, so a file of another format is not
    // recognised. It finds the entries through the directory at the file's end.
    archive_read_support_format_zip_seekable(impl_->a);
}

Reader::~Reader()
{
    archive_read_free(impl_->a);
}

bool Reader::open()
{
    if (archive_read_open_filename(impl_->a, QFile::encodeName(impl_->path).constData(), 64 * 1024) == ARCHIVE_OK)
        return true;
    impl_->error = libraryError(impl_->a);
    return false;
}

int Reader::next(QString& name, Type& type)
{
    // Lives to the end of the call, so that both the header read and the name conversions below
    // run under UTF-8.
    const Utf8Names names;
    archive_entry* entry = nullptr;
    const int rc = archive_read_next_header(impl_->a, &entry);
    if (rc == ARCHIVE_EOF)
        return 0;
    // Stricter than the Writer: a mere warning about an entry also ends the reading with -1.
    if (rc != ARCHIVE_OK) {
        impl_->error = libraryError(impl_->a);
        return -1;
    }
    const char* utf8 = archive_entry_pathname_utf8(entry);
    name = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(archive_entry_pathname(entry));
    const auto fileType = archive_entry_filetype(entry);
    // Links, devices and the like all come out as Other.
    type = fileType == AE_IFREG ? Type::File : fileType == AE_IFDIR ? Type::Folder : Type::Other;
    impl_->declaredSize = archive_entry_size_is_set(entry) ? qint64(archive_entry_size(entry)) : -1;
    return 1;
}

qint64 Reader::declaredSize() const
{
    return impl_->declaredSize;
}

qint64 Reader::read(char* buffer, qint64 size)
{
    const la_ssize_t got = archive_read_data(impl_->a, buffer, size_t(size));
    if (got < 0)
        impl_->error = libraryError(impl_->a);
    return got < 0 ? -1 : qint64(got);
}

qint64 Reader::position() const
{
    // Counted at the filter nearest the file, so these are bytes of the zip file and not the
    // unpacked bytes that read hands out.
    return archive_filter_bytes(impl_->a, -1);
}

QString Reader::error() const
{
    return impl_->error;
}

} // namespace zipstream
