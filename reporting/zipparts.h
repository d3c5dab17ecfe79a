#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

typedef struct zip zip_t;

namespace vx {

class ZipPartsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The parts of a zip container (an Office document) read and replaced in place through
// libzip. Nothing reaches the file before close(); a container dropped unclosed stays as it was.
class ZipParts {
public:
    // ZipPartsError when the file is no zip container; `create` starts a new one.
    explicit ZipParts(const QString& path, bool create = false);
    ~ZipParts();
    ZipParts(const ZipParts&) = delete;
    ZipParts& operator=(const ZipParts&) = delete;

    const QString& path() const { return m_path; }
    bool has(const QString& name) const;
    // The names of the parts, in the container's order.
    QStringList names() const;
    // The part's bytes; an absent part is an error when required, else empty.
    QByteArray read(const QString& name, bool required = true) const;
    // Replaces the part, or adds it.
    void write(const QString& name, const QByteArray& data);
    void remove(const QString& name);
    // Writes the container; the file is replaced only when all of it is written.
    void close();

private:
    QString m_path;
    zip_t* m_zip = nullptr;
};

} // namespace vx
