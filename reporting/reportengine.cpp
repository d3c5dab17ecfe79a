/*
 * Lays a report design out into pages of positioned items, then paints those pages on a preview, a
 * PDF or a printer. The engine first turns the design into bands with their datasets, fields and
 * totals resolved, then runs a layout step by step, one master record with its details at a time.
 * The steps share a write position, running totals and a table of which row each dataset is on.
 * Painting works from the finished items alone and reads no dataset. A start must come before any
 * step, and a layout left early has to put back the master cursor it moved.
 */
#include "reporting/reportengine.h"

#include "reporting/barkodcizim.h"
#include "reporting/reportpreview.h"

#include "core/dataset/dataset.h"
#include "core/dmderi.h"
#include "core/rtfreader.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datasetmodel.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <cmath>

namespace vx {

namespace {

// Stands for the total page count until the last page is known.
const QChar kTotalMark(0xE000);

// Other stands for a band type the layout does not know; prepare() drops such bands.
enum class BandKind { PageHeader, ReportTitle, ColumnHeader, Header, GroupHeader, MasterData, Detail, SubDetail, GroupFooter,
                      Footer,
                      Summary, PageFooter, Other };

// The lookup trims and ignores case, so " MasterData " and "masterdata" give the same kind.
BandKind kindOf(const QString& t)
{
    static const QHash<QString, BandKind> kinds{
        {QStringLiteral("pageheader"), BandKind::PageHeader},     {QStringLiteral("reporttitle"), BandKind::ReportTitle},
        {QStringLiteral("columnheader"), BandKind::ColumnHeader}, {QStringLiteral("header"), BandKind::Header},
        {QStringLiteral("groupheader"), BandKind::GroupHeader},   {QStringLiteral("masterdata"), BandKind::MasterData},
        {QStringLiteral("detaildata"), BandKind::Detail},         {QStringLiteral("subdetaildata"), BandKind::SubDetail},
        {QStringLiteral("groupfooter"), BandKind::GroupFooter},   {QStringLiteral("footer"), BandKind::Footer},
        {QStringLiteral("reportsummary"), BandKind::Summary},     {QStringLiteral("pagefooter"), BandKind::PageFooter},
    };
    return kinds.value(t.trimmed().toLower(), BandKind::Other);
}

// The fallback may itself be an invalid colour: prepare() passes one for a band's shade, and
// place() then takes the invalid colour to mean no shading.
QColor colourOf(const QString& rrggbb, const QColor& fallback)
{
    if (rrggbb.isEmpty()) return fallback;
    const QColor c(QLatin1Char('#') + rrggbb);
    return c.isValid() ? c : fallback;
}

// Gives 3 decimals as ",0.000", and 0 or a negative count as ",0". The leading comma asks for
// digit grouping; numberFormat() cuts it off for plain numbers.
QString decimalsPattern(int decimals)
{
    return decimals <= 0 ? QStringLiteral(",0") : QStringLiteral(",0.") + QString(decimals, u'0');
}

// The report files' number formats: "%w.dn" grouped, "%w.df" plain, with d decimals.
QString numberFormat(const QString& f)
{
    static const QRegularExpression printf(QStringLiteral("^%\\d*(?:\\.(\\d+))?([nf])$"));
    const QRegularExpressionMatch m = printf.match(f.trimmed());
    // A format of another shape goes through unchanged, so a design can also carry a display
    // pattern directly.
    if (!m.hasMatch()) return f;
    const int decimals = m.captured(1).toInt();
    const QString pattern = decimalsPattern(decimals);
    // "%2.2n" becomes ",0.00" and "%2.2f" becomes "0.00". Without a precision the capture is
    // empty, toInt() gives 0, and no decimals are printed.
    return m.captured(2) == QLatin1String("n") ? pattern : pattern.mid(1);
}

// A parameter's value as a flag: set and not zero, blank, "H", "F" or "FALSE".
bool truthy(const QVariant& v)
{
    // A parameter that was not passed arrives here as an invalid value and counts as not set.
    if (!v.isValid() || v.isNull()) return false;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: return v.toDouble() != 0;
    default: {
        const QString s = v.toString().trimmed();
        const QString u = s.toUpper();
        return !s.isEmpty() && u != QLatin1String("H") && s != QLatin1String("0") && u != QLatin1String("F") &&
               u != QLatin1String("FALSE");
    }
    }
}

// Goes by the value's type so that numbers and dates in a text look as they do from a field. A
// flag prints as "E" or "H", and truthy() reads that "H" back as not set.
QString parameterText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return DataSetModel::displayText(v, u'F', QString());
    case QMetaType::Int:
    case QMetaType::LongLong: return DataSetModel::displayText(v, u'I', QString());
    case QMetaType::QDate:
    case QMetaType::QDateTime: return DataSetModel::displayText(v, u'D', QString());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("E") : QStringLiteral("H");
    default: return v.toString();
    }
}

// The paper as it lies: landscape turns the longer side across.
QSizeF paperOf(const RaporSayfa& s)
{
    // 210 x 297 with Yatay set gives 297 x 210. Paper already stored wider than high is left
    // alone, so it is not turned twice.
    if (s.Yatay && s.Genislik < s.Yukseklik) return {s.Yukseklik, s.Genislik};
    return {s.Genislik, s.Yukseklik};
}

// Shows the text and leaves through Abort(), never returning to the caller. That is why
// requireSet() and requireField() can go on to use their pointer without another check.
[[noreturn]] void refuse(const QString& text)
{
    u4Uyari(text);
    Abort();
}

} // namespace

struct ReportEngine::Impl {
    // A running total, either a record count or a sum. A count leaves set and field null;
    // aggIsSum() tells the two apart by that field.
    struct Aggregate {
        bool sum = false;
        QString band; // the data band it counts
        DataSet* set = nullptr;
        const Field* field = nullptr;
        double value = 0;
        qint64 count = 0;
    };
    // One piece of an object's text, put together again by textOf() each time the object is
    // placed. agg is an index into aggs, not a pointer, because aggs still grows while texts are
    // compiled.
    struct Part {
        enum Op { Literal, FieldRef, Page, TotalPages, Date, Time, Agg };
        Op op = Literal;
        QString text;
        DataSet* set = nullptr;
        const Field* field = nullptr;
        int agg = -1;
    };
    // An object with its text compiled and its font and colour chosen once for the whole layout.
    // src points into design, so the design must stay unchanged until the layout is over.
    struct Object {
        const RaporNesne* src = nullptr;
        std::vector<Part> parts;
        bool numeric = false; // the text is one number (right-aligned unless said)
        bool shape = false;
        bool picture = false; // a picture field (a firm's logo), stored as image bytes
        bool rich = false;    // rich text over as many lines as it takes
        bool barcode = false; // the value drawn as a barcode
        QString format;
        unsigned char font = 0;
        QColor color;
    };
    // A band that takes part in this layout. Like an object it points into design; the aggregate
    // lists hold indexes into aggs. lines counts the records printed and drives the shading of
    // alternate ones.
    struct Band {
        const RaporBant* src = nullptr;
        BandKind kind = BandKind::Other;
        DataSet* set = nullptr;
        const Field* groupField = nullptr;
        std::vector<Object> objects;
        QColor shade;
        int lines = 0;
        std::vector<int> resets; // aggregates of this footer, started again at its group
        std::vector<int> feeds;  // aggregates that count this data band's records
        const Field* filter = nullptr; // a record prints when this field is set
        const Field* lineIf = nullptr; // the band's line prints when this field is set
        const Field* style = nullptr;  // "B"/"I" of the record: its line's font
        bool newPage = false;
    };

    RaporDizayni design;
    QList<RaporVeri> data;
    QHash<QString, QVariant> params; // by upper-case name
    QList<QFont> fonts;
    QHash<QString, int> fontIndex;
    std::vector<Band> bands;
    std::vector<Aggregate> aggs;
    QString date, time;

    // Which row each dataset is on while composing: -1 reads the cursor's record.
    QHash<const DataSet*, int> rowOf;

    // Layout state.
    std::vector<ReportPage>* pages = nullptr;
    // left, top, right and bottom are margin widths, not coordinates, so the usable width is pageW
    // - left - right.
    double pageW = 0, pageH = 0, left = 0, top = 0, right = 0, bottom = 0;
    // y is where the next band goes and limit the lowest point a band may reach; the space of the
    // page footers, footerH, lies below limit.
    double y = 0, limit = 0, footerH = 0;
    // True while the first master band prints, which makes startPage() repeat the column captions
    // on each new page.
    bool inData = false;
    bool pageFresh = true; // nothing but the page's own headers on it
    // Totals shown in a page footer; startPage() sets them to zero so they cover one page.
    std::vector<int> pageResets;
    QSet<QString> hiddenHeaders; // header bands no longer printed, by upper-case name

    DataSet* dataSet(const QString& name) const
    {
        for (const RaporVeri& v : data)
            if (v.Ad.compare(name, Qt::CaseInsensitive) == 0) return v.Veri;
        return nullptr;
    }
    // Refuses a closed dataset as well as an unknown one, so the layout does not begin on data
    // that cannot be read.
    DataSet* requireSet(const QString& name) const
    {
        DataSet* s = dataSet(name);
        if (!s || !s->Active()) refuse(QStringLiteral("%1 veri kümesi tanımlı değil").arg(name));
        return s;
    }
    const Field* requireField(DataSet* s, const QString& name) const
    {
        const Field* f = s->FindField(name);
        if (!f) refuse(name + QStringLiteral(" alanı tanımlı değil"));
        return f;
    }
    // Returns the index of a font, adding it the first time the combination is asked for. Items
    // store this index in one byte instead of a font. The list is kept when a layout starts again,
    // so indexes already given out stay valid.
    unsigned char font(int points, bool bold, bool italic = false)
    {
        const QString key = QStringLiteral("%1/%2/%3").arg(points).arg(bold).arg(italic);
        auto it = fontIndex.constFind(key);
        if (it != fontIndex.cend()) return static_cast<unsigned char>(*it);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setStyleHint(QFont::SansSerif);
        // Pixels of the report's 96 a inch: the painter scales them to the device.
        f.setPixelSize(std::max(1, int(std::lround((points > 0 ? points : 10) * 96.0 / 72.0))));
        f.setBold(bold);
        f.setItalic(italic);
        fonts << f;
        fontIndex.insert(key, int(fonts.size() - 1));
        return static_cast<unsigned char>(fonts.size() - 1);
    }

    // The new total starts at zero with no band attached; prepare() later links it by name to the
    // bands that feed it.
    int aggregate(bool sum, const QString& band, DataSet* set, const Field* field)
    {
        aggs.push_back({sum, band, set, field});
        return int(aggs.size() - 1);
    }

    // Splits a text into literals and bracketed expressions. "Page [PAGE#] of [TOTALPAGES#]" gives
    // the literal "Page ", a page number, the literal " of " and the page total. Fixed words are
    // tried first, then COUNT, SUM, fields and parameters, so a parameter named DATE is hidden by
    // the built-in date.
    std::vector<Part> compile(const QString& text)
    {
        static const QRegularExpression count(QStringLiteral("^COUNT\\(\\s*(\\w+)\\s*\\)$"),
                                              QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression sum(QStringLiteral("^SUM\\(\\s*<\\s*(\\w+)\\.\"([^\"]+)\"\\s*>\\s*,\\s*(\\w+)\\s*\\)$"),
                                            QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression field(QStringLiteral("^(\\w+)\\.\"([^\"]+)\"$"));
        std::vector<Part> parts;
        QString literal;
        const auto flush = [&] {
            if (!literal.isEmpty()) parts.push_back({Part::Literal, literal});
            literal.clear();
        };
        qsizetype i = 0;
        while (i < text.size()) {
            // close is negative for an ordinary character and also for a "[" with no "]" after it,
            // so a lone bracket is printed as text.
            const qsizetype close = text.at(i) == u'[' ? text.indexOf(u']', i + 1) : -1;
            if (close < 0) {
                literal += text.at(i++);
                continue;
            }
            const QString inner = text.mid(i + 1, close - i - 1).trimmed();
            const QString upper = inner.toUpper();
            Part p;
            QRegularExpressionMatch m;
            if (upper == QLatin1String("PAGE#")) p.op = Part::Page;
            else if (upper == QLatin1String("TOTALPAGES#")) p.op = Part::TotalPages;
            else if (upper == QLatin1String("DATE")) p.op = Part::Date;
            else if (upper == QLatin1String("TIME")) p.op = Part::Time;
            else if ((m = count.match(inner)).hasMatch()) {
                p.op = Part::Agg;
                p.agg = aggregate(false, m.captured(1), nullptr, nullptr);
            } else if ((m = sum.match(inner)).hasMatch()) {
                DataSet* s = requireSet(m.captured(1));
                p.op = Part::Agg;
                p.field = requireField(s, m.captured(2));
                p.agg = aggregate(true, m.captured(3), s, p.field);
            } else if ((m = field.match(inner)).hasMatch() && dataSet(m.captured(1))) {
                // A known dataset with an unknown field refuses the report. A name whose dataset
                // is unknown does not get here; it is tried as a parameter and otherwise printed
                // with its brackets.
                p.op = Part::FieldRef;
                p.set = requireSet(m.captured(1));
                p.field = requireField(p.set, m.captured(2));
            } else if (params.contains(upper)) {
                // The value goes in as finished text and is not compiled again, so brackets inside
                // a parameter are printed as they are.
                p.op = Part::Literal;
                p.text = parameterText(params.value(upper));
            } else {
                // Not a name the report knows: printed as it stands.
                literal += text.mid(i, close - i + 1);
                i = close + 1;
                continue;
            }
            // The text gathered so far must be stored before the expression, or the two would
            // change places.
            flush();
            parts.push_back(p);
            i = close + 1;
        }
        flush();
        return parts;
    }

    // No parameter name means no condition. A name that was not passed looks up an invalid value,
    // which truthy() takes as not set, so what depends on it is left out.
    bool allowed(const QString& parameter) const
    {
        return parameter.isEmpty() || truthy(params.value(parameter.toUpper()));
    }

    // Turns the design into bands and objects and checks the dataset, field and band names they
    // use, so that a wrong name stops the report before a page is made. It must run before
    // begin(), which measures the bands and keeps their addresses.
    void prepare()
    {
        // Read once, so each page bears the same date and time however long the layout takes.
        const QDateTime now = QDateTime::currentDateTime();
        date = now.toString(QStringLiteral("dd.MM.yyyy"));
        time = now.toString(QStringLiteral("HH:mm:ss"));
        for (const RaporBant& rb : design.Bantlar) {
            Band b;
            b.src = &rb;
            b.kind = kindOf(rb.Tur);
            // The objects of a band dropped here are not compiled, so a missing field in a band
            // that is switched off does not refuse the report.
            if (!rb.Gorunur || !allowed(rb.Parametre) || b.kind == BandKind::Other) continue;
            // Other kinds keep a null set, though their objects can still read the dataset the
            // band names, through the lookup further down.
            if (!rb.Veri.isEmpty() && (b.kind == BandKind::MasterData || b.kind == BandKind::Detail ||
                                       b.kind == BandKind::SubDetail || b.kind == BandKind::GroupHeader ||
                                       b.kind == BandKind::Header || b.kind == BandKind::Footer))
                b.set = requireSet(rb.Veri);
            // A group header that names no dataset groups the first master's records. Without a
            // condition groupField stays null and the whole set forms one group.
            if (b.kind == BandKind::GroupHeader && !rb.Kosul.isEmpty()) {
                if (!b.set) b.set = masterSet();
                if (b.set) b.groupField = requireField(b.set, rb.Kosul);
            }
            b.shade = colourOf(rb.Golge, QColor());
            if (!rb.Suzgec.isEmpty()) b.filter = requireField(b.set ? b.set : requireSet(rb.Veri), rb.Suzgec);
            if (!rb.SatirKosulu.isEmpty()) b.lineIf = requireField(b.set ? b.set : requireSet(rb.Veri), rb.SatirKosulu);
            if (!rb.Stil.isEmpty()) b.style = requireField(b.set ? b.set : requireSet(rb.Veri), rb.Stil);
            b.newPage = rb.YeniSayfa && allowed(rb.YeniSayfaParametre);
            for (const RaporNesne& n : rb.Nesneler) {
                if (!n.Gorunur || !allowed(n.Kosul)) continue;
                Object o;
                o.src = &n;
                o.shape = n.Tur.compare(QLatin1String("Shape"), Qt::CaseInsensitive) == 0;
                o.rich = n.Tur.compare(QLatin1String("RichText"), Qt::CaseInsensitive) == 0;
                // The field name is required because place() takes the first part of a picture as
                // a field reference without checking.
                o.picture = n.Tur.compare(QLatin1String("Picture"), Qt::CaseInsensitive) == 0 && !n.Alan.isEmpty();
                o.barcode = n.Tur.compare(QLatin1String("Barcode"), Qt::CaseInsensitive) == 0;
                o.font = font(n.FontBoyu, n.Kalin);
                o.color = colourOf(n.Renk, Qt::black);
                if (!o.shape) {
                    if (!n.Alan.isEmpty()) {
                        // The object's own dataset goes before that of its band, so a page header
                        // can show a field although the band has no data.
                        DataSet* s = requireSet(n.Veri.isEmpty() ? rb.Veri : n.Veri);
                        o.parts.push_back({Part::FieldRef, QString(), s, requireField(s, n.Alan)});
                    } else {
                        o.parts = compile(n.Metin);
                    }
                    const auto number = [](const Part& p) {
                        return (p.op == Part::FieldRef && p.field->isNumeric()) || (p.op == Part::Agg && aggIsSum(p));
                    };
                    // Only a text that is a single numeric field or a single sum is right-aligned
                    // by default; "Total: [SUM(...)]" has two parts and stays on the left.
                    o.numeric = !o.rich && !o.barcode && o.parts.size() == 1 && number(o.parts.front());
                    o.format = !n.Bicim.isEmpty() ? numberFormat(n.Bicim) : QString();
                }
                b.objects.push_back(std::move(o));
            }
            bands.push_back(std::move(b));
        }
        // A sub-detail straight under a master band (no detail band between) is that master's detail.
        BandKind last = BandKind::Other;
        // Master, SubDetail, SubDetail turns both sub-details into details, since last stays at
        // the master. In Master, Detail, SubDetail the last one remains a sub-detail. This runs
        // before ownership is looked up, which goes by these kinds.
        for (Band& b : bands) {
            if (b.kind == BandKind::MasterData || b.kind == BandKind::Detail) last = b.kind;
            else if (b.kind == BandKind::SubDetail && last != BandKind::Detail) b.kind = BandKind::Detail;
        }
        // What each aggregate counts and where it starts again.
        for (size_t bi = 0; bi < bands.size(); ++bi) {
            // Done once all bands exist, because a total may name a band that comes after it in
            // the design, as a count in the title does.
            for (const Object& o : bands[bi].objects)
                for (const Part& p : o.parts) {
                    if (p.op != Part::Agg) continue;
                    Aggregate& a = aggs[size_t(p.agg)];
                    bool found = false;
                    for (Band& fed : bands)
                        if (fed.src->Ad.compare(a.band, Qt::CaseInsensitive) == 0) {
                            fed.feeds.push_back(p.agg);
                            found = true;
                        }
                    // A band the design has but this layout left out is no error: nothing feeds
                    // the total and it stays at zero.
                    if (!found && !design.bant(a.band)) refuse(QStringLiteral("%1 bandı tanımlı değil").arg(a.band));
                    // Group and data footers restart their totals by group or by printed set, page
                    // footers by page. A total in the report summary is in neither list and runs
                    // over the whole report.
                    if (bands[bi].kind == BandKind::GroupFooter || bands[bi].kind == BandKind::Footer)
                        bands[bi].resets.push_back(p.agg);
                    if (bands[bi].kind == BandKind::PageFooter) pageResets.push_back(p.agg);
                }
        }
    }
    // compile() fills the field for SUM and leaves it null for COUNT.
    static bool aggIsSum(const Part& p) { return p.field != nullptr; }

    // Reads the design and not bands, because prepare() calls it while bands is still being filled
    // and the group header usually stands before the master.
    DataSet* masterSet() const
    {
        for (const RaporBant& rb : design.Bantlar)
            if (kindOf(rb.Tur) == BandKind::MasterData && !rb.Veri.isEmpty()) return dataSet(rb.Veri);
        return nullptr;
    }

    // With a row in rowOf the value is read by row number and the cursor stays still; otherwise
    // the record under the cursor is read.
    QVariant valueOf(DataSet* s, const Field& f) const
    {
        const int row = rowOf.value(s, -1);
        return row >= 0 ? s->rowValue(row, f) : f.value();
    }

    // The object's format goes first, then the field's own, then the object's number of decimals
    // for numeric fields. If none is given the pattern is empty and displayText() gets just the
    // type.
    QString fieldText(DataSet* s, const Field& f, const Object& o) const
    {
        QString format = o.format;
        if (format.isEmpty()) format = f.DisplayFormat;
        if (format.isEmpty() && f.isNumeric() && o.src->Ondalik >= 0) format = decimalsPattern(o.src->Ondalik);
        return DataSetModel::displayText(valueOf(s, f), f.DataType, format);
    }

    // Reads fields and totals as they stand at this moment, so a footer must be placed after its
    // records were counted and before its totals are reset.
    QString textOf(const Object& o, int page, bool& totalPages) const
    {
        QString out;
        for (const Part& p : o.parts) {
            switch (p.op) {
            case Part::Literal: out += p.text; break;
            case Part::FieldRef: out += fieldText(p.set, *p.field, o); break;
            case Part::Page: out += QString::number(page); break;
            case Part::TotalPages:
                // The count is not known yet, so a mark goes into the text and the flag tells
                // itemText() to replace it when painting.
                out += kTotalMark;
                totalPages = true;
                break;
            case Part::Date: out += date; break;
            case Part::Time: out += time; break;
            case Part::Agg: {
                const Aggregate& a = aggs[size_t(p.agg)];
                if (!a.sum) {
                    out += QString::number(a.count);
                } else {
                    QString format = o.format.isEmpty() ? a.field->DisplayFormat : o.format;
                    if (format.isEmpty() && o.src->Ondalik >= 0) format = decimalsPattern(o.src->Ondalik);
                    out += DataSetModel::displayText(a.value, u'F', format);
                }
                break;
            }
            }
        }
        return out;
    }

    ReportPage& page() { return pages->back(); }

    // Puts a band's objects at (x, y) of the current page.
    void place(const Band& b, double x, double atY)
    {
        // The current page is already in the list, so its size is the page number, counted from 1.
        const int number = int(pages->size());
        QString style;
        if (b.style && b.set) style = valueOf(b.set, *b.style).toString().toUpper();
        ReportPage& pg = page();
        // lines grows after a record is placed, so the first record (0) is plain, the second (1)
        // shaded, the third (2) plain. The fill is added before the objects because items are
        // painted in order and it would otherwise cover them.
        if (b.shade.isValid() && b.lines % 2 == 1) {
            const double w = b.src->SutunGenislik > 0 && b.src->Sutun > 1 ? b.src->SutunGenislik : pageW - left - right;
            pg.items.push_back({ReportItem::Fill, true, false, u'L', 0, QString(), QRectF(x, atY, w, b.src->H), QString(), b.shade});
        }
        for (const Object& o : b.objects) {
            // Left to printRich(), since these texts can run on over several pages.
            if (o.rich) continue;
            const RaporNesne& n = *o.src;
            const QRectF r(x + n.X, atY + n.Y, n.W, n.H);
            if (o.shape) {
                pg.items.push_back({ReportItem::Frame, n.Yazdirilir, false, u'L', 0, QString(), r, QString(), o.color});
                continue;
            }
            if (o.picture) {
                const Part& f = o.parts.front();
                ReportItem it{ReportItem::Image, n.Yazdirilir, false, u'L', 0, QString(), r, QString(), QColor()};
                // A field without a picture (or with bytes that are none) prints nothing.
                if (it.image.loadFromData(valueOf(f.set, *f.field).toByteArray())) pg.items.push_back(std::move(it));
                continue;
            }
            ReportItem it;
            if (o.barcode) {
                it.kind = ReportItem::Barcode;
                it.barType = n.BarTipi;
            }
            it.printable = n.Yazdirilir;
            it.rect = r;
            // The record's style can add bold or italic but cannot take away the design's bold.
            // Styles combine: "BR" prints bold and red.
            it.font = style.isEmpty() ? o.font : font(n.FontBoyu, n.Kalin || style.contains(u'B'), style.contains(u'I'));
            // A record's style "R" prints its line in red.
            it.color = style.contains(u'R') ? QColor(Qt::red) : o.color;
            it.frame = n.Cerceve;
            // A null Hiza means the design set no alignment.
            it.align = !n.Hiza.isNull() ? n.Hiza : (o.numeric ? u'R' : u'L');
            it.text = textOf(o, number, it.totalPages);
            pg.items.push_back(std::move(it));
        }
    }

    // Footers that close a detail or sub-detail set are skipped here, because printSet() already
    // prints them each time that set ends.
    void addBands(BandKind kind)
    {
        for (Band& b : bands)
            if (b.kind == kind && !(kind == BandKind::Footer && detailFooter(b))) print(b);
    }

    // Page totals go to zero before anything is placed. Headers go through printHere() and not
    // print(), which could ask for a new page and come back here without end.
    void startPage()
    {
        pages->push_back({});
        y = top;
        for (int a : pageResets) {
            aggs[size_t(a)].count = 0;
            aggs[size_t(a)].value = 0;
        }
        for (Band& b : bands)
            if ((b.kind == BandKind::PageHeader || b.kind == BandKind::ColumnHeader) &&
                !hiddenHeaders.contains(b.src->Ad.toUpper()))
                printHere(b);
        if (inData) // the column captions again over the records that go on
            for (Band& b : bands)
                if (b.kind == BandKind::Header && !b.set) printHere(b);
        // Set last: the page's own headers do not make it used, so a band that asks for a new page
        // does not leave one with headers alone.
        pageFresh = true;
    }

    // Page footers sit at a fixed place at the foot of the page, wherever y has stopped, one below
    // the other.
    void endPage()
    {
        double at = pageH - bottom - footerH;
        for (Band& b : bands)
            if (b.kind == BandKind::PageFooter) {
                place(b, left, at);
                at += b.src->H;
            }
    }

    // The footers must be placed first: startPage() adds the next page and clears the page totals
    // they show.
    void newPage()
    {
        endPage();
        startPage();
    }

    void printHere(Band& b)
    {
        place(b, left, y);
        y += b.src->H;
    }

    // A band on the page, after a new page when it does not fit (a band taller than a page
    // goes on a page of its own).
    void print(Band& b)
    {
        const bool data = b.kind == BandKind::MasterData || b.kind == BandKind::Detail || b.kind == BandKind::SubDetail;
        // A master band gets this call once from startMaster(). Made here, it would ask for a page
        // of its own for each record.
        if (!data) startsHere(b);
        if (y + b.src->H > limit && !pageFresh) newPage();
        printHere(b);
        pageFresh = false;
        // Must follow printHere(), since printRich() finds the top of the band by going back from
        // y by the band's height.
        printRich(b);
    }

    // What a band asks for as it starts: headers left out from here on, a page of its own.
    void startsHere(const Band& b)
    {
        // The names are stored before the page break, so the new page already leaves those headers
        // out.
        for (const QString& h : b.src->Gizlenenler) hiddenHeaders.insert(h.toUpper());
        if (b.newPage && !pageFresh) newPage();
    }

    // A band's rich texts, line by line under its other objects, onto new pages as needed.
    void printRich(const Band& b)
    {
        const double bandTop = y - b.src->H;
        // This local is the lowest point the texts reach; it hides the margin member of the same
        // name.
        double bottom = y;
        for (const Object& o : b.objects) {
            if (!o.rich) continue;
            const RaporNesne& n = *o.src;
            bool total = false;
            QString text = rtfPlainText(textOf(o, int(pages->size()), total));
            text.remove(u'\r');
            const QFont& f = fonts.value(o.font);
            const QFontMetricsF fm(f);
            const double lineH = std::ceil(fm.lineSpacing());
            double at = bandTop + n.Y;
            // The width is 4 less than the object's because paint() insets text by 2 on each side;
            // the two must change together.
            for (const QString& line : wrapped(text, fm, n.W - 4)) {
                if (at + lineH > limit) {
                    // After the break y lies just under the new page's headers, and the text goes
                    // on from there.
                    newPage();
                    at = y;
                }
                ReportItem it;
                it.rect = QRectF(left + n.X, at, n.W, lineH);
                it.font = o.font;
                it.color = o.color;
                it.align = !n.Hiza.isNull() ? n.Hiza : u'L';
                it.text = line;
                page().items.push_back(std::move(it));
                at += lineH;
                pageFresh = false;
            }
            bottom = std::max(bottom, at);
        }
        y = std::max(y, bottom);
    }

    // Paragraphs broken into lines of the width, at blanks where a word fits, else inside it.
    static QStringList wrapped(const QString& text, const QFontMetricsF& fm, double width)
    {
        QStringList out;
        for (const QString& para : text.split(u'\n')) {
            QString line;
            bool started = false; // leading blanks are words too: the indentation stays
            for (const QString& word : para.split(u' ')) {
                const QString tried = started ? line + u' ' + word : word;
                if (!started || fm.horizontalAdvance(tried) <= width) {
                    line = tried;
                    started = true;
                } else {
                    out << line;
                    line = word;
                }
                // A word too wide for a line is cut at the longest piece that fits: where four
                // letters fit, "abcdefghij" gives "abcd", "efgh" and "ij". At least one character
                // is taken each time, so the loop ends even for a very narrow width.
                while (line.size() > 1 && fm.horizontalAdvance(line) > width) {
                    qsizetype cut = line.size() - 1;
                    while (cut > 1 && fm.horizontalAdvance(line.left(cut)) > width) --cut;
                    out << line.left(cut);
                    line = line.mid(cut);
                }
            }
            // An empty paragraph reaches this with an empty line, which keeps blank lines in the
            // text.
            out << line;
        }
        return out;
    }

    // Runs before the record is placed, so a COUNT inside the data band itself includes the
    // current record and works as a running number: 1, 2, 3. A value that cannot be read as a
    // number adds 0.
    void count(const Band& b)
    {
        for (int ai : b.feeds) {
            Aggregate& a = aggs[size_t(ai)];
            ++a.count;
            if (a.sum) a.value += valueOf(a.set, *a.field).toDouble();
        }
    }

    // Records across (labels): the column the next record takes; 0 starts a line.
    int column = 0;
    // Moves y down by one row of labels, full or not. With no row open it does nothing, so callers
    // can use it before any band that needs its own line.
    void endLine(const Band* b)
    {
        if (column > 0 && b) y += b->src->H;
        if (column > 0) pageFresh = false;
        column = 0;
    }
    void printRecord(Band& b)
    {
        // A record stopped here is neither counted nor summed and does not shift the shading, yet
        // its details still print, because the callers go on to them.
        if (b.lineIf && b.set && !truthy(valueOf(b.set, *b.lineIf))) return;
        count(b);
        const int across = std::max(1, b.src->Sutun);
        if (across == 1) {
            print(b);
        } else {
            // A break is possible only at the first column; the other labels of a row must share
            // its y and page.
            if (column == 0 && y + b.src->H > limit && !pageFresh) newPage();
            // With a width of 60 and a gap of 2 the labels start at 0, 62 and 124 from the left
            // margin. Without a width the usable page width is divided evenly.
            const double step = (b.src->SutunGenislik > 0 ? b.src->SutunGenislik : (pageW - left - right) / across) +
                                b.src->SutunArasi;
            place(b, left + column * step, y);
            if (++column == across) endLine(&b);
        }
        ++b.lines;
    }

    // A detail band belongs to the master band before it; one before every master, to the first.
    const Band* ownerOf(const Band& detail) const
    {
        // Goes by the order of the bands and compares addresses, so the argument must be an
        // element of bands and not a copy.
        const Band* owner = nullptr;
        for (const Band& b : bands) {
            if (&b == &detail) break;
            if (b.kind == BandKind::MasterData) owner = &b;
        }
        if (owner) return owner;
        for (const Band& b : bands)
            if (b.kind == BandKind::MasterData) return &b;
        return nullptr;
    }
    bool detailOf(const Band& b, const Band& master) const
    {
        // A band on the master's own dataset is not its detail; running through it would disturb
        // the records the master is on.
        return b.kind == BandKind::Detail && b.set && b.set != master.set && ownerOf(b) == &master;
    }

    // A sub-detail band belongs to the detail band before it.
    const Band* subOwnerOf(const Band& sub) const
    {
        const Band* owner = nullptr;
        for (const Band& b : bands) {
            if (&b == &sub) break;
            if (b.kind == BandKind::Detail) owner = &b;
        }
        // Null when no detail band comes before it; subDetailOf() then matches nothing.
        return owner;
    }
    bool subDetailOf(const Band& b, const Band& detail) const
    {
        return b.kind == BandKind::SubDetail && b.set && b.set != detail.set && subOwnerOf(b) == &detail;
    }
    // A footer with the data of a detail or sub-detail band closes that band's records each
    // time they print, with its own sums.
    bool detailFooter(const Band& f) const
    {
        if (f.kind != BandKind::Footer || !f.set) return false;
        for (const Band& b : bands)
            if ((b.kind == BandKind::Detail || b.kind == BandKind::SubDetail) && b.set == f.set) return true;
        return false;
    }

    // Prints the headers or footers tied to one dataset and restarts their totals afterwards. If a
    // master's details add up to 30, the footer shows 30 and the next master's details start from
    // 0 again.
    void printSet(DataSet& s, BandKind kind)
    {
        for (Band& h : bands)
            if (h.kind == kind && h.set == &s) {
                print(h);
                for (int a : h.resets) {
                    aggs[size_t(a)].count = 0;
                    aggs[size_t(a)].value = 0;
                }
            }
    }

    // The records of a detail band, each followed by its sub-details; a detail with
    // sub-details moves its cursor so that their linked datasets follow it.
    // A sub-detail without records prints neither its header nor its footer.
    void printDetailRecords(Band& b, const std::function<bool(const Band&)>& under, bool sub = false)
    {
        // The record count is read anew on each call, because a linked dataset holds other records
        // after its master has moved.
        DataSet& s = *b.set;
        bool subs = false;
        for (const Band& x : bands)
            if (under(x)) subs = true;
        const int n = s.RecordCount();
        if (sub && n == 0) return;
        printSet(s, BandKind::Header);
        const DataSet::Bookmark mark = subs ? s.GetBookmark() : DataSet::Bookmark();
        for (int r = 0; r < n; ++r) {
            if (subs) {
                // Record numbers start at 1 and rows at 0. The -1 makes valueOf() read the record
                // under the cursor, which has to move here for the linked sub-details to follow.
                s.setRecNo(r + 1);
                rowOf.insert(&s, -1);
            } else {
                rowOf.insert(&s, r);
            }
            printRecord(b);
            for (Band& sub : bands) {
                if (!under(sub)) continue;
                // The empty condition finds no bands below a sub-detail, so the nesting ends at
                // this level.
                printDetailRecords(sub, [](const Band&) { return false; }, true);
            }
        }
        // The row goes before the footer prints, so a footer's field reads the record under the
        // cursor and not the last row of the loop.
        rowOf.remove(&s);
        if (subs && mark.isValid()) s.GotoBookmark(mark);
        printSet(s, BandKind::Footer);
    }

    // Calls printDetailRecords() for each detail band of this master in design order, with a test
    // that picks that band's own sub-details.
    void printDetails(Band& master)
    {
        for (Band& b : bands) {
            if (!detailOf(b, master)) continue;
            printDetailRecords(b, [this, &b](const Band& x) { return subDetailOf(x, b); });
        }
    }

    // The layout runs a step at a time (one master record with its details) so that the
    // preview can show the first pages while the rest is laid out.
    std::vector<Band*> masters, groups, footers;
    size_t master = 0;     // the master band being printed
    int record = -1;       // its next record; -1: not started
    int records = 0;
    bool moves = false;    // a visible sub-detail follows the master's cursor
    DataSet::Bookmark mark;
    // True from the beginning, so that abandon() and step() do nothing on an engine that was never
    // started.
    bool done = true;

    void begin(std::vector<ReportPage>& out)
    {
        pages = &out;
        out.clear();
        hiddenHeaders.clear();
        const RaporSayfa& s = design.Sayfa;
        const QSizeF paper = paperOf(s);
        pageW = paper.width() * kReportUnitsPerMm;
        pageH = paper.height() * kReportUnitsPerMm;
        left = s.Sol * kReportUnitsPerMm;
        right = s.Sag * kReportUnitsPerMm;
        top = s.Ust * kReportUnitsPerMm;
        bottom = s.Alt * kReportUnitsPerMm;
        footerH = 0;
        for (const Band& b : bands)
            if (b.kind == BandKind::PageFooter) footerH += b.src->H;
        // With a page height of 1000, a bottom margin of 40 and page footers of 30 and 20, limit
        // is 910; endPage() then puts the footers at 910 and 940.
        limit = pageH - bottom - footerH;

        // Master bands print one after the other; groups belong to the first.
        masters.clear();
        groups.clear();
        footers.clear();
        // These lists hold addresses of elements in bands, so bands must not grow or be cleared
        // while a layout runs.
        for (Band& b : bands) {
            if (b.kind == BandKind::MasterData) masters.push_back(&b);
            if (b.kind == BandKind::GroupHeader) groups.push_back(&b);
            if (b.kind == BandKind::GroupFooter) footers.push_back(&b);
        }
        // The footer listed first closes the innermost group.
        std::reverse(footers.begin(), footers.end());
        master = 0;
        record = -1;
        done = false;

        // Needs the measures and limit set above. The title follows the page header because
        // startPage() has already moved y below it.
        startPage();
        addBands(BandKind::ReportTitle);
    }

    // One step of the layout; false once the report is complete.
    bool step()
    {
        if (done) return false;
        // A design without master bands comes here on the first step and still gets its summary
        // and page footer.
        if (master == masters.size()) {
            addBands(BandKind::Summary);
            endPage();
            pages = nullptr;
            done = true;
            return false;
        }
        Band& m = *masters[master];
        // Each master takes one step to start, one for each record and one to end. Two records
        // make four steps; an empty set makes two.
        if (record < 0) {
            startMaster(m);
        } else if (record < records) {
            printMasterRecord(m, record++);
        } else {
            endMaster(m);
            ++master;
            record = -1;
        }
        return true;
    }

    // Groups and their footers apply to the first master alone; later masters get an empty list.
    const std::vector<Band*>& groupsOf(size_t m) const
    {
        static const std::vector<Band*> none;
        return m == 0 ? groups : none;
    }
    const std::vector<Band*>& footersOf(size_t m) const
    {
        static const std::vector<Band*> none;
        return m == 0 ? footers : none;
    }

    void startMaster(Band& m)
    {
        // Headers without data belong to the first master; one with data to that data's band.
        for (Band& b : bands)
            if (b.kind == BandKind::Header && (b.set ? b.set == m.set : master == 0)) print(b);
        startsHere(m);
        // Set after the headers have printed: if it were set earlier, a page break among them
        // would print a caption in startPage() and then again here.
        inData = master == 0; // the column captions belong to the first
        DataSet* set = m.set;
        // A master band without a dataset prints once, as if it had a single record.
        records = set ? set->RecordCount() : 1;
        moves = false;
        for (const Band& b : bands)
            if (detailOf(b, m)) moves = true;
        // The bookmark is taken only when details make the cursor move; otherwise rows are read by
        // number and there is nothing to put back.
        mark = set && moves ? set->GetBookmark() : DataSet::Bookmark();
        record = 0;
    }

    // One master band's record; the last one's footers print while its last record is current.
    void printMasterRecord(Band& m, int r)
    {
        DataSet* set = m.set;
        const std::vector<Band*>& groups = groupsOf(master);
        const std::vector<Band*>& footers = footersOf(master);
        const int n = records;
        // Reads by row, so looking at the record before or after does not move the cursor. A group
        // without a field yields the same invalid value for each row and so never changes.
        const auto groupValue = [&](const Band* g, int row) {
            return g->groupField ? g->set->rowValue(row, *g->groupField) : QVariant();
        };
        // Leaves before any work on the record, so a filtered record is not counted and its
        // details do not print.
        if (set && m.filter && !truthy(set->rowValue(r, *m.filter))) return;
        if (set) {
            if (moves) {
                set->setRecNo(r + 1);
                rowOf.insert(set, -1);
            } else {
                rowOf.insert(set, r);
            }
        }
        // Groups that start here, outermost first.
        size_t from = groups.size();
        for (size_t g = 0; g < groups.size(); ++g)
            if (r == 0 || groupValue(groups[g], r) != groupValue(groups[g], r - 1)) {
                from = g;
                break;
            }
        for (size_t g = from; g < groups.size(); ++g) {
            // An unfinished row of labels must be closed first, or the group header would print
            // over it.
            endLine(&m);
            // Totals restart as the group begins, before its first record is counted, so the
            // footer's sum holds that group alone.
            if (g < footers.size())
                for (int a : footers[g]->resets) {
                    aggs[size_t(a)].count = 0;
                    aggs[size_t(a)].value = 0;
                }
            print(*groups[g]);
        }
        // The details come before the check for group ends, so a group footer stands under the
        // last record's details and its totals include them.
        printRecord(m);
        printDetails(m);
        // Groups that end with this record, innermost first, while it is still current.
        size_t ends = groups.size();
        // Looks one record ahead. For the values A, A, B the group ends at the second record,
        // where the next value differs, and again at the last, which has no next record.
        for (size_t g = 0; g < groups.size(); ++g)
            if (r + 1 == n || groupValue(groups[g], r + 1) != groupValue(groups[g], r)) {
                ends = g;
                break;
            }
        // Counts down from the last group to ends, both included; when no group ends the body does
        // not run.
        for (size_t g = groups.size(); g-- > ends;)
            if (g < footers.size()) {
                endLine(&m);
                print(*footers[g]);
            }
    }

    void endMaster(Band& m)
    {
        endLine(&m);
        // Cleared before the footers, so a page break caused by one of them no longer repeats the
        // column captions.
        inData = false;
        // General footers close the data of the whole report, so they wait for the last master
        // band.
        if (master + 1 == masters.size()) addBands(BandKind::Footer);
        restoreCursor(m);
    }

    // The master's cursor back where it was before its sub-details moved it.
    void restoreCursor(Band& m)
    {
        // The row entry goes first, so later reads use the cursor's record again. The bookmark
        // counts only if this master moved the cursor.
        if (!m.set) return;
        rowOf.remove(m.set);
        if (moves && mark.isValid()) m.set->GotoBookmark(mark);
        moves = false;
    }

    // A layout left before its end puts the cursor it moved back.
    void abandon()
    {
        if (done) return;
        // record is still -1 between two masters, when no cursor has been moved.
        if (master < masters.size() && record >= 0) restoreCursor(*masters[master]);
        pages = nullptr;
        done = true;
    }
};

// The design is copied, but the datasets are used where they are and must outlive the engine,
// whose destructor may still move a cursor back. Parameter names are trimmed and put in upper case
// for the lookup; of two equal names the later one wins.
ReportEngine::ReportEngine(const RaporDizayni& design, const QList<RaporVeri>& data, const QList<RaporParametre>& params)
    : d(std::make_unique<Impl>())
{
    d->design = design;
    d->data = data;
    for (const RaporParametre& p : params) d->params.insert(p.Ad.trimmed().toUpper(), p.Deger);
}

// A preview may close before the last page is laid out, so the cursor is put back here too.
ReportEngine::~ReportEngine()
{
    d->abandon();
}

void ReportEngine::build()
{
    start();
    finish();
}

// Begins a new layout, also over one still running. abandon() must come before the bands are
// cleared, since it reaches the master band through its address. After this call the first page is
// open and advance() does the rest.
void ReportEngine::start()
{
    m_failure = nullptr;
    d->abandon();
    d->bands.clear();
    d->aggs.clear();
    d->pageResets.clear();
    d->rowOf.clear();
    d->prepare();
    d->begin(m_pages);
}

bool ReportEngine::complete() const
{
    return d->done && !m_failure;
}

// While the layout runs the last page is still being filled and is not counted: three pages begun
// means two ready. After a failure there are none.
int ReportEngine::readyPages() const
{
    if (m_failure) return 0;
    if (d->done) return int(m_pages.size());
    return std::max(0, int(m_pages.size()) - 1);
}

// A step that fails leaves the layout where it was: the cursor it moved is put back.
bool ReportEngine::advance()
{
    // A failed layout cannot go on, so each later call throws the same error again instead of
    // returning as if the report were complete.
    if (m_failure) std::rethrow_exception(m_failure);
    try {
        return d->step();
    } catch (...) {
        m_failure = std::current_exception();
        d->abandon();
        // A half-finished report must not be shown or printed, so its pages are dropped.
        m_pages.clear();
        throw;
    }
}

// page counts from 0. Stops as soon as that page is finished, and returns false when the report
// ends before it.
bool ReportEngine::layOutTo(int page)
{
    while (readyPages() <= page && advance()) {
    }
    return page < readyPages();
}

// The time is checked after each step, so at least one step runs and none is cut short; a long
// step can go past the limit. True means the layout is complete.
bool ReportEngine::layOutFor(int milliseconds)
{
    QElapsedTimer t;
    t.start();
    while (advance())
        if (t.elapsed() >= milliseconds) return false;
    return true;
}

void ReportEngine::finish()
{
    while (advance()) {
    }
}

QPageLayout ReportEngine::pageLayout() const
{
    const QSizeF paper = paperOf(d->design.Sayfa);
    const bool landscape = paper.width() > paper.height();
    // The size is given upright and the orientation separately: 297 x 210 becomes 210 x 297 with
    // Landscape. Margins are zero because the item positions already contain them.
    const QPageSize size(landscape ? paper.transposed() : paper, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QString ReportEngine::itemText(const ReportItem& item) const
{
    if (!item.totalPages) return item.text;
    QString t = item.text;
    // Not known before the last page is laid out.
    return t.replace(kTotalMark, d->done ? QString::number(m_pages.size()) : QStringLiteral("…"));
}

QFont ReportEngine::itemFont(const ReportItem& item) const
{
    return d->fonts.value(item.font);
}

// Paints for the screen, so items marked as not printable are shown as well.
void ReportEngine::paintPage(QPainter& p, int index) const
{
    paint(p, size_t(index), true);
}

// Draws in the report's own units, 96 to the inch; the caller sets the scale. Items are painted in
// the order they were placed, so fills stay under the text.
void ReportEngine::paint(QPainter& p, size_t i, bool preview) const
{
    QPen framePen(Qt::black);
    framePen.setWidthF(1.0);
    unsigned char font = 255;
    for (const ReportItem& it : m_pages[i].items) {
        if (!it.printable && !preview) continue;
        switch (it.kind) {
        case ReportItem::Fill: p.fillRect(it.rect, it.color); break;
        case ReportItem::Frame:
            p.setPen(QPen(it.color, 1.0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(it.rect);
            break;
        case ReportItem::Image: {
            // A picture of 200 x 100 in a box of 50 x 50 is drawn as 50 x 25 from the top left
            // corner.
            const QSizeF size = QSizeF(it.image.size()).scaled(it.rect.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(it.rect.topLeft(), size), it.image);
            break;
        }
        case ReportItem::Barcode: barkodCiz(p, it.rect, it.barType, itemText(it)); break;
        case ReportItem::Text: {
            // The font is set only when it differs from that of the text before, as neighbouring
            // items often share one.
            if (it.font != font) {
                font = it.font;
                p.setFont(d->fonts.value(font));
            }
            if (!it.frame.isEmpty()) {
                p.setPen(framePen);
                const QRectF& r = it.rect;
                if (it.frame.contains(u'T')) p.drawLine(r.topLeft(), r.topRight());
                if (it.frame.contains(u'B')) p.drawLine(r.bottomLeft(), r.bottomRight());
                if (it.frame.contains(u'L')) p.drawLine(r.topLeft(), r.bottomLeft());
                if (it.frame.contains(u'R')) p.drawLine(r.topRight(), r.bottomRight());
            }
            const QString text = itemText(it);
            // The frame is already drawn, so an empty cell keeps its lines.
            if (text.isEmpty()) break;
            p.setPen(it.color);
            const int align = (it.align == u'R' ? Qt::AlignRight : it.align == u'C' ? Qt::AlignHCenter : Qt::AlignLeft) |
                              Qt::AlignVCenter | Qt::TextSingleLine;
            p.drawText(it.rect.adjusted(2, 0, -2, 0), align, text);
            break;
        }
        }
    }
}

void ReportEngine::render(QPagedPaintDevice& device, bool preview)
{
    // All pages must exist before painting, or the page total would come out as the placeholder.
    finish();
    QPainter p;
    if (!p.begin(&device)) throw std::runtime_error("Rapor yazdırılamadı.");
    // At 600 dots an inch the scale is 6.25 device dots for each report unit.
    const double sx = device.logicalDpiX() / 96.0, sy = device.logicalDpiY() / 96.0;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        // The device opens with its first page ready, so a new one is asked for from the second
        // on.
        if (i > 0) device.newPage();
        p.resetTransform();
        p.scale(sx, sy);
        paint(p, i, preview);
    }
    p.end();
}

void ReportEngine::writePdf(const QString& file, const QString& konu)
{
    finish(); // a layout that fails writes no file
    QPdfWriter w(file);
    // The page size must be set before render() opens the painter and reads the resolution.
    w.setPageLayout(pageLayout());
    if (konu.isEmpty()) {
        w.setCreator(QStringLiteral("Vortanix5"));
    } else {
        w.setTitle(konu);
        w.setCreator(QString());
    }
    render(w, false);
}

QString raporOnizlemeBasligi(const RaporYazdirIstegi& r, const RaporDizayni& design)
{
    // Many callers name the report by its file ("carihesapekstre", "StokEkstre"): a name
    // without a blank or a Turkish letter is not a title, the design's own title is.
    static const QRegularExpression fileName(QStringLiteral("^[A-Za-z0-9_.-]*$"));
    const QString name = r.RaporAdi.trimmed();
    // "StokEkstre" is passed over as a file name, while "Stok Ekstre" is taken as a title because
    // of the blank.
    if (!name.isEmpty() && !fileName.match(name).hasMatch()) return name;
    if (!design.Baslik.trimmed().isEmpty()) return design.Baslik.trimmed();
    if (r.Owner && !r.Owner->windowTitle().trimmed().isEmpty()) return r.Owner->windowTitle();
    // With no title anywhere the file name is still better than nothing; it can be empty.
    return name;
}

QString raporDizayniYokMesaji(const QString& kod)
{
    return QStringLiteral("%1 rapor dizaynı bulunamadı.").arg(kod);
}

// Runs one print request from design to output. A preview lays out while it is open; a PDF or a
// printout is laid out completely before any output is opened, so a failing report produces
// neither.
void raporYazdir(const RaporYazdirIstegi& r)
{
    const RaporDizayni design = r.Dizayn ? *r.Dizayn : raporDizayniOku(dbDeri().connection(), r.DizaynKodu);
    // A design without bands is treated as not found. The message names the report when the caller
    // supplied the design and the design's code when it was read by that code.
    if (design.Bantlar.isEmpty()) refuse(raporDizayniYokMesaji(r.Dizayn ? r.RaporAdi : r.DizaynKodu));
    ReportEngine engine(design, r.Veriler, r.Parametreler);
    if (r.Cikti == RaporCikti::Onizleme) {
        // The preview shows page 1 as soon as it is laid out and lays out the rest after.
        engine.start();
        ReportPreview dialog(engine, raporOnizlemeBasligi(r, design), r.Owner);
        dialogHost().modal(QStringLiteral("RaporOnizleme"), [&dialog] { return dialog.exec(); });
        return;
    }
    engine.build();
    if (r.Cikti == RaporCikti::Pdf) {
        engine.writePdf(r.Dosya, r.PdfKonu);
        return;
    }
    // Dosya holds a printer's name here and a file name for a PDF. An unknown name falls back to
    // the default printer.
    const QPrinterInfo named = QPrinterInfo::printerInfo(r.Dosya);
    QPrinter printer(named.isNull() ? QPrinterInfo::defaultPrinter() : named, QPrinter::HighResolution);
    // Puts the origin at the corner of the paper. With the printer's own margins added, the
    // report's would count twice and everything would shift.
    printer.setFullPage(true);
    printer.setPageLayout(engine.pageLayout());
    printer.setDocName(r.RaporAdi);
    engine.render(printer, false);
}

} // namespace vx
