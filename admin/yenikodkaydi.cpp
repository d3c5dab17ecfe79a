/*
 * Keeps a registry from table name to the form that records a new code in that table, and opens
 * the form when a typed code is unknown. registerCodeTableForms fills the registry and plugs this
 * module's functions into the seams through which other code calls them, so it has to run before
 * any of those calls. A second map links table names to permission modules for tabloModulu; unlike
 * the registry, it can name a module for a table whose form opens unchecked.
 */
#include "admin/yenikodkaydi.h"

#include "admin/depo.h"
#include "admin/kartadres.h"
#include "admin/koy.h"
#include "admin/mhhesaplist.h"
#include "admin/u4liststokagac.h"
#include "framework/u4listac.h"
#include "framework/u4listold.h"
#include "admin/odemesekli.h"
#include "admin/ozelkod.h"
#include "admin/sehir.h"
#include "admin/semt.h"
#include "admin/stokfiyatkod.h"
#include "admin/stokkoli.h"
#include "admin/stoklot.h"
#include "admin/stokraf.h"
#include "admin/yokodm.h"
#include "core/dmderi.h"
#include "core/u4yetki.h"

#include <QHash>

namespace vx {

namespace {

// An empty modul means that the form opens without a permission check.
struct Acici {
    QString modul;
    YeniKodAcici ac;
};

QHash<QString, Acici>& kayitlar()
{
    // A static inside the function is created at first use, so registering does not depend on the
    // order in which globals are set up.
    static QHash<QString, Acici> r;
    return r;
}

// The family of a condition FALAN='<family>': from its 8th character to the next "'".
QString aile(const QString& condition)
{
    // FALAN=' takes positions 0 to 6, so FALAN='RENK' leaves RENK' here, and cutting at the quote
    // gives RENK. Without a closing quote the whole rest is returned.
    const QString rest = condition.mid(7);
    const int q = rest.indexOf(u'\'');
    return q < 0 ? rest : rest.left(q);
}

QHash<QString, QString>& tabloModulleri()
{
    static QHash<QString, QString> r;
    return r;
}

} // namespace

void tabloModuluKaydet(const QString& Table, const QString& Modul)
{
    // Keys are trimmed and put in upper case, as in tabloModulu, so " depo " and "DEPO" meet. An
    // empty module is skipped and leaves an earlier entry in place.
    if (!Modul.isEmpty()) tabloModulleri().insert(Table.trimmed().toUpper(), Modul);
}

QString tabloModulu(const QString& Table)
{
    return tabloModulleri().value(Table.trimmed().toUpper());
}

void yeniKodFormuKaydet(const QString& Table, const QString& Modul, YeniKodAcici opener)
{
    // The registry takes the name exactly as given, without the trimming and upper case of the
    // module map. Registering a table again replaces its opener.
    kayitlar().insert(Table, Acici{Modul, std::move(opener)});
    tabloModuluKaydet(Table, Modul);
}

bool yeniKodFormuVar(const QString& Table)
{
    return kayitlar().contains(Table);
}

void YeniKodKaydiAcKayit(const QString& Table, const QString& Condition, const QString& Codes, const QString& Extra,
                         QWidget* OwnerForm)
{
    // The pending callback is taken out and the slot cleared before any early return. Otherwise a
    // table without a form, or a refused right, would leave it waiting for the next, unrelated
    // code.
    auto back = std::move(newCodeReturn());
    newCodeReturn() = nullptr;
    const auto it = kayitlar().constFind(Table);
    if (it == kayitlar().constEnd()) return;
    // The right to insert is checked before the opener runs, so a refusal opens no window.
    if (!it->modul.isEmpty() && !u4AltYetkiKontrol(it->modul, QStringLiteral("INS"), true)) return;
    QWidget* w = it->ac(Condition, Codes, Extra, OwnerForm);
    // The cast gives null for a null window and for one that is not a KodDonusu; the callback is
    // then dropped.
    if (auto* f = dynamic_cast<KodDonusu*>(w); f && back) f->KodDondur = std::move(back);
}

void registerCodeTableForms()
{
    yeniKodFormuKaydet(QStringLiteral("OKOD"), QStringLiteral("M_TNM_OKOD"),
                       [](const QString& c, const QString& k, const QString& e, QWidget*) { return ozelkodAc(true, aile(c), k, e); });
    yeniKodFormuKaydet(QStringLiteral("SEMT"), QStringLiteral("M_TNM_SEMT"),
                       [](const QString&, const QString& k, const QString&, QWidget*) { return semtAc(false, true, QString(), k); });
    yeniKodFormuKaydet(QStringLiteral("SEHIR"), QStringLiteral("M_TNM_SEHIR"),
                       [](const QString&, const QString& k, const QString&, QWidget*) { return sehirAc(false, true, QString(), k); });
    yeniKodFormuKaydet(QStringLiteral("KOY"), QStringLiteral("M_KOY"),
                       [](const QString&, const QString& k, const QString&, QWidget*) { return koyAc(false, true, QString(), k); });
    yeniKodFormuKaydet(QStringLiteral("KARTADRES"), QString(), [](const QString&, const QString& k, const QString&, QWidget* owner) {
        const int i = k.indexOf(u';');
        // Codes carries the address before the semicolon and the account after it: "2;C001" gives
        // adres "2" and cari "C001". Without a semicolon the whole text is the account.
        const QString adres = i < 0 ? QString() : k.left(i), cari = i < 0 ? k : k.mid(i + 1);
        return kartadresAc(false, true, QString(), QString(), cari, adres, QString(), owner);
    });
    yeniKodFormuKaydet(QStringLiteral("DEPO"), QString(), [](const QString& c, const QString& k, const QString&, QWidget*) {
        // Takes the sixth character of the condition, which is the A in a text shaped like
        // XXX='A'. A shorter condition gives an empty string.
        return depoAc(true, k, c.length() >= 6 ? c.mid(5, 1) : QString());
    });
    yeniKodFormuKaydet(QStringLiteral("STOKFIYATKOD"), QString(), [](const QString&, const QString& k, const QString&, QWidget*) {
        return stokfiyatkodAc(false, true, QString(), k);
    });
    // Package and shelf codes open in their ordinary mode, on a new record with the code.
    yeniKodFormuKaydet(QStringLiteral("KOLI"), QString(), [](const QString&, const QString& k, const QString&, QWidget*) {
        return StokKoliAc(false, false, QString(), QString(), k);
    });
    yeniKodFormuKaydet(QStringLiteral("STOKRAF"), QString(), [](const QString&, const QString& k, const QString&, QWidget*) {
        return StokRafAc(false, false, QString(), QString(), k);
    });
    yeniKodFormuKaydet(QStringLiteral("STOKLOT"), QString(), [](const QString&, const QString& k, const QString&, QWidget*) {
        return StokLotAc(true, QString(), QString(), k);
    });
    yeniKodFormuKaydet(QStringLiteral("ODEMESEKLI"), QString(), [](const QString&, const QString& k, const QString&, QWidget*) {
        return odemesekliAc(true, QString(), QString(), k);
    });
    // The single-table forms that open without a module check for a typed code.
    tabloModuluKaydet(QStringLiteral("DEPO"), QStringLiteral("M_DEPO_KARTLARI"));
    tabloModuluKaydet(QStringLiteral("KARTADRES"), QStringLiteral("M_TNM_KARTADRES"));
    tabloModuluKaydet(QStringLiteral("STOKFIYATKOD"), QStringLiteral("M_TNM_STOKFIYATKOD"));
    tabloModuluKaydet(QStringLiteral("KOLI"), QStringLiteral("M_STOKKOLI"));
    tabloModuluKaydet(QStringLiteral("STOKRAF"), QStringLiteral("M_STOKRAF"));
    tabloModuluKaydet(QStringLiteral("STOKLOT"), QStringLiteral("M_STOKLOT"));
    // From here on the seams lead to this module's forms and lists.
    newCodeRecordSeam() = YeniKodKaydiAcKayit;
    hesapPlaniListeSeam() = [](const QString& mode, Database& db, QString& result) {
        return TfmhHesapList::listele(mode, db, result);
    };
    stokAgacListeSeam() = [](Database& db, QString& result) { return Tfu4liststokagac::listele(db, result); };
    klasikListeSeam() = [](const ListeAcIstegi& istek, Database& db, QString& result) {
        return Tfu4listold::listele(istek, db, result);
    };
    // The family comes in bare here, so it is passed on without aile().
    ozelkodAcSeam() = [](const QString& falan) { ozelkodAc(false, falan, QString(), QString()); };
}

} // namespace vx
