/*
 * Groups a page's texts into reading lines, copies runs of pages between models, and stores a
 * model in a binary file. The text accessors all rest on textLines, so one grouping decides the
 * reading order everywhere. Saving and loading mirror each other: header, sections, then pages
 * with their items, each list preceded by its count. The stream carries no field names, so a
 * change to the order or type of a field on one side must be made on the other.
 */
#include "platform/report/PageModel.h"

#include "platform/io/SafeFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QDir>
#include <algorithm>

namespace report {

// The returned pointers refer into page.items, so they hold only while the page lives and its
// items are not added to, removed or replaced.
std::vector<std::vector<const TextItem*>> textLines(const Page& page)
{
    std::vector<const TextItem*> all;
    for (const Item& item : page.items)
        if (const auto* t = std::get_if<TextItem>(&item))
            all.push_back(t);
    // Stable, so texts with equal centres keep their drawing order.
    std::stable_sort(all.begin(), all.end(), [](const TextItem* a, const TextItem* b) {
        return a->rect.center().y() < b->rect.center().y();
    });
    std::vector<std::vector<const TextItem*>> lines;
    double lineTop = 0, lineBottom = 0;
    for (const TextItem* t : all) {
        const double cy = t->rect.center().y();
        // A line's extent is that of its first text and does not grow as others join. After a text
        // from 100 to 112, one from 104 to 114 (centre 109) joins the line, while one from 113 to
        // 125 (centre 119) starts the next.
        if (lines.empty() || cy > lineBottom || cy < lineTop) {
            lines.emplace_back();
            lineTop = t->rect.top();
            lineBottom = t->rect.bottom();
        }
        lines.back().push_back(t);
    }
    // Within a line the texts still stand in order of their centres, so each line is sorted again
    // by left edge.
    for (auto& line : lines)
        std::stable_sort(line.begin(), line.end(),
                         [](const TextItem* a, const TextItem* b) { return a->rect.left() < b->rect.left(); });
    return lines;
}

std::vector<const TextItem*> Page::textItems() const
{
    std::vector<const TextItem*> out;
    for (const auto& line : textLines(*this))
        out.insert(out.end(), line.begin(), line.end());
    return out;
}

QStringList Page::texts() const
{
    QStringList out;
    for (const TextItem* t : textItems())
        out << t->text;
    return out;
}

QStringList PageModel::allTexts() const
{
    QStringList out;
    for (const Page& p : pages)
        out << p.texts();
    return out;
}

PageModel PageModel::section(const Section& s) const
{
    PageModel out;
    out.title = s.title;
    // A range running past the last page is cut short there; firstPage itself must not be
    // negative. The result has no sections of its own.
    for (int i = s.firstPage; i < s.firstPage + s.pageCount && i < pageCount(); ++i)
        out.pages.push_back(pages[size_t(i)]);
    return out;
}

void PageModel::appendSection(const QString& name, const PageModel& other)
{
    // Recorded before the pages are inserted, while pageCount() is still the index of the first
    // new page: appending 2 pages to 3 gives firstPage 3, pageCount 2. Sections inside other are
    // not carried over.
    sections.push_back({name, other.title, pageCount(), other.pageCount()});
    pages.insert(pages.end(), other.pages.begin(), other.pages.end());
}

// ---- the saved-report file ----

namespace {

constexpr quint32 Magic = 0x56515250; // "VQRP"

void put(QDataStream& s, const FontSpec& f) { s << f.family << f.size << f.bold << f.italic << f.underline; }
void get(QDataStream& s, FontSpec& f) { s >> f.family >> f.size >> f.bold >> f.italic >> f.underline; }

// These numbers are written to files, so renumbering them would make existing files unreadable.
enum ItemTag : quint8 { TagText = 1, TagLine = 2, TagRect = 3, TagImage = 4 };

void put(QDataStream& s, const Item& item)
{
    if (const auto* t = std::get_if<TextItem>(&item)) {
        s << quint8(TagText) << t->rect << t->text;
        put(s, t->font);
        s << quint8(t->align) << t->color;
    } else if (const auto* l = std::get_if<LineItem>(&item)) {
        s << quint8(TagLine) << l->from << l->to << l->width << l->color;
    } else if (const auto* r = std::get_if<RectItem>(&item)) {
        s << quint8(TagRect) << r->rect << r->penWidth << r->pen << r->fill;
    } else if (const auto* i = std::get_if<ImageItem>(&item)) {
        // The PNG goes through a byte array because the stream writes its length first, which
        // tells the reader where the image ends.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        i->image.save(&buffer, "PNG");
        s << quint8(TagImage) << i->rect << png;
    }
}

// False means an unknown tag or alignment. A read cut short can still return true, so the caller
// must check the stream's status as well.
bool get(QDataStream& s, Item& item)
{
    quint8 tag = 0;
    s >> tag;
    switch (tag) {
    case TagText: {
        TextItem t;
        quint8 align = 0;
        s >> t.rect >> t.text;
        get(s, t.font);
        s >> align >> t.color;
        // Checked before the cast, which would otherwise produce an Align that is none of its
        // enumerators.
        if (align > quint8(Align::Right))
            return false;
        t.align = Align(align);
        item = t;
        return true;
    }
    case TagLine: {
        LineItem l;
        s >> l.from >> l.to >> l.width >> l.color;
        item = l;
        return true;
    }
    case TagRect: {
        RectItem r;
        s >> r.rect >> r.penWidth >> r.pen >> r.fill;
        item = r;
        return true;
    }
    case TagImage: {
        ImageItem i;
        QByteArray png;
        s >> i.rect >> png;
        i.image.loadFromData(png, "PNG");
        item = i;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

void PageModel::save(const QString& path) const
{
    try {
        io::SafeFile file(path);
        file.open();
        QDataStream s(&file.device());
        // Fixes how Qt's own types are encoded, whichever Qt the program is built with; load sets
        // the same version.
        s.setVersion(QDataStream::Qt_6_4);
        s << Magic << FileVersion << title;
        s << quint32(sections.size());
        for (const Section& sec : sections)
            s << sec.name << sec.title << qint32(sec.firstPage) << qint32(sec.pageCount);
        s << quint32(pages.size());
        for (const Page& p : pages) {
            s << p.size << quint32(p.items.size());
            for (const Item& item : p.items)
                put(s, item);
        }
        // The stream reports a failed write through its status, not an exception, and keeps the
        // first failure, so one check after all the writes covers them. It must come before the
        // commit.
        if (s.status() != QDataStream::Ok)
            throw db::Error(QStringLiteral("Cannot write file %1: %2.")
                                .arg(QDir::toNativeSeparators(path), io::fileFailureReason(file.device())));
        file.commit();
    } catch (const db::Error& error) {
        throw Error(error.message());
    }
}

PageModel PageModel::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file %1").arg(path));
    QDataStream s(&file);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    // An empty or very short file leaves magic at 0 and is refused as not being a saved report.
    s >> magic >> version;
    if (magic != Magic)
        throw Error(QStringLiteral("%1 is not a saved report file.").arg(path));
    if (version > FileVersion)
        throw Error(QStringLiteral("%1 was saved by a newer version of this program.").arg(path));
    const auto damaged = [&] { return Error(QStringLiteral("The saved report %1 is damaged.").arg(path)); };
    PageModel m;
    quint32 sectionCount = 0;
    s >> m.title >> sectionCount;
    // Counts read from the file are bounded before they drive a loop or a reservation.
    if (s.status() != QDataStream::Ok || sectionCount > 100000)
        throw damaged();
    for (quint32 i = 0; i < sectionCount; ++i) {
        Section sec;
        qint32 first = 0, count = 0;
        s >> sec.name >> sec.title >> first >> count;
        sec.firstPage = first;
        sec.pageCount = count;
        m.sections.push_back(sec);
    }
    quint32 pageCount = 0;
    s >> pageCount;
    // The status stays failed once a read fails, so this check also covers every section read
    // above.
    if (s.status() != QDataStream::Ok || pageCount > 1000000)
        throw damaged();
    for (quint32 i = 0; i < pageCount; ++i) {
        Page p;
        quint32 itemCount = 0;
        s >> p.size >> itemCount;
        if (s.status() != QDataStream::Ok || itemCount > 10000000)
            throw damaged();
        p.items.reserve(itemCount);
        for (quint32 k = 0; k < itemCount; ++k) {
            Item item;
            if (!get(s, item) || s.status() != QDataStream::Ok)
                throw damaged();
            p.items.push_back(std::move(item));
        }
        m.pages.push_back(std::move(p));
    }
    if (s.status() != QDataStream::Ok)
        throw damaged();
    // Waits until the pages are read, because the ranges are held against the real page count:
    // with 5 pages, a section at 3 with 2 pages passes and one with 3 pages is refused.
    for (const Section& sec : m.sections)
        if (sec.firstPage < 0 || sec.pageCount < 0 || sec.firstPage + sec.pageCount > m.pageCount())
            throw damaged();
    return m;
}

} // namespace report
