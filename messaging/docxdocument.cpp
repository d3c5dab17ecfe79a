/*
 * Opens a Word package, lets callers change its document tree and add pictures, and writes it
 * back. The constructor parses the document, its relationships and the content types into three
 * DOM trees. body hands out the live tree, addPicture changes the other two, and the changes to
 * the trees reach the package only through save. Each part is parsed through `parsed`, which
 * protects texts made only of blanks.
 */
#include "messaging/docxdocument.h"

#include <QRegularExpression>
#include <QSet>

namespace vx {

namespace {

const QString kDocument = QStringLiteral("word/document.xml");
const QString kRels = QStringLiteral("word/_rels/document.xml.rels");
const QString kTypes = QStringLiteral("[Content_Types].xml");

// The DOM parser drops text that is only blanks, which in a run is text ("<w:t> </w:t>"):
// such texts are marked with private characters before parsing and put back after.
constexpr char16_t kBlankMark = 0xE000;

// Shifts each blank of such a text by kBlankMark: the space 0x20 in "<w:t> </w:t>" becomes U+E020,
// which the parser keeps as ordinary text. A text with any other character does not match and is
// copied unchanged.
QString markBlankTexts(const QString& xml)
{
    static const QRegularExpression blanks(QStringLiteral(">([ \\t\\r\\n]+)</w:(t|instrText|delText)>"));
    QString out;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = blanks.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(xml).mid(at, m.capturedStart(1) - at);
        for (QChar c : m.capturedView(1)) out += QChar(char16_t(kBlankMark + c.unicode()));
        at = m.capturedEnd(1);
    }
    out += QStringView(xml).mid(at);
    return out;
}

// Reverses markBlankTexts on the parsed tree, going down through the elements: U+E020 becomes 0x20
// again. Nodes without a mark are not rewritten.
void unmarkBlankTexts(QDomNode n)
{
    for (QDomNode c = n.firstChild(); !c.isNull(); c = c.nextSibling()) {
        if (c.isText()) {
            QString t = c.nodeValue();
            bool marked = false;
            for (QChar& ch : t)
                if (ch.unicode() >= kBlankMark && ch.unicode() <= kBlankMark + 0x20) {
                    ch = QChar(char16_t(ch.unicode() - kBlankMark));
                    marked = true;
                }
            if (marked) c.setNodeValue(t);
        } else if (c.isElement()) {
            unmarkBlankTexts(c);
        }
    }
}

// Namespace processing is off, so names keep their prefix and are looked up as "w:body". A part
// that does not parse throws ZipPartsError with the package path, the part, and the line and
// column.
QDomDocument parsed(const QByteArray& xml, const QString& name, const QString& path)
{
    QDomDocument d;
    QString why;
    int line = 0, column = 0;
    if (!d.setContent(markBlankTexts(QString::fromUtf8(xml)), false, &why, &line, &column))
        throw ZipPartsError(
            QStringLiteral("%1 içinde %2 okunamadı: %3 (%4:%5)").arg(path, name, why).arg(line).arg(column).toStdString());
    unmarkBlankTexts(d);
    return d;
}

} // namespace

DocxDocument::DocxDocument(const QString& path) : m_zip(path)
{
    m_doc = parsed(m_zip.read(kDocument), kDocument, path);
    const QByteArray rels = m_zip.read(kRels, false);
    // A document without relationships gets an empty root element, so that addPicture has
    // something to append to.
    m_rels = rels.isEmpty()
                 ? parsed("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><Relationships "
                          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>",
                          kRels, path)
                 : parsed(rels, kRels, path);
    m_types = parsed(m_zip.read(kTypes), kTypes, path);
}

// The returned element shares its data with m_doc, so edits made through it are saved. It is null
// when the document has no w:body.
QDomElement DocxDocument::body() const
{
    return m_doc.documentElement().firstChildElement(QStringLiteral("w:body"));
}

// Stores the picture and returns the relationship id by which a drawing in the document refers to
// it. `suffix` comes without the dot and in any case: PNG can give media/vximage1.png.
QString DocxDocument::addPicture(const QByteArray& bytes, const QString& suffix)
{
    const QString ext = suffix.toLower();
    QSet<QString> ids;
    for (QDomElement r = m_rels.documentElement().firstChildElement(); !r.isNull(); r = r.nextSiblingElement())
        ids.insert(r.attribute(QStringLiteral("Id")));
    QString name;
    do {
        // Counts up until the name is free in the package. If the counter is at 0 and vximage1.png
        // exists, the picture becomes vximage2.png and the search for an id starts at rIdVx2.
        name = QStringLiteral("media/vximage%1.%2").arg(++m_media).arg(ext);
    } while (m_zip.has(QStringLiteral("word/") + name));
    int n = m_media;
    QString id;
    do {
        id = QStringLiteral("rIdVx%1").arg(n++);
    } while (ids.contains(id));
    m_zip.write(QStringLiteral("word/") + name, bytes);

    QDomElement rel = m_rels.createElement(QStringLiteral("Relationship"));
    rel.setAttribute(QStringLiteral("Id"), id);
    rel.setAttribute(QStringLiteral("Type"),
                     QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image"));
    // The target is relative to the word folder, hence without the "word/" used for the package
    // entry.
    rel.setAttribute(QStringLiteral("Target"), name);
    m_rels.documentElement().appendChild(rel);
    m_relsChanged = true;

    // A content type is declared once per extension, so a second png adds no further entry. A new
    // png gets image/png, any other suffix image/jpeg.
    bool known = false;
    for (QDomElement t = m_types.documentElement().firstChildElement(QStringLiteral("Default")); !t.isNull();
         t = t.nextSiblingElement(QStringLiteral("Default")))
        if (t.attribute(QStringLiteral("Extension")).compare(ext, Qt::CaseInsensitive) == 0) known = true;
    if (!known) {
        QDomElement t = m_types.createElement(QStringLiteral("Default"));
        t.setAttribute(QStringLiteral("Extension"), ext);
        t.setAttribute(QStringLiteral("ContentType"),
                       ext == QLatin1String("png") ? QStringLiteral("image/png") : QStringLiteral("image/jpeg"));
        m_types.documentElement().insertBefore(t, m_types.documentElement().firstChild());
        m_typesChanged = true;
    }
    return id;
}

// The document is always written, the other two parts only when addPicture changed them. The
// indent of -1 adds no whitespace, which could otherwise end up as text in the document. Closing
// the package comes last, after the writes.
void DocxDocument::save()
{
    m_zip.write(kDocument, m_doc.toByteArray(-1));
    if (m_relsChanged) m_zip.write(kRels, m_rels.toByteArray(-1));
    if (m_typesChanged) m_zip.write(kTypes, m_types.toByteArray(-1));
    m_zip.close();
}

} // namespace vx
