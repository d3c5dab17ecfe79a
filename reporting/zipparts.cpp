/*
 * Holds one libzip handle from the constructor until close() or the destructor. Each call finds
 * its part by UTF-8 name, and what write() and remove() change stays pending in the handle until
 * close() commits it.
 */
#include "reporting/zipparts.h"

#include <QFile>

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace vx {

ZipParts::ZipParts(const QString& path, bool create) : m_path(path)
{
    int err = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), create ? ZIP_CREATE | ZIP_TRUNCATE : 0, &err);
    if (!m_zip) {
        // Without a handle to ask, the plain error code is turned into text, copied out before
        // zip_error_fini frees it.
        zip_error_t e;
        zip_error_init_with_code(&e, err);
        const std::string why = zip_error_strerror(&e);
        zip_error_fini(&e);
        throw ZipPartsError((path + QStringLiteral(" açılamadı: ")).toStdString() + why);
    }
}

ZipParts::~ZipParts()
{
    if (m_zip) zip_discard(m_zip);
}

bool ZipParts::has(const QString& name) const
{
    return zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0;
}

QStringList ZipParts::names() const
{
    QStringList out;
    const zip_int64_t n = zip_get_num_entries(m_zip, 0);
    // Entries deleted but not yet committed still count in n; zip_get_name gives null for them, so
    // they are skipped.
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* name = zip_get_name(m_zip, zip_uint64_t(i), 0)) out << QString::fromUtf8(name);
    return out;
}

QByteArray ZipParts::read(const QString& name, bool required) const
{
    const zip_int64_t i = zip_name_locate(m_zip, name.toUtf8().constData(), 0);
    if (i < 0) {
        if (required) throw ZipPartsError(QStringLiteral("%1 içinde %2 yok").arg(m_path, name).toStdString());
        return {};
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) != 0) throw ZipPartsError(zip_strerror(m_zip));
    zip_file_t* f = zip_fopen_index(m_zip, zip_uint64_t(i), 0);
    if (!f) throw ZipPartsError(zip_strerror(m_zip));
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (got != zip_int64_t(st.size)) throw ZipPartsError(QStringLiteral("%1 okunamadı").arg(name).toStdString());
    return data;
}

void ZipParts::write(const QString& name, const QByteArray& data)
{
    // libzip reads the bytes only at close() and then frees them with free(), hence a malloc copy.
    // At least 1 byte is asked for, so an empty part's null from malloc(0) is not taken for lack
    // of memory.
    void* copy = std::malloc(size_t(std::max<qsizetype>(data.size(), 1)));
    if (!copy) throw std::bad_alloc();
    std::memcpy(copy, data.constData(), size_t(data.size()));
    zip_source_t* src = zip_source_buffer(m_zip, copy, zip_uint64_t(data.size()), 1);
    if (!src) {
        std::free(copy);
        throw ZipPartsError(zip_strerror(m_zip));
    }
    const QByteArray n = name.toUtf8();
    const zip_int64_t i = zip_name_locate(m_zip, n.constData(), 0);
    const bool ok = i >= 0 ? zip_file_replace(m_zip, zip_uint64_t(i), src, ZIP_FL_ENC_UTF_8) == 0
                           : zip_file_add(m_zip, n.constData(), src, ZIP_FL_ENC_UTF_8) >= 0;
    if (!ok) {
        // The archive owns the source only after a successful replace or add; until then it is
        // freed here, its buffer with it.
        zip_source_free(src);
        throw ZipPartsError(zip_strerror(m_zip));
    }
}

void ZipParts::remove(const QString& name)
{
    const zip_int64_t i = zip_name_locate(m_zip, name.toUtf8().constData(), 0);
    if (i >= 0) zip_delete(m_zip, zip_uint64_t(i));
}

void ZipParts::close()
{
    if (zip_close(m_zip) != 0) {
        // A failed zip_close leaves the handle open. Its message belongs to the handle, so it is
        // copied before the discard.
        const std::string why = zip_strerror(m_zip);
        zip_discard(m_zip);
        m_zip = nullptr;
        throw ZipPartsError((m_path + QStringLiteral(" yazılamadı: ")).toStdString() + why);
    }
    m_zip = nullptr;
}

} // namespace vx
