/*
 * Edits the further phone rows of an account in a single-table form. The opener passes the account
 * code for new rows and the page to start on. A new row draws its REFNO when it is started, and
 * the before-post hook refuses a number the account already has. A successful close refreshes the
 * phones on the card that lastAccountCard returns.
 */
#include "admin/karttelefon.h"

#include "core/db/database.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/accountcardowner.h"

#include <QToolButton>

namespace vx {

const FormDeclaration& Tfkarttelefon::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfkarttelefon"),
                                   .table = QStringLiteral("KARTTELEFON"),
                                   .screen = QStringLiteral("1440"),
                                   .caption = QStringLiteral("Cari Kart Telefon Bilgileri"),
                                   .returnField = QStringLiteral("TELEFON")};
    return d;
}

Tfkarttelefon::Tfkarttelefon(QWidget* parent) : TfKodTablosu(parent, declaration())
{
}

void Tfkarttelefon::MasterShow()
{
    TfBaseFormDBM::MasterShow();
    // A new number comes only from the account card's new-record call.
    btnyeni->setVisible(false);
    btniptal->setVisible(false);
    // Comes after the base call so that it has the last word on the page; values other than 1
    // leave the page as the base set it.
    if (GirisSayfasi == 1) showPage(TabSheet1);
}

void Tfkarttelefon::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    dSet.FieldByName("REFNO").setValue(
        u4NumaraAl(QStringLiteral("KARTTELEFONREFNO"), QStringLiteral("KARTTELEFON"), QStringLiteral("REFNO")));
    dSet.FieldByName("KODU").setValue(CariKod);
}

void Tfkarttelefon::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    // Only new rows are checked: an edited row is already stored and would count itself as a
    // duplicate.
    if (dSet.State() != DataSetState::Insert) return;
    // The count is limited to the row's account, so two accounts may share one number.
    const int n = codeDb().scalar(QStringLiteral("select count(*) as CNT from KARTTELEFON where KODU=:KODU AND TELEFON=:TELEFON"),
                              {{QStringLiteral("KODU"), dSet.FieldByName("KODU").asString()},
                               {QStringLiteral("TELEFON"), dSet.FieldByName("TELEFON").asString()}})
                      .toInt();
    if (n > 0) {
        u4Uyari(QStringLiteral("Kayıt Mevcut"));
        Abort();
    }
}

bool Tfkarttelefon::FormClose()
{
    if (!TfKodTablosu::FormClose()) return false;
    // Reached only when the base agreed to close; without a card there is nothing to refresh.
    if (AccountCardLists* card = lastAccountCard()) card->digertelefon_refresh();
    return true;
}

Tfkarttelefon* karttelefonAc(const FormOptions& o, const QString& cariKod, int girisSayfasi)
{
    return openForm<Tfkarttelefon>(o, [&](Tfkarttelefon& f) {
        f.CariKod = cariKod;
        f.GirisSayfasi = girisSayfasi;
    });
}

} // namespace vx
