/*
 * Shows the life-limited parts of one system as a card over OTAKIP, and creates those parts from
 * the rules of the system's model when there are none yet. Opening starts in arz_omurluAc, which
 * limits the form to one customer and system and hands it the same keys. MasterShow then needs
 * these keys to offer the missing parts and run the calculation before the base class shows the
 * form. Records added by hand take the same keys, so they stay within the form's filter.
 */
#include "service/arz_omurlu.h"

#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/openform.h"
#include "service/omurluhesap.h"

#include <cmath>

namespace vx {

namespace {

const QString kOMURMIKHESAP = QStringLiteral("OMURMIKHESAP");

} // namespace

const FormDeclaration& Tfarz_omurlu::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfarz_omurlu"),
                                   .table = QStringLiteral("OTAKIP"),
                                   .module = QStringLiteral("M_SRV_SISTEM"),
                                   .screen = QStringLiteral("0181"),
                                   .caption = QStringLiteral("Ömürlü Malzemeler")};
    return d;
}

Tfarz_omurlu::Tfarz_omurlu(QWidget* parent) : TForm1(parent), OTAKIP(nullptr, QStringLiteral("OTAKIP"))
{
    takeDeclaration(declaration());
    useLiveMaster(OTAKIP);
}

void Tfarz_omurlu::MasterShow()
{
    // A connection given to the form wins; otherwise the shared one of dbDeri is used. It must be
    // set before the next two steps, which dereference it.
    OTAKIP.Connection = Baglanti ? Baglanti : &dbDeri().connection();
    // The fields are built only while there are none, so a repeated MasterShow does not add them
    // twice.
    if (OTAKIP.fieldCount() == 0) u4AlanlariYapBag(OTAKIP.TableName, OTAKIP, *OTAKIP.Connection);
    arz_omurluOlustur(Kodu, SisNo, Model);
    arz_omurluHesaplaBag(*OTAKIP.Connection, Kodu, SisNo);
    TForm1::MasterShow();
    setWindowTitle(declaration().caption);
}

void Tfarz_omurlu::dSetNewRecord()
{
    TForm1::dSetNewRecord();
    // A new part belongs to the system the form shows.
    OTAKIP.FieldByName(QStringLiteral("KODU")).setValue(Kodu);
    OTAKIP.FieldByName(QStringLiteral("SISNO")).setValue(SisNo);
}

void Tfarz_omurlu::dSetBeforePost()
{
    TForm1::dSetBeforePost();
    Field& f = OTAKIP.FieldByName(kOMURMIKHESAP);
    // A blank calculation flag is stored as "H"; a flag that was entered stays as it is.
    if (f.asString().trimmed().isEmpty()) f.setValue(QStringLiteral("H"));
}

// Asks only when the system has no part at all, so existing parts are neither doubled nor
// completed. Any answer but yes creates nothing, and the question returns at the next opening
// because the count is still 0.
void arz_omurluOlustur(const QString& Kodu, const QString& SisNo, const QString& Model)
{
    Database& db = dbDeri().connection();
    const Params sistem{{QStringLiteral("KODU"), Kodu}, {QStringLiteral("SISNO"), SisNo}};
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM OTAKIP WHERE KODU=:KODU AND SISNO=:SISNO"), sistem).toInt() > 0)
        return;
    if (u4Mesaj(QStringLiteral("Sistem ile ilgili ömürlü malzeme kodları oluşturulsun mu?"), QStringLiteral("Uyarı"), 1)
        != mrYes)
        return;
    struct Kural {
        QVariant omurkod, demoOmur, ortOmur, omurMikHesap;
    };
    // The rules are read completely and the query goes out of scope before the inserts start, so
    // no cursor stays open across the transaction.
    std::vector<Kural> kurallar;
    {
        Query q(db, QStringLiteral("SELECT * FROM OTAKIPH WHERE MODEL=:MODEL ORDER BY REFNO"));
        q.bind(QStringLiteral("MODEL"), Model);
        q.exec();
        while (q.next())
            kurallar.push_back({q.value(QStringLiteral("OMURKOD")), q.value(QStringLiteral("DEMOOMUR")),
                                q.value(QStringLiteral("ORTOMUR")), q.value(kOMURMIKHESAP)});
    }
    if (kurallar.empty()) {
        u4Uyari(QStringLiteral("Cihaz bazlı ömürlü bilgisi bulunamadı"));
        return;
    }
    // Null becomes 0 and fractions round to the nearest whole number, halves away from zero: 2.5
    // gives 3.
    const auto tam = [](const QVariant& v) { return v.isNull() ? 0 : int(std::lround(v.toDouble())); };
    Transaction tr(db);
    // The rule's DEMOOMUR goes into DEVIRNO of the new part. All rules are inserted in one
    // transaction, since a partial set would make the count above 0 and stop the offer for good.
    for (const Kural& k : kurallar)
        db.exec(QStringLiteral("INSERT INTO OTAKIP (KODU,SISNO,OMURKOD,DEVIRNO,ORTOMUR"
                               ",OMURMIKHESAP) VALUES (:KODU,:SISNO,:OMURKOD,:DEVIRNO,:ORTOMUR,:OMURMIKHESAP)"),
                {{QStringLiteral("KODU"), Kodu},
                 {QStringLiteral("SISNO"), SisNo},
                 {QStringLiteral("OMURKOD"), k.omurkod},
                 {QStringLiteral("DEVIRNO"), tam(k.demoOmur)},
                 {QStringLiteral("ORTOMUR"), tam(k.ortOmur)},
                 {QStringLiteral("OMURMIKHESAP"), k.omurMikHesap}});
    tr.commit();
}

// Returns null without opening anything when the customer or the system is blank, so callers must
// test the result. A blank model is let through.
Tfarz_omurlu* arz_omurluAc(const QString& Kodu, const QString& SisNo, const QString& Model)
{
    if (Kodu.trimmed().isEmpty() || SisNo.trimmed().isEmpty()) return nullptr;
    const FormOptions bir{.filtre = QStringLiteral("KODU=:KODU and SISNO=:SISNO"),
                          .parametreler = {{QStringLiteral("KODU"), Kodu}, {QStringLiteral("SISNO"), SisNo}}};
    return openForm<Tfarz_omurlu>(bir, [&](Tfarz_omurlu& f) {
        f.Kodu = Kodu;
        f.SisNo = SisNo;
        f.Model = Model;
    });
}

} // namespace vx
