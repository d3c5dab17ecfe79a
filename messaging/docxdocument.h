#pragma once
#include "reporting/zipparts.h"

#include <QDomDocument>
#include <QString>

namespace vx {

// A Word document (.docx) edited without a word processor: the main part word/document.xml
// as a DOM, pictures added as media parts with their relationships. Element names keep the
// "w:" prefixes the format writes.
class DocxDocument {
public:
    // ZipPartsError when the file is no Word document.
    explicit DocxDocument(const QString& path);

    QDomDocument& document() { return m_doc; }
    QDomElement body() const;
    // A picture as a media part of the document; answers its relationship id.
    QString addPicture(const QByteArray& bytes, const QString& suffix);
    // A part of the container as it stands (read back after a save: a new DocxDocument).
    QByteArray part(const QString& name) const { return m_zip.read(name, false); }
    // Writes the document's parts and closes the container.
    void save();

private:
    ZipParts m_zip;
    QDomDocument m_doc;
    QDomDocument m_rels;
    QDomDocument m_types;
    bool m_relsChanged = false;
    bool m_typesChanged = false;
    int m_media = 0;
};

} // namespace vx
