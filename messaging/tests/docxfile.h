/*
 * Builds the smallest Word package a test needs, in memory as XML text, and turns parsed XML back
 * into plain strings to compare. The w* builders return fragments that nest by concatenation: runs
 * go into paragraphs, paragraphs into cells or text boxes, and the finished body goes to
 * writeDocx. Nothing is escaped on the way, so a text holding & or < has to come in as entities.
 * The docx* readers match prefixed tag names such as "w:p" literally, so they depend on the
 * document using the same prefixes as docxNamespaces.
 */
#pragma once
// Word documents for the tests and benchmarks: a template written from its body's XML, and a
// filled one read back.
#include "messaging/docxdocument.h"
#include "reporting/zipparts.h"

#include <QStringList>

namespace vx::testing {

inline QString docxNamespaces()
{
    // The prefixes have to be declared on the root, because the fragments use them bare: w:
    // throughout and v: in wTextBox.
    return QStringLiteral("xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                          "xmlns:v=\"urn:schemas-microsoft-com:vml\"");
}

// A .docx whose body is `body` (w: elements).
inline void writeDocx(const QString& path, const QString& body)
{
    ZipParts z(path, true);
    // The two defaults type parts by extension; word/document.xml needs its own override, or it
    // would count as plain application/xml and not as the main document.
    z.write(QStringLiteral("[Content_Types].xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "</Types>");
    z.write(QStringLiteral("_rels/.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" "
            "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
            "Target=\"word/document.xml\"/></Relationships>");
    // w:sectPr has to be the last child of w:body, so it follows the caller's XML. toUtf8 matches
    // the encoding named in the declaration.
    z.write(QStringLiteral("word/document.xml"),
            (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document ")
             + docxNamespaces() + QStringLiteral("><w:body>") + body
             + QStringLiteral("<w:sectPr/></w:body></w:document>"))
                .toUtf8());
    z.close();
}

// A run of text, with run properties (w:rPr content) when given.
inline QString wRun(const QString& text, const QString& rPr = QString())
{
    // Run properties must precede the text in a run. xml:space="preserve" keeps blanks at the
    // ends, as in "Sayın ".
    return QStringLiteral("<w:r>") + (rPr.isEmpty() ? QString() : QStringLiteral("<w:rPr>") + rPr + QStringLiteral("</w:rPr>"))
           + QStringLiteral("<w:t xml:space=\"preserve\">") + text + QStringLiteral("</w:t></w:r>");
}
inline QString wPara(const QString& runs)
{
    return QStringLiteral("<w:p>") + runs + QStringLiteral("</w:p>");
}
inline QString wBookmark(int id, const QString& name, const QString& runs)
{
    // The id fills both %1 places first; name and runs are then put in together, so a "%1" inside
    // either stays as it is.
    return QStringLiteral("<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/>%3<w:bookmarkEnd w:id=\"%1\"/>").arg(id).arg(name, runs);
}
// A table of rows of cells, each cell its paragraphs' XML.
inline QString wTable(const QList<QStringList>& rows)
{
    QString x = QStringLiteral("<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr>");
    for (const QStringList& r : rows) {
        x += QStringLiteral("<w:tr>");
        for (const QString& c : r)
            x += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/></w:tcPr>") + c + QStringLiteral("</w:tc>");
        x += QStringLiteral("</w:tr>");
    }
    return x + QStringLiteral("</w:tbl>");
}

// A paragraph holding a text box (a VML text shape, as older Word writes it) with `content`.
inline QString wTextBox(const QString& content)
{
    return QStringLiteral("<w:p><w:r><w:pict><v:shape type=\"#_x0000_t202\" style=\"width:260pt;height:140pt\"><v:textbox>"
                          "<w:txbxContent>") + content + QStringLiteral("</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>");
}

// Direct children only, so the rows or paragraphs of a nested table are not mixed in. A null
// element gives an empty list.
inline QList<QDomElement> docxChildren(const QDomElement& e, const char* tag)
{
    QList<QDomElement> out;
    for (QDomElement c = e.firstChildElement(QLatin1String(tag)); !c.isNull(); c = c.nextSiblingElement(QLatin1String(tag)))
        out << c;
    return out;
}

// A paragraph's text: its runs' texts, line breaks as "\n".
inline QString docxParagraphText(const QDomElement& p)
{
    QString s;
    // This search goes down all levels, so runs inside bookmarks count, and so do those of a text
    // box within the paragraph.
    const QDomNodeList runs = p.elementsByTagName(QStringLiteral("w:r"));
    for (int i = 0; i < runs.count(); ++i)
        for (QDomElement c = runs.at(i).firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            if (c.tagName() == QLatin1String("w:t")) s += c.text();
            else if (c.tagName() == QLatin1String("w:br")) s += u'\n';
        }
    return s;
}

// The cells of a table as texts: paragraphs joined by "|".
inline QList<QStringList> docxTableTexts(const QDomElement& tbl)
{
    QList<QStringList> out;
    for (const QDomElement& tr : docxChildren(tbl, "w:tr")) {
        QStringList cells;
        for (const QDomElement& tc : docxChildren(tr, "w:tc")) {
            QStringList ps;
            // An empty paragraph still counts: "A", "" and "B" give "A||B".
            for (const QDomElement& p : docxChildren(tc, "w:p")) ps << docxParagraphText(p);
            cells << ps.join(u'|');
        }
        out << cells;
    }
    return out;
}

} // namespace vx::testing
