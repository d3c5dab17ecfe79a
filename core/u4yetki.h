#pragma once
#include <QString>

namespace vx {

// Rights of the session's user. The administrator "99" passes every check and gets no
// record filter. Module rights are read at each check; a user's sub-rights of a module are
// read once and kept by the connection for two seconds at most, or until it writes YETKIH
// (Database::dictionaryStore): a right changed through this connection counts at once, one
// changed on another connection within two seconds.

// Module right: a YETKI row with YETKI "E" is needed. Refused with "Bu bölüm için
// yetkiniz yok" when ShowMessage.
bool u4ModulYetkiKontrol(const QString& Modul, bool ShowMessage);
// Sub-right: only a YETKIH row with YETKI "H" forbids.
bool u4AltYetkiKontrol(const QString& Modul, const QString& YetkiKodu, bool ShowMessage);

// The insert right of the document a conversion or copy makes, refused as its form refuses
// a new record ("Bu bölüm için yetkiniz yok"); asked before anything is written.
bool u4BelgeEklemeYetkisi(const QString& Modul);
// The module of the service-slip form, whose right a conversion into a slip needs.
inline constexpr const char* kServisFisiModulu = "M_SRV_SFISI";

// Record filters for a list's WHERE (Alias names the table in a join; blank for none):
// records whose code is empty or one the user holds.
QString u4YetkiFiltre(const QString& Alias);
QString u4KasaFiltre(const QString& Alias);

// May the user stamp a record with this authority code / cash box.
bool u4YetkiKontrol(const QString& YetkiKodu, bool ShowMessage);
bool u4KasaYetkiKontrol(const QString& KasaKod, bool ShowMessage);

// The lookup of an authority-code or cash-box edit: the codes the user may choose.
struct LookupTarget {
    QString XlTable;
    QString XlFilter;
    QString XlOrder;
    QString XlKey;
};
LookupTarget yetkiLookupTarget();
LookupTarget kasaLookupTarget();

// Points any lookup edit with the members XlTable, XlFilter, XlOrder and XlKey at them.
template <class Edit>
void applyLookupTarget(Edit& edit, const LookupTarget& t)
{
    edit.XlTable = t.XlTable;
    edit.XlFilter = t.XlFilter;
    edit.XlOrder = t.XlOrder;
    edit.XlKey = t.XlKey;
}
template <class Edit>
void u4YetkiLookupAyarla(Edit& edit)
{
    applyLookupTarget(edit, yetkiLookupTarget());
}
template <class Edit>
void u4KasaLookupAyarla(Edit& edit)
{
    applyLookupTarget(edit, kasaLookupTarget());
}

// Creates the missing YETKI rows (with Varsayilan, "E" or "H") and YETKIH rows ("E") of
// every user but "99" and the web users. With AltYetkiSil the named user's sub-rights
// are deleted first, so he gets every one anew.
void u4YetkiOlustur(const QString& Varsayilan, const QString& KullaniciKodu, bool AltYetkiSil);

} // namespace vx
