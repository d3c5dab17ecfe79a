// The quotation form while it is filled in: the line grid's rules, the lookups of the
// line and header fields, the stock texts, the follow-up boxes and the commands that add
// or remove many lines.
#include "quotations/teklif.h"

#include "stockdocs/stokfiyatsec.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/formoptions.h"
#include "framework/formregistry.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4kontrol.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "orders/ortakbelge.h"
#include "stockdocs/belgeortak.h"
#include "stockdocs/fathesap.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QScopedValueRollback>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace vx {

namespace {

// The columns after whose change the line and the totals are computed again.
const QStringList& hesapSutunlari()
{
    // Names are in upper case because edtcolumn_exit compares the upper-cased column. A column
    // missing from this list ends its rule without a recalculation.
    static const QStringList s{QStringLiteral("STOKKOD"), QStringLiteral("BIRIM"),    QStringLiteral("MIKTAR"),
                               QStringLiteral("FIYAT"),   QStringLiteral("KDV"),      QStringLiteral("DOVKOD"),
                               QStringLiteral("ISKONTO"), QStringLiteral("ISKONTO2"), QStringLiteral("ISKONTO3"),
                               QStringLiteral("GIRFIYAT"), QStringLiteral("GIRISKONTO")};
    return s;
}

// A line or header field's lookup: the table, a family of OKOD, the key taken.
struct Arama {
    // aile is an empty string, never null, when the lookup has no family; the code tests its first
    // character.
    const char *alan, *tablo, *aile, *anahtar;
};
// Many columns share the table OKOD and are told apart by family, which is matched against FALAN.
// BIRIM, PKODU and ADRESKOD have no family; SatirAramaAc gives them their own conditions.
const Arama kAramalar[] = {
    {"STOKKOD", "STOK", "", "STOKKOD"},          {"BIRIM", "STOKBIRIM", "", "BIRIM"},
    {"PRJNO", "TEKPROJE", "", "PRJNO"},          {"DOVKOD", "DOVIZ", "", "DOVKOD"},
    {"PKODU", "PERS", "", "PKODU"},              {"OZELKOD", "OKOD", "STHAR", "OKOD"},
    {"TEKGRUP1", "OKOD", "STOKTEKGRUP1", "OKOD"}, {"MODEL", "OKOD", "BOYLER", "OKOD"},
    {"URUN", "OKOD", "BRULOR", "OKOD"},          {"TEKGRUP", "OKOD", "TEKHARGRUP", "OKOD"},
    {"MAHAL", "OKOD", "TEKHARMAHAL", "OKOD"},    {"ADRESKOD", "KARTADRES", "", "ADRESKOD"},
    {"GRQBIRIM", "OKOD", "STOKBIRIM", "OKOD"},   {"GRHBIRIM", "OKOD", "STOKBIRIM", "OKOD"},
    {"GRNBIRIM", "OKOD", "STOKBIRIM", "OKOD"},   {"GRP2BIRIM", "OKOD", "STOKBIRIM", "OKOD"},
};

// The lookup of a column; nullptr when it has none.
const Arama* aramaOf(const QString& alan)
{
    // The comparison is case-sensitive, so callers pass the column in upper case. The pointer
    // leads into the constant table and stays valid.
    for (const Arama& x : kAramalar)
        if (alan == QLatin1String(x.alan)) return &x;
    return nullptr;
}

// The line columns whose typed code is checked against its list.
const QStringList kDenetlenenKodlar{QStringLiteral("DOVKOD"),  QStringLiteral("PKODU"),    QStringLiteral("OZELKOD"),
                                    QStringLiteral("TEKGRUP"), QStringLiteral("TEKGRUP1"), QStringLiteral("ADRESKOD")};

// A code checked against the list of its lookup: a missing one is offered as a new card (a
// new address for the account `kodu`); the rule goes on either way.
void aramaKodunuDenetle(const Arama& s, const QString& kod, const QString& kodu)
{
    // A blank code passes unchecked, so a cell can be cleared.
    if (kod.trimmed().isEmpty()) return;
    const bool adres = qstrcmp(s.tablo, "KARTADRES") == 0;
    QString kosul, deger, sonuc;
    // TEKGRUP is checked with FALAN = TEKHARGRUP, ADRESKOD with KODU = the quotation's account,
    // and DOVKOD against its whole table without a condition.
    if (*s.aile) kosul = QStringLiteral("FALAN=:FALAN"), deger = QString::fromLatin1(s.aile);
    else if (adres) kosul = QStringLiteral("KODU=:KODU"), deger = kodu;
    u4KodKontrol(QLatin1String(s.tablo), QLatin1String(s.anahtar), kosul, deger, QString(), QStringLiteral("0"), kod,
                 sonuc);
}

// This array and the captions below run in parallel: the menu index picks the caption here and the
// column in StokAciklamaEkle. An added entry must go into both, and the loop limit of 6 and the
// check against 5 must follow.
const char* const kStokMetinleri[] = {"CINSI", "ACIKLAMA", "STOKDETAY", "CINSI2", "ACIKLAMA2", "STOKDETAY2"};
const char* const kStokMetinBasliklari[] = {"Stok adı ekle",   "Kısa açıklama ekle",   "Uzun açıklama ekle",
                                            "Stok adı 2 ekle", "Kısa açıklama 2 ekle", "Uzun açıklama 2 ekle"};

// The five follow-up states and the controls each enables.
struct Takip {
    // alan is a header field holding "E" or "H"; the names in bagli are looked up as header
    // controls and enabled while it is "E".
    const char* alan;
    QList<const char*> bagli;
};
const QList<Takip>& takipler()
{
    static const QList<Takip> t{{"TAKIPTE", {"TAKIPDURUM"}},
                                {"VAZGECILDI", {"VAZGECSEBEP"}},
                                {"RAKIPSAT", {"RAKIPSATSEBEP", "RAKIPKOD"}},
                                {"TEKKABUL", {"KABULTAR", "KABULEDEN", "TESLIMEDILDI"}},
                                {"ESTEKLIF", {"ESTEKLIFACIK"}}};
    return t;
}

bool tamSayi(const QString& s, int& v)
{
    // A failed conversion leaves v at 0, not at its earlier value: "18" gives 18 and true, "18,5"
    // gives 0 and false.
    bool ok = false;
    v = s.trimmed().toInt(&ok);
    return ok;
}

} // namespace

QWidget* Tfteklif::baslikKontrolu(const QString& Alan) const
{
    // Panels are searched in this order and the first match wins; a panel that does not exist is
    // skipped. Callers must expect nullptr, since the field may have no control.
    for (QWidget* k : {GirisPaneli, tsIndirimler, tsSevkiyat, tsHatirlatma, tsSistem, tsDiger})
        if (k)
            if (QWidget* w = u4EkranKontrolBul(k, Alan)) return w;
    return nullptr;
}

// --- Set-up ------------------------------------------------------------------------------

void Tfteklif::satirKurallariniKur()
{
    // A value typed or chosen in a cell runs the rules of its column.
    cxGrid1->model()->OnCellEdited = [this](Field& f) {
        // The rules below write cells themselves. While SatirIsleniyor is up those writes are
        // ignored here, otherwise one entry would set off the rules again and again.
        if (SatirIsleniyor) return;
        const QString a = f.FieldName.toUpper();
        // The value is copied before the column's own rule runs, so edtcolumn_exit gets what was
        // entered even if that rule changes the row.
        const QVariant v = f.value();
        // STOKKOD and FIRMA have rules of their own, and the columns in kDenetlenenKodlar get the
        // list check. aramaOf is dereferenced without a test there, so a column added to that list
        // also needs a row in kAramalar.
        if (a == QLatin1String("STOKKOD")) tekharSTOKKODChange();
        else if (a == QLatin1String("FIRMA")) tekharFIRMAChange();
        else if (kDenetlenenKodlar.contains(a)) aramaKodunuDenetle(*aramaOf(a), f.asString(), bas("KODU"));
        edtcolumn_exit(a, v);
    };
    for (const Arama& s : kAramalar) {
        const QString alan = QLatin1String(s.alan);
        // The name is captured by value because the button is pressed long after the loop has
        // ended. Columns the grid does not have get no button.
        if (cxGrid1->columnOf(alan) >= 0) cxGrid1->setColumnButton(alan, [this, alan] { SatirAramaAc(alan); });
    }
    DBChkBoxCokluAdresClick();

    // The stock-text buttons beside the lines.
    const auto metinMenusu = [this](QToolButton* b, int hedef) {
        // hedef chooses the line field, 1 for STOKACIK and 2 for STOKACIK2, while i chooses the
        // stock column the text comes from.
        auto* m = new QMenu(b);
        for (int i = 0; i < 6; ++i)
            connect(m->addAction(QString::fromUtf8(kStokMetinBasliklari[i])), &QAction::triggered, this,
                    guarded([this, hedef, i] { StokAciklamaEkle(hedef, i); }));
        b->setMenu(m);
        b->setPopupMode(QToolButton::InstantPopup);
    };
    // The buttons are made once; a later call sets the cell rules and column buttons again but
    // must not add a second set of buttons and connections.
    if (!btnAciklamaEkle) {
        btnAciklamaEkle = belgeAracDugmesi(Panel2, "btnAciklamaEkle", "Açıklama ekle");
        btnAciklama2Ekle = belgeAracDugmesi(Panel2, "btnAciklama2Ekle", "Açıklama 2 ekle");
        btnAciklamaEditor = belgeAracDugmesi(Panel2, "btnAciklamaEditor", "Açıklama editör");
        // The strip is narrow: a picture each, the caption as its tip.
        const std::pair<QToolButton*, QStyle::StandardPixmap> resimler[] = {
            {btnAciklamaEkle, QStyle::SP_FileDialogContentsView},
            {btnAciklama2Ekle, QStyle::SP_FileDialogDetailedView},
            {btnAciklamaEditor, QStyle::SP_FileDialogInfoView}};
        for (const auto& [b, resim] : resimler) {
            b->setToolTip(b->text());
            b->setIcon(style()->standardIcon(resim));
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            b->setEnabled(false);
            // As with the approval buttons, inserting before the layout's last item keeps that
            // item at the end.
            if (auto* serit = qobject_cast<QVBoxLayout*>(Panel2->layout())) serit->insertWidget(serit->count() - 1, b);
        }
        dSourceStateChange();
        metinMenusu(btnAciklamaEkle, 1);
        metinMenusu(btnAciklama2Ekle, 2);
        connect(btnAciklamaEditor, &QToolButton::clicked, this, guarded([this] { AciklamaEditorClick(); }));
    }
}

void Tfteklif::baslikKurallariniKur()
{
    // A click: the box's new value goes into the field before its rule reads it.
    const auto tiklaninca = [this](const QString& alan, std::function<void()> kural) {
        // A field that has no control, or one that is not a check box, is passed over without a
        // connection.
        if (auto* k = qobject_cast<QCheckBox*>(baslikKontrolu(alan)))
            connect(k, &QCheckBox::clicked, this, guarded([this, kural] {
                        if (kayitDuzenleniyor(teklif)) teklif.UpdateRecord();
                        kural();
                    }));
    };
    for (const Takip& t : takipler()) {
        const QString alan = QLatin1String(t.alan);
        tiklaninca(alan, [this, alan] { TakipDurumAyarla(alan); });
    }
    tiklaninca(QStringLiteral("BAYIYONL"), [this] { DBChkBoxBayiYonlClick(); });
    tiklaninca(QStringLiteral("COKLUADRES"), [this] { DBChkBoxCokluAdresClick(); });
    if (auto* e = qobject_cast<TQDXDBComEdit5*>(baslikKontrolu(QStringLiteral("GORUSULEN"))))
        e->OnExit = [this] { YetkiliOnExit(); };
    // Fields TEKACIK1 to TEKACIK8 share one handler; the captured number tells BitBtnClick which
    // list to open.
    for (int i = 1; i <= 8; ++i)
        if (auto* e = qobject_cast<TQDXDBComEdit5*>(baslikKontrolu(QStringLiteral("TEKACIK%1").arg(i)))) {
            e->OnClickButton = [this, i] { BitBtnClick(i); };
            // A free text: the list only helps, nothing typed is checked against it.
            e->OnExit = nullptr;
        }
}

// --- The grid's rule ---------------------------------------------------------------------

void Tfteklif::edtcolumn_exit(const QString& Sutun, const QVariant& Deger)
{
    if (SatirIsleniyor || !tekhar.Active()) return;
    // From here the rule's own writes must not start it again. The guard also lowers the flag when
    // an exception leaves the method.
    QScopedValueRollback bekci(SatirIsleniyor, true);
    const QString c = Sutun.toUpper();
    DataSet& h = tekhar;
    const auto f = [&h](const char* a) -> Field& { return h.FieldByName(QLatin1String(a)); };
    if (c == QLatin1String("STOKKOD")) {
        const QString v = Deger.toString();
        QString tekGrup1;
        {
            // The block closes the query before the row is edited. A stock code without a card
            // leaves tekGrup1 empty, which then clears the line's TEKGRUP1.
            Query q(*Baglanti, QStringLiteral("select TEKGRUP1 from STOK where STOKKOD=:STOKKOD"));
            q.bind(QStringLiteral("STOKKOD"), v);
            q.exec();
            if (q.next()) tekGrup1 = q.value(0).toString();
        }
        duzenlemeyeAl(h);
        if (f("STOKKOD").asString() != v) {
            // A code put in from outside: its own rule first, then the rest as for a typed one.
            f("STOKKOD").setValue(v);
            // tekharSTOKKODChange returns at once while the flag is up, so it is lowered for this
            // call and raised again at the end of the block. For a code typed in the grid the
            // field already equals v and the rule has run before.
            QScopedValueRollback ac(SatirIsleniyor, false);
            tekharSTOKKODChange();
        }
        f("TEKGRUP1").setValue(tekGrup1);
        // A quotation of type "Verilen" takes the sales price and any other type the purchase
        // price. This runs before hesapIskontolari and the Post, so the recalculation below works
        // on the posted price and discounts.
        sonFiyatiYaz(h, bas("KODU"), v,
                     TeklifTuru == QLatin1String("Verilen") ? QStringLiteral("Satış") : QStringLiteral("Alış"));
        // The account's default discounts fill the empty ones.
        hesapIskontolari(*Baglanti, bas("KODU"), h);
        h.Post();
    }
    // STOKKOD is itself in the list, so a new item carries on from here to the line and total
    // calculation.
    if (!hesapSutunlari().contains(c)) return;
    if (c == QLatin1String("BIRIM")) {
        QScopedValueRollback ac(SatirIsleniyor, false);
        tekharBIRIMChange();
    }
    if (kayitDuzenleniyor(h)) h.Post();
    if (hesap && h.Active() && !h.IsEmpty()) hesap->SatirHesapla();
    // The totals run with the flag already down, so cell rules are active again during
    // TeklifToplamHesapla. The guard then restores false, the value found on entry, so lowering it
    // early does no harm.
    SatirIsleniyor = false;
    TeklifToplamHesapla();
}

// --- Field rules -------------------------------------------------------------------------

void Tfteklif::tekharSTOKKODChange()
{
    if (SatirIsleniyor) return;
    DataSet& h = tekhar;
    const QString kod = h.FieldByName(QStringLiteral("STOKKOD")).asString();
    aramaKodunuDenetle(*aramaOf(QStringLiteral("STOKKOD")), kod, QString());
    {
        QScopedValueRollback bekci(SatirIsleniyor, true);
        duzenlemeyeAl(h);
        // The account's rate, else the card's.
        // A missing value reads as blank on every engine.
        const auto metin = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
        // An account rate wins and may not be overridden by the card. Account "18" gives 18;
        // account "0" or "abc" leaves the line's KDV as it was and the card is not asked. With a
        // blank account, card "8" gives 8 and card "abc" gives 0; if both are blank nothing is
        // written.
        const QString hesapKdv = metin(Baglanti->scalar(QStringLiteral("select KDV from KART where KODU=:KODU"),
                                                        {{QStringLiteral("KODU"), bas("KODU")}}));
        int kdv = 0;
        if (!hesapKdv.trimmed().isEmpty()) {
            if (tamSayi(hesapKdv, kdv) && kdv > 0) h.FieldByName(QStringLiteral("KDV")).setValue(kdv);
        } else {
            const QString stokKdv = metin(Baglanti->scalar(QStringLiteral("select KDV from STOK where STOKKOD=:STOKKOD"),
                                                           {{QStringLiteral("STOKKOD"), kod}}));
            if (!stokKdv.trimmed().isEmpty()) h.FieldByName(QStringLiteral("KDV")).setValue(tamSayi(stokKdv, kdv) ? kdv : 0);
        }
        // The item's texts into the line, as the parameters name them.
        const std::pair<const char*, const char*> metinler[] = {{"TEKHARSTOKACIK", "STOKACIK"},
                                                                {"TEKHARSTOKACIK2", "STOKACIK2"}};
        // The column list is read once and serves both parameters.
        const QStringList stokSutunlari = Baglanti->columnNames(QStringLiteral("STOK"));
        for (const auto& [par, alan] : metinler) {
            const QString sutun = u4ParamOku(QLatin1String(par)).trimmed().toUpper();
            // Only a column of the card is read: the parameter never becomes statement text.
            if (sutun.isEmpty() || !stokSutunlari.contains(sutun, Qt::CaseInsensitive)) continue;
            // If the card has no text, an empty one is written, so the text of the item chosen
            // before does not stay in the line.
            h.FieldByName(QLatin1String(alan))
                .setValue(Baglanti
                              ->scalar(QStringLiteral("select ") + Baglanti->dialect().quoteIdent(sutun)
                                           + QStringLiteral(" from STOK where STOKKOD=:STOKKOD"),
                                       {{QStringLiteral("STOKKOD"), kod}})
                              .toString());
        }
    }
    // This comes after the block, when the guard has lowered the flag again.
    stokqryupd();
}

void Tfteklif::tekharBIRIMChange()
{
    if (SatirIsleniyor) return;
    QScopedValueRollback bekci(SatirIsleniyor, true);
    // Unlike the STOKKOD rule, this one tells three cases apart: "Verilen" asks for the sales
    // price, "Alınan" for the purchase price, and any other type passes an empty kind.
    sonFiyatiYaz(tekhar, bas("KODU"), tekhar.FieldByName(QStringLiteral("STOKKOD")).asString(),
                 TeklifTuru == QLatin1String("Verilen")   ? QStringLiteral("Satış")
                 : TeklifTuru == QStringLiteral("Alınan") ? QStringLiteral("Alış")
                                                          : QString());
}

void Tfteklif::tekharFIRMAChange()
{
    if (SatirIsleniyor) return;
    Field& f = tekhar.FieldByName(QStringLiteral("FIRMA"));
    const QString kod = f.asString();
    if (kod.trimmed().isEmpty()) return;
    QString sonuc;
    u4KodKontrol(QStringLiteral("KART"), QStringLiteral("KODU"), QString(), QString(), QString(), QStringLiteral("0"), kod,
                 sonuc);
    // "0" is the answer for an account that was not found; any other answer keeps the code.
    if (sonuc != QLatin1String("0")) return;
    // An account that is not there does not stay in the line.
    QScopedValueRollback bekci(SatirIsleniyor, true);
    // The old value goes back before Abort, and with the flag up, so this write does not start the
    // FIRMA rule again.
    f.setValue(f.oldValue());
    Abort();
}

// --- Lookups -----------------------------------------------------------------------------

bool Tfteklif::SatirAramaAc(const QString& Alan)
{
    if (!tekhar.Active() || !cxGrid1->model()->Editable) return false;
    const QString a = Alan.toUpper();
    const Arama* s = aramaOf(a);
    if (!s) return false;
    const Dialect& d = Baglanti->dialect();
    QString kosul;
    // The list takes its condition as text, so values are quoted by the database's dialect.
    // TEKGRUP gives FALAN='TEKHARGRUP', BIRIM shows the units of the line's stock item and
    // ADRESKOD the addresses of the quotation's account.
    if (*s->aile) kosul = QStringLiteral("FALAN=") + d.quoteLiteral(QLatin1String(s->aile));
    else if (a == QLatin1String("BIRIM"))
        kosul = QStringLiteral("STOKKOD=") + d.quoteLiteral(tekhar.FieldByName(QStringLiteral("STOKKOD")).asString());
    else if (a == QLatin1String("PKODU")) kosul = QStringLiteral("SATELEMAN='E'");
    else if (a == QLatin1String("ADRESKOD")) kosul = QStringLiteral("KODU=") + d.quoteLiteral(bas("KODU"));
    Field& f = tekhar.FieldByName(a);
    QString secim;
    u4listAc(QLatin1String(s->tablo), kosul, QLatin1String(s->anahtar), QLatin1String(s->anahtar),
             QLatin1String(s->anahtar), QString(), nullptr, f.asString(), QString(), QString(), secim);
    // Editing starts only after a choice, so closing the list without one leaves both the line and
    // the header as they were.
    if (secim.trimmed().isEmpty()) return false;
    duzenlemeyeAl(tekhar);
    duzenlemeyeAl(teklif);
    {
        // The write itself is kept silent so that the rules run once, through the explicit
        // OnCellEdited call after this block, where the flag is down again.
        QScopedValueRollback bekci(SatirIsleniyor, true);
        f.setValue(secim);
    }
    // As if typed: the column's rules.
    if (cxGrid1->model()->OnCellEdited) cxGrid1->model()->OnCellEdited(f);
    return true;
}

void Tfteklif::BitBtnClick(int No)
{
    if (!kayitVarmi()) return;
    const QString alan = QStringLiteral("TEKACIK%1").arg(No);
    // FindField gives null for a field the table does not have, and the command then does nothing.
    Field* f = teklif.FindField(alan);
    if (!f) return;
    QString secim;
    // The field's own name is its list family: button 3 shows the OKOD rows with FALAN='TEKACIK3'
    // and puts the chosen OKOD into TEKACIK3.
    u4listAc(QStringLiteral("OKOD"), QStringLiteral("FALAN=") + Baglanti->dialect().quoteLiteral(alan),
             QStringLiteral("OKOD"), QStringLiteral("OKOD"), QStringLiteral("ACIKLAMA"), QString(), nullptr, QString(),
             QString(), QString(), secim);
    if (secim.isEmpty()) return;
    duzenlemeyeAl(teklif);
    f->setValue(secim);
}

bool Tfteklif::kayitVarmi() const
{
    // A record still being entered counts too, even if the dataset reports itself as empty.
    return teklif.Active() && (!teklif.IsEmpty() || kayitDuzenleniyor(teklif));
}

// --- Stock texts -------------------------------------------------------------------------

void Tfteklif::StokAciklamaEkle(int Hedef, int Kaynak)
{
    // The range check on Kaynak guards the index into kStokMetinleri, which has entries 0 to 5.
    if (!tekhar.Active() || tekhar.IsEmpty() || Kaynak < 0 || Kaynak > 5) return;
    const QString kod = tekhar.FieldByName(QStringLiteral("STOKKOD")).asString();
    if (kod.trimmed().isEmpty()) return;
    // The column name comes from the fixed array and never from input; the stock code is bound as
    // a parameter.
    const QString metin = Baglanti
                              ->scalar(QStringLiteral("select %1 from STOK where STOKKOD=:STOKKOD")
                                           .arg(QLatin1String(kStokMetinleri[Kaynak])),
                                       {{QStringLiteral("STOKKOD"), kod}})
                              .toString();
    duzenlemeyeAl(teklif);
    duzenlemeyeAl(tekhar);
    // The text replaces what the field held and is not added to it. A Hedef other than 2 means
    // STOKACIK.
    tekhar.FieldByName(Hedef == 2 ? QStringLiteral("STOKACIK2") : QStringLiteral("STOKACIK")).setValue(metin);
}

void Tfteklif::AciklamaEditorClick()
{
    if (!tekhar.Active() || tekhar.IsEmpty()) return;
    // The line is put into edit first because the editor form receives the dataset and a field
    // name, not a copy of the text.
    duzenlemeyeAl(tekhar);
    openDeclaredForm(QStringLiteral("Tfteklif_RichEdit"), {.ek = {{QStringLiteral("Veri"), datasetOption(tekhar)},
                                                                 {QStringLiteral("AlanAdi"), QStringLiteral("STOKACIK")}}});
}

// --- Header rules ------------------------------------------------------------------------

void Tfteklif::TakipDurumAyarla(const QString& Tiklanan)
{
    if (!teklif.Active()) return;
    const auto evet = [this](const char* a) { return bas(a) == QLatin1String("E"); };
    // Follow-up states exclude each other: the one ticked clears the others.
    if (!Tiklanan.isEmpty() && kayitDuzenleniyor(teklif)) {
        // Ticking RAKIPSAT sets TAKIPTE, VAZGECILDI, TEKKABUL and ESTEKLIF to "H". Unticking it
        // leaves the others alone, so all states may be off together.
        if (teklif.FieldByName(Tiklanan).asString() == QLatin1String("E"))
            for (const Takip& t : takipler())
                if (Tiklanan.compare(QLatin1String(t.alan), Qt::CaseInsensitive) != 0)
                    teklif.FieldByName(QLatin1String(t.alan)).setValue(QStringLiteral("H"));
        // TESLIMEDILDI depends on TEKKABUL, so it is reset whenever that is not "E", also when
        // another state's tick has just cleared it.
        if (!evet("TEKKABUL")) teklif.FieldByName(QStringLiteral("TESLIMEDILDI")).setValue(QStringLiteral("H"));
    }
    // Each state enables its own edits.
    for (const Takip& t : takipler()) {
        // The states are read after the writes above, so the controls follow the cleared fields as
        // well as the clicked one.
        const bool acik = evet(t.alan);
        for (const char* b : t.bagli)
            if (QWidget* w = baslikKontrolu(QLatin1String(b))) w->setEnabled(acik);
    }
    // This label is found by its caption, so changing the caption means changing the text here
    // too.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == QLatin1String("Teslim Edildi")) l->setEnabled(evet("TEKKABUL"));
}

void Tfteklif::DBChkBoxBayiYonlClick()
{
    if (QWidget* w = baslikKontrolu(QStringLiteral("BAYIKODU"))) w->setEnabled(bas("BAYIYONL") == QLatin1String("E"));
}

void Tfteklif::DBChkBoxCokluAdresClick()
{
    const int c = cxGrid1->columnOf(QStringLiteral("ADRESKOD"));
    if (c < 0) return;
    const bool coklu = teklif.Active() && bas("COKLUADRES") == QLatin1String("E");
    // Without several addresses the column gets a read-only delegate; nullptr gives it back the
    // view's normal one. The view does not take ownership of a column delegate, hence the grid as
    // its parent.
    cxGrid1->view()->setItemDelegateForColumn(c, coklu ? nullptr : new SaltOkunurSutun(cxGrid1));
}

void Tfteklif::YetkiliOnExit()
{
    // The control is looked up again on each call and may be missing, in which case there is
    // nothing to check.
    auto* e = qobject_cast<TQDXDBComEdit5*>(baslikKontrolu(QStringLiteral("GORUSULEN")));
    if (!e) return;
    u4YetkiliKodKontrol(*e, bas("KODU"), QStringLiteral("0299"), this);
}

// --- Commands ----------------------------------------------------------------------------

void Tfteklif::StokFiyatBilgi1Click()
{
    if (!tekhar.Active() || tekhar.IsEmpty()) return;
    const auto secilen = stokSatisFiyatiSec(*Baglanti, tekhar.FieldByName(QStringLiteral("STOKKOD")).asString());
    if (!secilen) return;
    const double fiyat = secilen->fiyat;
    const QString dov = secilen->dovkod;
    duzenlemeyeAl(teklif);
    duzenlemeyeAl(tekhar);
    {
        // Price and currency are written silently, so that the single edtcolumn_exit call after
        // the block posts the line and recalculates once, with both values in place.
        QScopedValueRollback bekci(SatirIsleniyor, true);
        tekhar.FieldByName(QStringLiteral("FIYAT")).setValue(fiyat);
        tekhar.FieldByName(QStringLiteral("DOVKOD")).setValue(dov);
    }
    edtcolumn_exit(QStringLiteral("FIYAT"), fiyat);
}

void Tfteklif::UrunSecimi1Click()
{
    if (!kayitVarmi() || !tekhar.Active()) return;
    const auto secilen = urunSecimiAc(*this, teklif, tekhar);
    if (!secilen) return;
    const QString sutun = u4ParamOku(QStringLiteral("TEKHARSTOKACIK")).trimmed().toUpper();
    // The column named by the parameter is checked against STOK once, before the loop; if it is
    // blank or unknown, the lines are added without a text.
    const bool metin = !sutun.isEmpty() && Baglanti->columnNames(QStringLiteral("STOK")).contains(sutun, Qt::CaseInsensitive);
    for (const SecilenStok& s : *secilen) {
        tekhar.Append();
        // The column rules stay quiet while a chosen item is filled in, so no price lookup or code
        // check runs through them. The flag falls at the end of each pass.
        QScopedValueRollback bekci(SatirIsleniyor, true);
        tekhar.FieldByName(QStringLiteral("STOKKOD")).setValue(s.STOKKOD);
        tekhar.FieldByName(QStringLiteral("MIKTAR")).setValue(s.TMIKTAR);
        tekhar.FieldByName(QStringLiteral("BIRIM")).setValue(s.BIRIM);
        tekhar.Post();
        if (metin) {
            tekhar.Edit();
            tekhar.FieldByName(QStringLiteral("STOKACIK"))
                .setValue(Baglanti
                              ->scalar(QStringLiteral("select ") + Baglanti->dialect().quoteIdent(sutun)
                                           + QStringLiteral(" from STOK where STOKKOD=:STOKKOD"),
                                       {{QStringLiteral("STOKKOD"), s.STOKKOD}})
                              .toString());
            tekhar.Post();
        }
        // Because the rules were kept quiet, the line is calculated directly. The totals wait
        // until after the loop, so they are computed once and not for each added line.
        hesap->SatirHesapla();
    }
    stokqryupd();
    TeklifToplamHesapla();
}

void Tfteklif::KalemleriSil1Click()
{
    if (!teklif.Active() || teklif.IsEmpty()) return;
    if (!u4AltYetkiKontrol(yetkiModulu(), QStringLiteral("TEKLIF_KALEMSIL"), true)) return;
    // Unsaved header changes are refused because the comparison below takes teklif's values as the
    // saved ones, and the reload at the end would discard them.
    if (kayitDuzenleniyor(teklif)) {
        u4Uyari(QStringLiteral("Önce Kaydetmelisiniz"));
        return;
    }
    if (u4Mesaj(QStringLiteral("Teklif kalemlerini silmek istediğinize emin misiniz?"), QStringLiteral("Uyarı"), 1) != mrYes)
        return;
    Database& db = *Baglanti;
    const double no = fisNo();
    // The totals of the quotation without lines, from the totals engine on a copy of the header.
    DataSet bas0, sat0;
    u4AlanlariYapBag(QStringLiteral("TEKLIF"), bas0, db);
    u4AlanlariYapBag(QStringLiteral("TEKHAR"), sat0, db);
    bas0.Open();
    sat0.Open();
    bas0.Append();
    // Fields are matched by name, and only data fields are copied; a field found in one of the two
    // alone is left out.
    for (int i = 0; i < bas0.fieldCount(); ++i)
        if (Field* f = teklif.FindField(bas0.field(i).FieldName); f && f->isData()) bas0.field(i).setValue(f->value());
    // The engine works on the copy, so the open quotation keeps its totals if the locked write is
    // refused later.
    TeklifHesap(bas0, sat0, db, TeklifHesapAyari::oku()).TeklifToplamHesapla();
    QStringList sets;
    Params p{{QStringLiteral("FISNO"), no}};
    for (int i = 0; i < bas0.fieldCount(); ++i) {
        const Field& f = bas0.field(i);
        const Field* eski = teklif.FindField(f.FieldName);
        // Only values that differ go into the UPDATE, and FISNO is left out as the key. If
        // ARATUTAR goes from 1500 to 0, sets gets ARATUTAR=:ARATUTAR and p the new 0, while an
        // unchanged KODU adds nothing.
        if (!f.isData() || !eski || f.FieldName == QLatin1String("FISNO") || f.value() == eski->value()) continue;
        sets << db.dialect().quoteIdent(f.FieldName) + QStringLiteral("=:") + f.FieldName;
        p.emplace_back(f.FieldName, typedValue(f.value(), f.DataType));
    }
    // The helper row is dropped without being posted, as its values have already been copied into
    // p.
    bas0.Cancel();
    // Removing the lines and updating the header share one locked write. If no total changed, the
    // UPDATE is left out, since an empty SET list is not valid SQL.
    if (!kilitliGuncelle([&] {
            bellekSatirlariniSil(m_satirlar);
            if (!sets.isEmpty())
                db.exec(QStringLiteral("UPDATE TEKLIF SET ") + sets.join(u',') + QStringLiteral(" WHERE FISNO=:FISNO"), p);
        }))
        return;
    u4Mesaj(QStringLiteral("Teklif kalemleri silindi."), QStringLiteral("Bilgi"), 2);
    // The header update bypassed the dataset, so the form shows the new totals only after this
    // reload.
    yenile();
}

} // namespace vx
