/*
 * Turns program values into gateway requests and gateway replies into results the forms can use. A
 * request converts its texts to UTF-8 and goes through call, which creates a gateway object, takes
 * the reply text, notes whether there was an answer and destroys the object. The resulting
 * SmsCevap goes to smsGonderimCevabi after a send, while report lines are matched by
 * smsRaporDurumu. Nothing is kept between calls.
 */
#include "messaging/smsprotokol.h"

#include "smsgateway/quobitsms.h"

#include <QByteArray>

#include <memory>

namespace vx {

namespace {

// Owns a result string of the library.
QString takeResult(char* r)
{
    // A null result becomes "-1", the same text smsGonderimCevabi reads as a connection failure.
    if (!r) return QStringLiteral("-1");
    const QString s = QString::fromUtf8(r);
    // The text is copied into s first, because r is gone after this.
    QuobitSMS_free(r);
    return s;
}

struct GatewayDeleter {
    void operator()(QuobitSMSGateway* g) const { Gateway_destroy(g); }
};
using GatewayPtr = std::unique_ptr<QuobitSMSGateway, GatewayDeleter>;

template <typename Call>
SmsCevap call(Call c)
{
    // The object lives for this one request; GatewayPtr destroys it on each way out.
    GatewayPtr g(Gateway_create());
    // Without an object the default answer goes back: empty text, Cevaplandi false.
    if (!g) return {};
    SmsCevap out;
    out.Metin = takeResult(c(g.get()));
    // Read after the request has run and while g still exists.
    out.Cevaplandi = Gateway_replied(g.get()) == 1;
    return out;
}

} // namespace

QString smsKullaniciAdi(const QString& SMSUSER, const QString& BayiKodu)
{
    return SMSUSER + QLatin1Char('-') + BayiKodu.trimmed();
}

QString smsNumaraTemizle(const QString& Numara)
{
    // Blanks go first, so a zero behind a leading blank is found too: " 0532 123 45 67" gives
    // "5321234567". With two leading zeros the second one stays.
    QString n = Numara;
    n.remove(QLatin1Char(' '));
    if (n.startsWith(QLatin1Char('0'))) n.remove(0, 1);
    return n;
}

QString smsMetin(const QString& Metin)
{
    QString t = Metin;
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.remove(QLatin1Char('\n'));
    return t;
}

QString smsGonderimZamani(const QDateTime& Zaman)
{
    return Zaman.toString(QStringLiteral("ddMMyyyyHHmm"));
}

QString SmsSayac::metin() const
{
    return QStringLiteral("%1 / %2 (%3 mesaj)").arg(Uzunluk).arg(Kapasite).arg(Parca);
}

SmsSayac smsSayac(int Uzunluk)
{
    // The defaults, capacity 160 and one part, stand for every length the two ranges below don't
    // take: 160 gives 160/1, 161 gives 306/2, 307 gives 459/3 and 460 gives 160/1 again.
    SmsSayac s;
    s.Uzunluk = Uzunluk;
    if (Uzunluk > 160 && Uzunluk <= 306) s.Kapasite = 306, s.Parca = 2;
    else if (Uzunluk > 306 && Uzunluk <= 459) s.Kapasite = 459, s.Parca = 3;
    return s;
}

SmsCevap smsKrediSorgula(const QString& Kullanici, const QString& Sifre)
{
    const QByteArray u = Kullanici.toUtf8(), p = Sifre.toUtf8();
    return call([&](QuobitSMSGateway* g) { return Gateway_getinfo(g, u.constData(), p.constData()); });
}

SmsCevap smsMetinGonder(const QString& Kullanici, const QString& Sifre, const QString& Metin,
                        const QStringList& Numaralar, const QString& Originator, const QString& SDate)
{
    // These arrays own the bytes behind the constData pointers and must outlive the request; call
    // runs the lambda before it returns, so locals are enough. The numbers travel as one
    // comma-separated text.
    const QByteArray u = Kullanici.toUtf8(), p = Sifre.toUtf8(), t = Metin.toUtf8(),
                     n = Numaralar.join(QLatin1Char(',')).toUtf8(), o = Originator.toUtf8(), d = SDate.toUtf8();
    return call([&](QuobitSMSGateway* g) {
        return Gateway_sendtext(g, u.constData(), p.constData(), t.constData(), n.constData(), o.constData(),
                                d.constData());
    });
}

SmsCevap smsRaporSorgula(const QString& Kullanici, const QString& Sifre, const QDate& Ilk, const QDate& Son)
{
    const QByteArray u = Kullanici.toUtf8(), p = Sifre.toUtf8(),
                     f = Ilk.toString(QStringLiteral("yyyy-MM-dd")).toUtf8(),
                     l = Son.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    return call([&](QuobitSMSGateway* g) {
        return Gateway_getmsgstatustodate(g, u.constData(), p.constData(), f.constData(), l.constData());
    });
}

SmsGonderimSonucu smsGonderimCevabi(const SmsCevap& Cevap)
{
    SmsGonderimSonucu s;
    const QString r = Cevap.Metin.trimmed();
    // Tested before Cevaplandi: "ID: 123" is accepted with MesajNo "123", while "ID:" with nothing
    // behind it is refused with a warning.
    if (r.startsWith(QLatin1String("ID:"))) {
        s.MesajNo = r.mid(3).trimmed();
        s.Kabul = !s.MesajNo.isEmpty();
        if (!s.Kabul) s.Uyari = QStringLiteral("SMS gönderilemedi");
        return s;
    }
    static const QList<QPair<QString, QString>> kodlar = {
        {QStringLiteral("01"), QStringLiteral("Hatalı kullanıcı adı, şifre, bayi kodu")},
        {QStringLiteral("02"), QStringLiteral("Yetersiz kredi")},
        {QStringLiteral("06"), QStringLiteral("Tanımsız Originator bilgisi")},
        {QStringLiteral("10"), QStringLiteral("SMS gönderilemedi")},
        {QStringLiteral("11"), QStringLiteral("Tanımlanamayan hata")},
    };
    // Not posted, not answered, or the gateway's own "-1": the connection warning.
    if (r.isEmpty() || r == QLatin1String("-1") || !Cevap.Cevaplandi) {
        s.Uyari = QStringLiteral("Internet bağlantısında sorun var");
        return s;
    }
    // The whole reply must equal a code; "02" matches, "02 x" falls through to the text below.
    for (const auto& [kod, metin] : kodlar)
        if (r == kod) {
            s.Uyari = metin;
            return s;
        }
    // A reply outside the table is no message id: shown, nothing logged.
    s.Uyari = QStringLiteral("SMS gönderilemedi: ") + r;
    return s;
}

SmsRaporSatiri smsRaporSatiri(const QString& Satir)
{
    SmsRaporSatiri s;
    const QString line = Satir;
    // The line is cut at its first two blanks: "123 905321234567 2" gives id "123", number
    // "5321234567" and state "2".
    const int b1 = line.indexOf(QLatin1Char(' '));
    s.MesajNo = (b1 < 0 ? line : line.left(b1)).trimmed();
    if (b1 >= 0) {
        const QString rest = line.mid(b1 + 1);
        const int b2 = rest.indexOf(QLatin1Char(' '));
        // Without a second blank the number stays empty, so such a line matches no real number.
        const QString field = b2 < 0 ? QString() : rest.left(b2).trimmed();
        s.Numara = field.size() > 10 ? field.right(10) : field;
    }
    s.Durum = line.isEmpty() ? QString() : line.right(1).trimmed();
    return s;
}

QString smsRaporDurumu(const QStringList& Satirlar, const QString& MesajNo, const QString& Numara)
{
    for (const QString& satir : Satirlar) {
        const SmsRaporSatiri s = smsRaporSatiri(satir);
        // Numara has to come in the shortened form, at most ten characters, or it can't equal
        // s.Numara.
        if (!s.MesajNo.isEmpty() && s.MesajNo == MesajNo && s.Numara == Numara) return s.Durum;
    }
    return QString();
}

QString smsDurumMetni(const QString& Durum)
{
    if (Durum == QLatin1String("3")) return QStringLiteral("İletilemedi");
    if (Durum == QLatin1String("2")) return QStringLiteral("İletildi");
    // Every other code, the empty one included, counts as waiting.
    return QStringLiteral("Beklemede");
}

} // namespace vx
