// The slip's requests: "Talep Oluştur" and "Talep İzle".
#include "service/arz_b.h"

#include "core/db/query.h"
#include "core/db/transaction.h"
#include "framework/formregistry.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4numara.h"
#include "core/u4takip.h"
#include "core/ui/u4fmsg.h"

#include <optional>

namespace vx {

// Turns the slip's material rows into TALEP rows, at most once per slip, and then opens the board
// whatever came of it. AFIS on TALEP is the mark: one row with the slip's number skips the whole
// step. A slip with three material rows and no request yet gets three TALEP rows and a message
// with the number 3; a second click finds them and goes straight to the board.
void Tfarz_b::TalepOlustur1Click()
{
    Database& db = *Baglanti;
    const double afis = dSet.FieldByName(QStringLiteral("AFIS")).asFloat();
    // A failure ends this step without a word; the board opens all the same.
    try {
        const bool varmi = db.scalar(QStringLiteral("select AFIS from TALEP where AFIS=:AFIS"),
                                     {{QStringLiteral("AFIS"), afis}})
                               .isValid();
        if (!varmi) {
            // A row still being edited or inserted is posted first, because the count and the
            // values below are taken from the dataset's rows.
            if (stokhar.State() != DataSetState::Browse) stokhar.Post();
            const QString kodu = dSet.FieldByName(QStringLiteral("KODU")).asString();
            QString persKodu;
            u4PersKodu(persKodu);
            const QDateTime tarih = session().OturumTarihi;
            const QString onay = u4ParamOku(QStringLiteral("TALEPONAY"));
            int yazilan = 0;
            // All requests of the slip, or none.
            Transaction t(db);
            // One tracking number is shared by the slip's requests. A slip without material rows
            // draws none, commits nothing and reports 0.
            const QString takip = stokhar.RecordCount() > 0 ? u4TakipRefNo(kodu) : QString();
            // The numbers of all rows drawn at once.
            std::optional<NumberBlock> numaralar;
            // The optional lets the block be built only when there are rows and still live until
            // the loop has ended. Its three names have to stay the same as those passed to
            // u4NumaraAlBag below.
            if (stokhar.RecordCount() > 0)
                numaralar.emplace(QStringLiteral("TALEPREFNO"), QStringLiteral("TALEP"), QStringLiteral("REFNO"),
                                  stokhar.RecordCount(), db);
            // Sixteen of the twenty columns are bound in the loop; KARSILAMATURU, KARSILANAN,
            // IPTALEDILEN and KAPALI have fixed values in the text. A new column goes into both
            // lists here and, unless fixed, gets a bind below.
            Query ekle(db, QStringLiteral(
                               "insert into TALEP (REFNO,TAKIPREFNO,TARIH,ISTENENTARIH,KODU,STOKKOD,MIKTAR,BIRIM,"
                               "KARSILAMATURU,YETKIKODU,DEPOKOD,KARSILANAN,IPTALEDILEN,ACIKLAMA,SISNO,GARANTI,AFIS,"
                               "TALEPEDEN,TALEPONAY,KAPALI) values (:REFNO,:TAKIPREFNO,:TARIH,:ISTENENTARIH,:KODU,"
                               ":STOKKOD,:MIKTAR,:BIRIM,'T',:YETKIKODU,:DEPOKOD,0,0,:ACIKLAMA,:SISNO,:GARANTI,:AFIS,"
                               ":TALEPEDEN,:TALEPONAY,'H')"));
            for (int r = 0; r < stokhar.RecordCount(); ++r) {
                // Reads by row index, so the loop does not have to move the dataset's current
                // record.
                auto satir = [&](const char* alan) { return stokhar.rowValue(r, stokhar.FieldByName(QLatin1String(alan))); };
                QString garanti = satir("GARANTI").toString();
                if (garanti.trimmed().isEmpty()) garanti = QStringLiteral("H");
                ekle.bind(QStringLiteral("REFNO"), u4NumaraAlBag(QStringLiteral("TALEPREFNO"), QStringLiteral("TALEP"),
                                                                 QStringLiteral("REFNO"), db));
                ekle.bind(QStringLiteral("TAKIPREFNO"), takip);
                ekle.bind(QStringLiteral("TARIH"), tarih);
                ekle.bind(QStringLiteral("ISTENENTARIH"), tarih);
                ekle.bind(QStringLiteral("KODU"), kodu);
                ekle.bind(QStringLiteral("STOKKOD"), satir("STOKKOD"));
                // A null quantity becomes 0 here, whereas STOKKOD, BIRIM and DEPOKOD are bound as
                // they were read.
                ekle.bind(QStringLiteral("MIKTAR"), satir("MIKTAR").toDouble());
                ekle.bind(QStringLiteral("BIRIM"), satir("BIRIM"));
                ekle.bind(QStringLiteral("YETKIKODU"), dSet.FieldByName(QStringLiteral("YETKIKODU")).value());
                ekle.bind(QStringLiteral("DEPOKOD"), satir("DEPOKOD"));
                ekle.bind(QStringLiteral("ACIKLAMA"), dSet.FieldByName(QStringLiteral("BARIZ")).value());
                ekle.bind(QStringLiteral("SISNO"), dSet.FieldByName(QStringLiteral("SISNO")).value());
                ekle.bind(QStringLiteral("GARANTI"), garanti);
                ekle.bind(QStringLiteral("AFIS"), afis);
                ekle.bind(QStringLiteral("TALEPEDEN"), persKodu);
                ekle.bind(QStringLiteral("TALEPONAY"), onay);
                ekle.exec();
                ++yazilan;
            }
            // Committed before the message, so that the transaction does not wait for the user to
            // answer it.
            t.commit();
            u4Uyari(QString::number(yazilan) + QStringLiteral(" adet talep oluşturuldu"));
        }
    } catch (...) {
    }
    openDeclaredForm(QStringLiteral("Tftalepyonetim"), {});
}

// Opens the same board with a filter, and does nothing while the slip has no account code.
void Tfarz_b::TalepIzle1Click()
{
    const QString kodu = dSet.FieldByName(QStringLiteral("KODU")).asString();
    if (kodu.trimmed().isEmpty()) return;
    // The requests of the account, or of its installed system.
    FormOptions o{.filtre = QStringLiteral("KODU=:KODU"), .parametreler = {{QStringLiteral("KODU"), kodu}}};
    const QString sisno = dSet.FieldByName(QStringLiteral("SISNO")).asString();
    if (!sisno.trimmed().isEmpty()) {
        // The condition and its parameter are added together: a slip with a system number filters
        // by "KODU=:KODU and SISNO=:SISNO", one without by the account alone.
        o.filtre += QStringLiteral(" and SISNO=:SISNO");
        o.parametreler.emplace_back(QStringLiteral("SISNO"), sisno);
    }
    openDeclaredForm(QStringLiteral("Tftalepyonetim"), o);
}

} // namespace vx
