/*
 * Edits the units of one item in the STOKBIRIM table. stokbirimAc filters the form to the item's
 * code and records the card that opened it; from then on the form puts that code on new rows,
 * checks rows before they are posted or deleted, and refreshes the card's unit page on closing.
 * Each row event runs the TfKodKarti step first.
 */
#include "stock/stokbirim.h"

#include "stock/stockcardowner.h"
#include "stock/stokkart.h"

namespace vx {

const FormDeclaration& Tfstokbirim::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfstokbirim"),
                                   .table = QStringLiteral("STOKBIRIM"),
                                   .screen = QStringLiteral("0410"),
                                   .caption = QStringLiteral("Stok Birimleri")};
    return d;
}

Tfstokbirim::Tfstokbirim(QWidget* parent) : TfKodKarti(parent, declaration()), stokbirim(nullptr, QStringLiteral("STOKBIRIM"))
{
    // The data set is a member, built only after the base class, so it is handed over here and not
    // in the base's initialiser.
    useLiveMaster(stokbirim);
}

void Tfstokbirim::MasterShow()
{
    kartTablosuHazirla(stokbirim);
    TfKodKarti::MasterShow();
    setWindowTitle(declaration().caption);
}

void Tfstokbirim::dSetNewRecord()
{
    TfKodKarti::dSetNewRecord();
    stokbirim.FieldByName(QStringLiteral("STOKKOD")).setValue(StokKod);
}

void Tfstokbirim::dSetBeforePost()
{
    TfKodKarti::dSetBeforePost();
    stokbirimBeforePost();
}

void Tfstokbirim::stokbirimBeforePost()
{
    stokbirimKontrol(*stokbirim.Connection, stokbirim);
}

void Tfstokbirim::dSetBeforeDelete()
{
    TfKodKarti::dSetBeforeDelete();
    stokbirimBeforeDelete();
}

void Tfstokbirim::stokbirimBeforeDelete()
{
    // A row still being inserted is not in the table yet, so the delete check is skipped.
    if (stokbirim.State() == DataSetState::Insert) return;
    stokbirimSilmeKontrol(*stokbirim.Connection, stokbirim);
}

bool Tfstokbirim::FormClose()
{
    if (!TfKodKarti::FormClose()) return false;
    // The card's unit page shows what was saved here; a card gone or busy is left alone.
    if (auto* card = dynamic_cast<StockCardOwner*>(Sahip.data()); card && card->birimSayfasiGorunuyor()) {
        // The base has already agreed to close, so a failed reload is dropped and the result stays
        // true.
        try {
            card->BirimListele();
        } catch (...) {
        }
    }
    return true;
}

Tfstokbirim* stokbirimAc(const QString& StokKod, QWidget* Sahip)
{
    FormOptions o;
    // A blank code leaves the filter empty, and then no parameter is bound below.
    if (!StokKod.trimmed().isEmpty()) o.filtre = QStringLiteral("STOKKOD=:VX_STOKKOD");
    return openForm<Tfstokbirim>(o, [&](Tfstokbirim& f) {
        f.StokKod = StokKod;
        f.Sahip = Sahip;
        if (!o.filtre.isEmpty()) f.SabitParametreler = {{QStringLiteral("VX_STOKKOD"), StokKod}};
    });
}

} // namespace vx
