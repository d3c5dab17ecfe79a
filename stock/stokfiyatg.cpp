/*
 * Edits the STOKF price rows of one stock item and one price kind. stokfiyatgAc sets the kind, the
 * item and the owner before use, and the same two values serve both the fixed filter and the
 * defaults of a new row. On closing, the form asks the owning stock card to list its prices again.
 */
#include "stock/stokfiyatg.h"

#include "core/session.h"
#include "core/u4numara.h"
#include "stock/stockcardowner.h"

namespace vx {

const FormDeclaration& Tfstokfiyatg::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfstokfiyatg"),
                                   .table = QStringLiteral("STOKF"),
                                   .screen = QStringLiteral("0415"),
                                   .caption = QStringLiteral("Stok Fiyat")};
    return d;
}

// The base is built before the member stokf exists, so the dataset is handed over in the body.
Tfstokfiyatg::Tfstokfiyatg(QWidget* parent) : TfKodKarti(parent, declaration()), stokf(nullptr, QStringLiteral("STOKF"))
{
    useLiveMaster(stokf);
}

void Tfstokfiyatg::MasterShow()
{
    kartTablosuHazirla(stokf);
    TfKodKarti::MasterShow();
    setWindowTitle(declaration().caption);
}

// FCINS and STOKKOD must equal the filter's values, or the new row would fall outside the form's
// own list.
void Tfstokfiyatg::dSetNewRecord()
{
    TfKodKarti::dSetNewRecord();
    auto set = [this](const char* field, const QVariant& v) { stokf.FieldByName(QLatin1String(field)).setValue(v); };
    set("STOKFNO", u4NumaraAl(QStringLiteral("STOKFNO"), QStringLiteral("STOKF"), QStringLiteral("STOKFNO")));
    set("FCINS", FiyatCinsi);
    set("STOKKOD", StokKod);
    set("DOVKOD", session().DovizKodlari[0]);
}

bool Tfstokfiyatg::FormClose()
{
    if (!TfKodKarti::FormClose()) return false;
    // Sahip turns null when the card is destroyed first, and the cast then gives null too. An
    // error while listing is dropped so that it cannot stop the close.
    if (auto* card = dynamic_cast<StockCardOwner*>(Sahip.data())) {
        try {
            card->FiyatListele();
        } catch (...) {
        }
    }
    return true;
}

Tfstokfiyatg* stokfiyatgAc(const QString& FiyatCinsi, const QString& StokKod, QWidget* Sahip)
{
    return openForm<Tfstokfiyatg>({.filtre = QStringLiteral("FCINS=:VX_FCINS AND STOKKOD=:VX_STOKKOD")},
                                  [&](Tfstokfiyatg& f) {
                                      f.FiyatCinsi = FiyatCinsi;
                                      f.StokKod = StokKod;
                                      f.Sahip = Sahip;
                                      f.SabitParametreler = {{QStringLiteral("VX_FCINS"), FiyatCinsi},
                                                             {QStringLiteral("VX_STOKKOD"), StokKod}};
                                  });
}

} // namespace vx
