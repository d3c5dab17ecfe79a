/*
 * Edits the barcodes of stock items and keeps two rules on them: the unit must exist for the item,
 * and a barcode in use stays. stokbarkodAc passes in the item code, which limits the rows and
 * fills new ones. The checks run from the data set's hooks before a post or delete and stop it
 * with a warning and Abort().
 */
#include "stock/stokbarkod.h"

#include "core/db/database.h"
#include "core/deleteguard.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/openform.h"

namespace vx {

void stokBarkodBirimKontrol(Database& db, const QString& stokKod, const QString& birim)
{
    const bool var = db.scalar(QStringLiteral("select count(*) from STOKBIRIM where STOKKOD=:STOKKOD and BIRIM=:BIRIM"),
                               {{QStringLiteral("STOKKOD"), stokKod}, {QStringLiteral("BIRIM"), birim}})
                         .toInt()
                     > 0;
    // Returning quietly means the unit exists; otherwise Abort() keeps the caller from going on to
    // post.
    if (var) return;
    u4Uyari(QStringLiteral("Belirtilen birim stok kartında tanımlı değil"));
    Abort();
}

void stokBarkodSilmeKontrol(Database& db, const QString& barkod)
{
    if (!referencedBy(db, QStringLiteral("STOKHAR"), QStringLiteral("STBARKOD"), barkod)) return;
    u4Uyari(QStringLiteral("Barkod kullanılmış silemezsiniz"));
    Abort();
}

const FormDeclaration& Tfstokbarkod::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfstokbarkod"),
                                   .table = QStringLiteral("STOKBARKOD"),
                                   .screen = QStringLiteral("0408"),
                                   .caption = QStringLiteral("Stok Barkod")};
    return d;
}

Tfstokbarkod::Tfstokbarkod(QWidget* parent) : TfBaseFormDBM(parent)
{
    takeDeclaration(declaration());
}

void Tfstokbarkod::MasterShow()
{
    TfBaseFormDBM::MasterShow();
    setWindowTitle(declaration().caption);
}

void Tfstokbarkod::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    // Set after the base class has prepared the row, so the item's code is the value that stays.
    dSet.FieldByName(QStringLiteral("STOKKOD")).setValue(StokKod);
}

void Tfstokbarkod::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    stokBarkodBirimKontrol(*Baglanti, dSet.FieldByName(QStringLiteral("STOKKOD")).asString(),
                           dSet.FieldByName(QStringLiteral("BIRIM")).asString());
}

void Tfstokbarkod::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    // A row still being inserted is not stored yet, so there is nothing to check.
    if (dSet.State() == DataSetState::Insert) return;
    stokBarkodSilmeKontrol(*Baglanti, dSet.FieldByName(QStringLiteral("STBARKOD")).asString());
}

Tfstokbarkod* stokbarkodAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const QString& StokKod)
{
    FormOptions o;
    o.sorgu = SorguModu;
    o.yeni = YeniKayitModu;
    o.filtre = SabitFiltre;
    // A given item code replaces SabitFiltre instead of adding to it. Its value travels as a
    // parameter, set in the callback below under the same name.
    if (!StokKod.trimmed().isEmpty()) o.filtre = QStringLiteral("STOKKOD=:VX_STOKKOD");
    return openForm<Tfstokbarkod>(o, [&](Tfstokbarkod& f) {
        f.StokKod = StokKod;
        if (!StokKod.trimmed().isEmpty()) f.SabitParametreler = {{QStringLiteral("VX_STOKKOD"), StokKod}};
    });
}

} // namespace vx
