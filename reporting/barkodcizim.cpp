/*
 * Turns a bar-type name and a value into a zint symbol and paints its vector form with QPainter.
 * One table drives the list of names and the lookup of symbologies. The check and the drawing
 * share one encode step, so they refuse a value for the same reason, except that the drawing skips
 * an empty value before encoding. Each call creates its own symbol and frees it on return; nothing
 * is kept between calls.
 */
#include "reporting/barkodcizim.h"

#include <QFont>
#include <QPainter>
#include <QRectF>

#include <memory>
#include <utility>

#include <zint.h>

namespace vx {

namespace {

// Each name of the settings' list and the symbology that prints it. Code 128 A and C are
// chosen by zint from the data; EAN-128 carries free text under application identifier 90.
const std::pair<const char*, int> kTipler[] = {
    {"bcCode_2_5_industrial", BARCODE_C25IND},
    {"bcCode_2_5_interleaved", BARCODE_C25INTER},
    {"bcCode_2_5_matrix", BARCODE_C25STANDARD},
    {"bcCode128A", BARCODE_CODE128},
    {"bcCode128B", BARCODE_CODE128B},
    {"bcCode128C", BARCODE_CODE128},
    {"bcCode39", BARCODE_CODE39},
    {"bcCode39Extended", BARCODE_EXCODE39},
    {"bcCode93", BARCODE_CODE93},
    {"bcCode93Extended", BARCODE_CODE93},
    {"bcCodeCodabar", BARCODE_CODABAR},
    {"bcCodeEAN128A", BARCODE_GS1_128},
    {"bcCodeEAN128B", BARCODE_GS1_128},
    {"bcCodeEAN128C", BARCODE_GS1_128},
    {"bcCodeEAN13", BARCODE_EANX},
    {"bcCodeMSI", BARCODE_MSI_PLESSEY},
    {"bcCodePostNet", BARCODE_POSTNET},
    {"bcCodeUPC_A", BARCODE_UPCA},
    {"bcCodeUPC_E0", BARCODE_UPCE},
    {"bcCodeUPC_E1", BARCODE_UPCE},
    {"bcCodeUPC_Supp5", BARCODE_EANX},
};

// The symbol owns its vector lists and its errtxt, so both must be read or copied before the
// Symbol goes out of scope.
struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

// The text zint is given for the type: Codabar needs its start and stop characters, EAN-128
// an application identifier.
QByteArray girdi(int sembol, const QString& data)
{
    QString t = data;
    // "123" becomes "A123B" and "A123B" stays as it is. isEmpty() is tested first because front()
    // and back() need at least one character.
    if (sembol == BARCODE_CODABAR) {
        static const QString ends = QStringLiteral("ABCDabcd");
        if (t.isEmpty() || !ends.contains(t.front()) || !ends.contains(t.back())) t = u'A' + t + u'B';
    } else if (sembol == BARCODE_GS1_128 && !t.startsWith(u'[')) {
        // A leading '[' means the value brings its own identifier; otherwise "ABC12" becomes
        // "[90]ABC12".
        t = QStringLiteral("[90]") + t;
    }
    return t.toUtf8();
}

// The encoded symbol, or null with the reason.
Symbol encode(const QString& BarTipi, const QString& data, QString* hata)
{
    const int sembol = barTipiSembolu(BarTipi);
    if (sembol == 0) {
        if (hata) *hata = QStringLiteral("Bar tipi tanımlı değil: %1").arg(BarTipi);
        return nullptr;
    }
    Symbol s(ZBarcode_Create());
    if (!s) throw std::bad_alloc();
    s->symbology = sembol;
    // The readable text arrives as the strings list that barkodCiz walks.
    s->show_hrt = 1;
    s->output_options |= BARCODE_QUIET_ZONES;
    const QByteArray in = girdi(sembol, data);
    const int rc = ZBarcode_Encode(s.get(), reinterpret_cast<const unsigned char*>(in.constData()), int(in.size()));
    // zint's warnings are lower than ZINT_ERROR, so a symbol with a warning is still used.
    if (rc >= ZINT_ERROR) {
        if (hata) *hata = QString::fromUtf8(s->errtxt);
        return nullptr;
    }
    // This call fills s->vector, which barkodCiz draws from; 0 is the rotation angle.
    if (ZBarcode_Buffer_Vector(s.get(), 0) >= ZINT_ERROR) {
        if (hata) *hata = QString::fromUtf8(s->errtxt);
        return nullptr;
    }
    return s;
}

} // namespace

const QStringList& barTipleri()
{
    static const QStringList names = [] {
        QStringList out;
        for (const auto& [name, sembol] : kTipler) out << QLatin1String(name);
        return out;
    }();
    return names;
}

int barTipiSembolu(const QString& BarTipi)
{
    // Outer spaces are ignored but case counts: " bcCode39 " is found, "BCCODE39" gives 0.
    for (const auto& [name, sembol] : kTipler)
        if (BarTipi.trimmed() == QLatin1String(name)) return sembol;
    return 0;
}

QString barkodHatasi(const QString& BarTipi, const QString& data)
{
    QString hata;
    // An empty string means success, so a failure without a text needs this fallback.
    if (!encode(BarTipi, data, &hata)) return hata.isEmpty() ? QStringLiteral("Barkod basılamadı") : hata;
    return QString();
}

void barkodCiz(QPainter& p, const QRectF& rect, const QString& BarTipi, const QString& data)
{
    if (data.isEmpty() || rect.width() <= 0 || rect.height() <= 0) return;
    QString hata;
    const Symbol s = encode(BarTipi, data, &hata);
    p.save();
    // A failed encode prints the value with its reason in red, so the fault shows on the page.
    if (!s || !s->vector || s->vector->width <= 0 || s->vector->height <= 0) {
        p.setPen(Qt::red);
        p.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, data + u'\n' + hata);
        p.restore();
        return;
    }
    const zint_vector& v = *s->vector;
    // The axes scale separately to fill the rectangle: a symbol 200 wide in a 400 wide rectangle
    // gets sx = 2, whatever sy is.
    const double sx = rect.width() / v.width, sy = rect.height() / v.height;
    // An outline would widen the bars and narrow the gaps.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
        p.drawRect(QRectF(rect.left() + r->x * sx, rect.top() + r->y * sy, r->width * sx, r->height * sy));
    p.setPen(Qt::black);
    for (const zint_vector_string* t = v.strings; t; t = t->next) {
        QFont f = p.font();
        // int() cuts 0.7 to 0, a size QFont does not accept, hence the minimum of 1.
        f.setPixelSize(std::max(1, int(t->fsize * sy)));
        p.setFont(f);
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(t->text));
        const double w = (t->width > 0 ? t->width : v.width) * sx;
        const double cx = rect.left() + t->x * sx, baseline = rect.top() + t->y * sy;
        const Qt::Alignment a = t->halign == 1 ? Qt::AlignLeft : t->halign == 2 ? Qt::AlignRight : Qt::AlignHCenter;
        // t->x is the left edge, right edge or centre of the text by halign: centred at 100 with w
        // = 60, the box starts at 70.
        const double left = t->halign == 1 ? cx : t->halign == 2 ? cx - w : cx - w / 2;
        const double h = f.pixelSize() * 1.2;
        p.drawText(QRectF(left, baseline - h, w, h), int(a | Qt::AlignBottom), text);
    }
    p.restore();
}

} // namespace vx
