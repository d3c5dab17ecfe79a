/*
 * Drives the entry screen for one BA or BS statement: a header record in dSet and its lines in the
 * in-memory ebeyannameh. MasterShow binds fields, controls and handlers to the pages the
 * constructor built; from then on a changed year, month or period type recomputes the dates, and a
 * changed line recomputes the header's totals. VeriAl1Click fills the lines from stock documents,
 * dSetBeforePost writes them along with the header, and XMLOlutur1Click exports a saved form.
 * Yukleniyor silences the line handlers during bulk loads, and m_satirlarDegisti remembers line
 * changes that are not committed yet.
 */
#include "ledger/babsform.h"

#include "accounts/carikart2.h"
#include "core/dataset/field.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"
#include "ledger/babsislem.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vx {

namespace {

const QString kOnceKaydet = QStringLiteral("Önce kaydetmelisiniz");

// The telephone fields of both screens.
const char* const kTelefonlar[] = {"TEL", "BSTEL", "BDTEL", "BGTEL", "YMMTEL"};

} // namespace

Tfbabsform::Tfbabsform(QWidget* parent) : TfBaseFormDBM(parent)
{
    setObjectName(QStringLiteral("Tfbabsform"));
    resize(960, 640);
    PageGiris->setTabText(PageGiris->indexOf(TabGiris1), QStringLiteral("Genel Bilgiler"));
    tsDuzenleme = addEntryPage("tsDuzenleme", "Düzenleme Bilgileri");
    tsSatirlar = addEntryPage("tsSatirlar", "BS Formu");

    cxGrid1 = new DataGrid(tsSatirlar);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    auto* toplamlar = new QWidget(tsSatirlar);
    toplamlar->setObjectName(QStringLiteral("pnlToplamlar"));
    auto* g = new QGridLayout(toplamlar);
    g->setContentsMargins(8, 4, 8, 4);
    // Builds one label and number box per grid row. The box is bound to a header field through
    // dSource, so the totals are stored with the form and not with its lines.
    const auto toplam = [&](int row, const char* name, const char* caption, const char* field) {
        auto* l = new QLabel(QString::fromUtf8(caption), toplamlar);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* e = new DBNumberEdit(toplamlar);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(&dSource);
        e->setDataField(QLatin1String(field));
        e->setFixedWidth(160);
        g->addWidget(l, row, 0);
        g->addWidget(e, row, 1);
        return e;
    };
    edtToplamSatisBedeli = toplam(0, "edtToplamSatisBedeli", "Toplam Satış Bedeli", "TOPLAMSATISBEDELI");
    edtDigerMalVeHizTop = toplam(1, "edtDigerMalVeHizTop", "Diğer Mal ve Hizmet Bedelleri Toplamı", "DIGERMALVEHIZTOP");
    edtGenelToplam = toplam(2, "edtGenelToplam", "Genel Toplam", "GENELTOPLAM");
    g->setColumnStretch(2, 1);
    auto* l = new QVBoxLayout(tsSatirlar);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(cxGrid1, 1);
    l->addWidget(toplamlar);

    ebeyannameh.OnNewRecord = [this](DataSet&) { ebeyannamehNewRecord(); };
    ebeyannameh.BeforePost = [this](DataSet&) { ebeyannamehBeforePost(); };
    // A posted line changes only memory. The flag makes unsavedChanges report it, and the totals
    // go into the header at once.
    ebeyannameh.AfterPost = [this](DataSet&) {
        m_satirlarDegisti = true;
        toplamlariHesapla();
    };
    ebeyannameh.AfterDelete = [this](DataSet&) {
        m_satirlarDegisti = true;
        toplamlariHesapla();
    };
}

QString Tfbabsform::caption() const
{
    return Turu == QLatin1String("BA") ? QStringLiteral("BA Formu") : QStringLiteral("BS Formu");
}

// Turu must be set before this runs, because the module code, the caption and later the document
// types depend on it. The codes and the lines' grid are in place before the base MasterShow is
// called; the field handlers are installed after it.
void Tfbabsform::MasterShow()
{
    DosyaAdi = QStringLiteral("EBEYANNAMEM");
    EkranKodu = QStringLiteral("1396");
    ModulKodu = Turu == QLatin1String("BA") ? QStringLiteral("M_BEYAN_FORMBA") : QStringLiteral("M_BEYAN_FORMBS");
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    Database& db = *Baglanti;
    // The columns are created on the first show only; a later show finds fields and keeps the set
    // as it is.
    if (ebeyannameh.fieldCount() == 0) {
        u4AlanlariYapBag(QStringLiteral("EBEYANNAMEH"), ebeyannameh, db);
        ebeyannameh.Open();
        u4AlanFormatla(ebeyannameh);
        // Sequence numbers and counts are whole numbers.
        for (const char* f : {"SIRANO", "BELGESAYISI", "BEYANMREFNO"})
            if (Field* x = ebeyannameh.FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
    }
    QString baslik, alanlar;
    GridDef satirlar;
    u4cxListeSahaYapBag(&satirlar, nullptr, QStringLiteral("L_BEYANH"), baslik, alanlar, db);
    cxGrid1->setGridDef(satirlar);
    cxGrid1->setDataSet(&ebeyannameh);

    TfBaseFormDBM::MasterShow();
    setWindowTitle(caption());
    PageGiris->setTabText(PageGiris->indexOf(tsSatirlar), caption());
    PageGiris->tabBar()->setVisible(true);
    QString ekleme, zorunlu;
    // Screen 1397 fills the second page, and the field lists it returns are added to those already
    // gathered, not put in their place.
    u4EkranYap(this, QStringLiteral("1397"), &dSource, tsDuzenleme, ekleme, zorunlu, false);
    EklemeAlanlari += ekleme;
    ZorunluAlanlar += zorunlu;
    u4AlanFormatla(dSet);
    for (const char* f : {"REFNO", "YIL"})
        if (Field* x = dSet.FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
    // Form numbers are whole numbers kept in a float column.
    if (auto* e = qobject_cast<DBNumberEdit*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("REFNO")))) e->setDecimals(0);
    cxGrid1->groupPanel()->hide();

    // The format goes to the field and the mask to its control, which may sit on either page. An
    // empty mask leaves the control free for any text.
    const QString mask = telefonMaskesi(session().TelefonFormati);
    for (const char* tel : kTelefonlar) {
        if (Field* f = dSet.FindField(QLatin1String(tel))) f->EditFormat = session().TelefonFormati;
        QWidget* w = u4EkranKontrolBul(GirisPaneli, QLatin1String(tel));
        if (!w) w = u4EkranKontrolBul(tsDuzenleme, QLatin1String(tel));
        if (auto* e = qobject_cast<QLineEdit*>(w); e && !mask.isEmpty()) e->setInputMask(mask);
    }

    // These three handlers keep BASTAR and BITTAR in step with the period. tarihyaz writes only
    // those two date fields, which get no handler here, so the calls do not loop.
    dSet.FieldByName(QStringLiteral("YIL")).OnChange = [this](Field& f) {
        if (f.asInteger() > 0) tarihyaz();
    };
    dSet.FieldByName(QStringLiteral("AY")).OnChange = [this](Field& f) {
        if (!f.asString().trimmed().isEmpty() && dSet.FieldByName(QStringLiteral("YIL")).asInteger() >= 1) tarihyaz();
    };
    dSet.FieldByName(QStringLiteral("DONEMTIPI")).OnChange = [this](Field&) {
        tarihyaz();
        donemdegistir();
    };
    if (auto* c = qobject_cast<DBComboBox*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("DONEMTIPI"))))
        // The choice is the new period type at once: the dates and the month control follow it.
        connect(c, &QComboBox::activated, this, guarded([this, c](int i) {
                    // Qt sends activated only for a choice made by the user, so setting the box
                    // from code does not come through here.
                    if (!kayitVar() || i < 0) return;
                    Field& tip = dSet.FieldByName(QStringLiteral("DONEMTIPI"));
                    // The box may show a text that differs from the stored value; the shown text
                    // is used when the value list has no entry at that index.
                    const QString v = c->values().value(i, c->itemText(i));
                    // Choosing the current type again must not put a browsed record into edit
                    // mode. A real change sets the field, and its OnChange then updates the dates
                    // and the month control.
                    if (tip.asString() == v) return;
                    if (dSet.State() == DataSetState::Browse) dSet.Edit();
                    tip.setValue(v);
                }));

    ppIslemler = addOperationsMenu("ppIslemler", sbIslemler);
    VeriAl1 = addOperation(ppIslemler, "Veri Al", QKeySequence(), [this] { VeriAl1Click(); });
    VeriAl1->setObjectName(QStringLiteral("VeriAl1"));
    XMLOlutur1 = addOperation(ppIslemler, "XML Oluştur", QKeySequence(), [this] { XMLOlutur1Click(); });
    XMLOlutur1->setObjectName(QStringLiteral("XMLOlutur1"));
    ExcelDkm1 = addOperation(ppIslemler, "Excel Dökümü", QKeySequence(), [this] { ExcelDkm1Click(); });
    ExcelDkm1->setObjectName(QStringLiteral("ExcelDkm1"));
    // Without a list tab the lines are loaded here; otherwise TabSheet1Show loads them.
    if (!listTabVisible()) satirlariYukle();
    dSourceStateChange();
    donemdegistir();
}

// Gives 0 when there is no record, so satirlariYukle then asks for the lines of number 0 and does
// not touch the fields of an empty set.
double Tfbabsform::refNo() const
{
    return kayitVar() ? dSet.FieldByName(QStringLiteral("REFNO")).asFloat() : 0;
}

// A first record being inserted counts as a record even if the set still reports itself empty.
bool Tfbabsform::kayitVar() const
{
    return dSet.Active() && (!dSet.IsEmpty() || dSet.State() == DataSetState::Insert);
}

QString Tfbabsform::xmlDosyasi() const
{
    return babsXmlDosyasi(u4ParamOku(QStringLiteral("BEYANPATH")).trimmed(), session().OturumTarihi.date(), Turu);
}

void Tfbabsform::satirlariYukle()
{
    // While this is set, ebeyannamehBeforePost and toplamlariHesapla return at once, so loading
    // neither checks numbers nor overwrites the stored totals. The destructor of done clears it
    // even when the query throws.
    Yukleniyor = true;
    struct Done {
        Tfbabsform& f;
        ~Done() { f.Yukleniyor = false; }
    } done{*this};
    // A half-typed line is dropped first, so it cannot be posted into the lines of the record
    // loaded next.
    if (ebeyannameh.State() != DataSetState::Browse) ebeyannameh.Cancel();
    babsSatirlariOku(*Baglanti, refNo(), ebeyannameh);
    m_satirlarDegisti = false;
}

void Tfbabsform::TabSheet1Show()
{
    TfBaseFormDBM::TabSheet1Show();
    satirlariYukle();
}

// The base cancel comes first, so that refNo already gives the number of the record that remains.
void Tfbabsform::btncancelClick()
{
    TfBaseFormDBM::btncancelClick();
    // Lines fetched or typed since the last save go with the record's changes.
    if (onEntryPage()) satirlariYukle();
}

void Tfbabsform::dSourceStateChange()
{
    TfBaseFormDBM::dSourceStateChange();
    // Lines can be typed only while the header is being edited, since they are written by the
    // header's save.
    if (cxGrid1) cxGrid1->setEditable(editing());
}

// Posted line changes show in the flag, a line still being typed shows in the set's state. Neither
// counts unless the header is being edited.
bool Tfbabsform::unsavedChanges()
{
    return TfBaseFormDBM::unsavedChanges()
           || (editing() && (m_satirlarDegisti || ebeyannameh.State() != DataSetState::Browse));
}

QWidget* Tfbabsform::ayKontrolu() const
{
    return u4EkranKontrolBul(GirisPaneli, QStringLiteral("AY"));
}

// Compares the text the user sees, not the stored code: the field's value is looked up in the
// box's values and swapped for the item text. A value not in the list is compared as it stands.
void Tfbabsform::donemdegistir()
{
    if (!kayitVar()) return;
    // What the period-type control shows for the field's value.
    QString shown = dSet.FieldByName(QStringLiteral("DONEMTIPI")).asString();
    if (auto* c = qobject_cast<DBComboBox*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("DONEMTIPI")))) {
        const qsizetype i = c->values().indexOf(shown);
        if (i >= 0) shown = c->itemText(int(i));
    }
    if (QWidget* ay = ayKontrolu()) ay->setEnabled(shown != QStringLiteral("Yıllık"));
}

// A browsed record is put into edit mode only once the dates are known, so an unusable year or
// month changes nothing. For YIL 2024, AY "Mart" and "aylik" the result is 01.03.2024 00:00 to
// 31.03.2024 23:59:59.
void Tfbabsform::tarihyaz()
{
    if (!kayitVar()) return;
    QDateTime bas, bit;
    if (!babsDonemTarihleri(int(dSet.FieldByName(QStringLiteral("YIL")).asInteger()),
                            dSet.FieldByName(QStringLiteral("AY")).asString(),
                            dSet.FieldByName(QStringLiteral("DONEMTIPI")).asString(), bas, bit))
        return;
    if (dSet.State() == DataSetState::Browse) dSet.Edit();
    dSet.FieldByName(QStringLiteral("BASTAR")).setValue(bas);
    dSet.FieldByName(QStringLiteral("BITTAR")).setValue(bit);
}

void Tfbabsform::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    const auto set = [this](const char* f, const QVariant& v) { dSet.FieldByName(QLatin1String(f)).setValue(v); };
    set("REFNO", u4NumaraAlBag(QStringLiteral("EBEYANNAMEMREFNO"), QStringLiteral("EBEYANNAMEM"),
                               QStringLiteral("REFNO"), *Baglanti));
    const std::pair<const char*, const char*> firma[] = {{"FIRMAADI", "SOYAD"},     {"FVERDAIRE", "VDAIRE"},
                                                         {"FVERNO", "VERGIKNO"},    {"FIREMAIL", "EMAIL"},
                                                         {"FIRTEL", "TEL"},         {"TCKIMLIKNO", "TCKIMLIKNO"},
                                                         {"TICSICILNO", "TICSICILNO"}};
    // The company's own details are copied into the header, so later changes to the settings do
    // not alter a form already made.
    for (const auto& [servis, alan] : firma) set(alan, u4ServisAlanOku(QLatin1String(servis)));
    set("TURU", Turu);
    // The year before the period type: a new form's period is the whole year until a month is chosen.
    set("YIL", QDate::currentDate().year());
    // Called directly because the YIL handler does not exist until MasterShow has passed its base
    // call. When "aylik" is set next, an empty AY makes babsDonemTarihleri return false, and the
    // whole-year dates stay.
    tarihyaz();
    set("DONEMTIPI", QStringLiteral("aylik"));
    // The lines of the record shown before must not be saved under the new number.
    if (ebeyannameh.State() != DataSetState::Browse) ebeyannameh.Cancel();
    ebeyannameh.clearRows();
    m_satirlarDegisti = false;
}

// Only a monthly form needs a month. Shared by the save and by VeriAl1Click, so both refuse the
// same incomplete periods.
bool Tfbabsform::donemKontrol()
{
    if (dSet.FieldByName(QStringLiteral("DONEMTIPI")).asString() == QLatin1String("aylik")
        && dSet.FieldByName(QStringLiteral("AY")).asString().trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Ay Bilgisi Dolu Olmalıdır."));
        return false;
    }
    if (dSet.FieldByName(QStringLiteral("YIL")).asInteger() < 1) {
        u4Uyari(QStringLiteral("Yıl Bilgisi Dolu Olmalıdır."));
        return false;
    }
    return true;
}

// The order matters. The period is checked before any line is touched; text still in the grid's
// cell editor is moved into its row; posting that row runs the number check and refreshes the
// totals while the header can still take them. Only then are the lines rewritten.
void Tfbabsform::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    if (!donemKontrol()) Abort();
    if (cxGrid1) cxGrid1->commitEditor();
    if (ebeyannameh.State() != DataSetState::Browse) ebeyannameh.Post();
    babsSatirlariYaz(*Baglanti, refNo(), ebeyannameh);
    // Cleared on commit and not here, because after a rollback the lines in memory would still be
    // unsaved.
    Baglanti->afterCommit([this] { m_satirlarDegisti = false; });
}

// The lines are removed before the header, while refNo can still read the number from the current
// record.
void Tfbabsform::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    // A form's lines go with it.
    Baglanti->exec(QStringLiteral("delete from EBEYANNAMEH where BEYANMREFNO=:BEYANMREFNO"),
                   {{QStringLiteral("BEYANMREFNO"), refNo()}});
}

void Tfbabsform::ebeyannamehNewRecord()
{
    if (Field* f = ebeyannameh.FindField(QStringLiteral("BEYANMREFNO"))) f->setValue(refNo());
}

// Refuses a line number that is already used. A new line is refused at 0 or empty, then checked
// against the stored lines; both new and edited lines are checked against the others in memory.
void Tfbabsform::ebeyannamehBeforePost()
{
    if (Yukleniyor) return;
    const bool yeni = ebeyannameh.State() == DataSetState::Insert;
    const qlonglong sira = ebeyannameh.FieldByName(QStringLiteral("SIRANO")).asInteger();
    bool kullanildi = yeni && sira == 0;
    if (yeni && !kullanildi)
        kullanildi = Baglanti
                         ->scalar(QStringLiteral("select count(*) from EBEYANNAMEH where BEYANMREFNO=:BEYANMREFNO "
                                                 "and SIRANO=:SIRANO"),
                                  {{QStringLiteral("BEYANMREFNO"), refNo()}, {QStringLiteral("SIRANO"), sira}})
                         .toInt()
                     > 0;
    // Another line in memory with the number would break the save's rewrite.
    const Field& f = ebeyannameh.FieldByName(QStringLiteral("SIRANO"));
    // RecNo counts from 1 and rowValue from 0, so editing record 3 skips row 2, which is the line
    // itself. For a new line, -1 matches no row and none is skipped.
    const int current = yeni ? -1 : ebeyannameh.RecNo() - 1;
    for (int r = 0; r < ebeyannameh.RecordCount() && !kullanildi; ++r)
        kullanildi = r != current && ebeyannameh.rowValue(r, f).toLongLong() == sira;
    if (!kullanildi) return;
    u4Uyari(QStringLiteral("Bu sıra no daha önce kullanılmıştır"));
    Abort();
}

// Adds the lines and then the amount below the limit, which is not itemised: lines of 12000 and
// 8000 with DIGERMALVEHIZTOP 1500 give 20000 and 21500. Does nothing unless the header is being
// edited, so viewing a form keeps its stored totals.
void Tfbabsform::toplamlariHesapla()
{
    if (Yukleniyor || !editing()) return;
    const Field& f = ebeyannameh.FieldByName(QStringLiteral("TOPLAMBEDEL"));
    double toplam = 0;
    for (int r = 0; r < ebeyannameh.RecordCount(); ++r) toplam += ebeyannameh.rowValue(r, f).toDouble();
    dSet.FieldByName(QStringLiteral("TOPLAMSATISBEDELI")).setValue(toplam);
    dSet.FieldByName(QStringLiteral("GENELTOPLAM"))
        .setValue(dSet.FieldByName(QStringLiteral("DIGERMALVEHIZTOP")).asFloat() + toplam);
}

// Replaces all lines and the three totals with figures from the stock documents. The form must be
// saved beforehand, and the result stays an unsaved edit until the user saves it.
void Tfbabsform::VeriAl1Click()
{
    if (editing()) {
        u4Uyari(kOnceKaydet);
        return;
    }
    if (!kayitVar()) return;
    if (!donemKontrol()) return;
    const double limit = babsLimit();
    // Only the dates are passed on. BITTAR may hold 23:59:59 or 00:00, and belgeKosulu covers the
    // last day in full either way.
    const BabsBelgeSecimi secim{babsFisTurleri(Turu), dSet.FieldByName(QStringLiteral("BASTAR")).asDateTime().date(),
                                dSet.FieldByName(QStringLiteral("BITTAR")).asDateTime().date(),
                                u4ParamOku(QStringLiteral("SERIKODU1"))};
    // The query runs before anything is changed, so a bad limit or a database error leaves the
    // form as it was.
    const BabsSonuc sonuc =
        babsVeriAl(*Baglanti, secim, dSet.FieldByName(QStringLiteral("OZELKOD1")).asString(), limit);
    dSet.Edit();
    if (!editing()) return; // no right to change the form
    {
        Yukleniyor = true;
        struct Done {
            Tfbabsform& f;
            ~Done() { f.Yukleniyor = false; }
        } done{*this};
        // Must be a named variable: the events stay off for as long as it lives, here to the end
        // of the block.
        const auto quiet = ebeyannameh.suspendEvents();
        ebeyannameh.DisableControls();
        ebeyannameh.clearRows();
        // appendRow takes values by position, so column names are turned into indexes. Columns not
        // set below stay empty in the row.
        const auto at = [this](const char* f) { return ebeyannameh.FieldByName(QLatin1String(f)).index(); };
        const double refno = refNo();
        for (const BabsSatiri& s : sonuc.satirlar) {
            DataSet::Row row(ebeyannameh.fieldCount());
            row[at("BEYANMREFNO")] = refno;
            row[at("SIRANO")] = s.siraNo;
            row[at("UNVAN")] = s.unvan;
            row[at("ULKE")] = s.ulke;
            row[at("VERGIKNO")] = s.vergiNo;
            row[at("BELGESAYISI")] = s.belgeSayisi;
            row[at("TOPLAMBEDEL")] = s.toplamBedel;
            ebeyannameh.appendRow(row);
        }
        ebeyannameh.EnableControls();
        ebeyannameh.First();
    }
    // The line events were suspended, so the flag and the totals they would have updated are set
    // by hand here.
    m_satirlarDegisti = true;
    dSet.FieldByName(QStringLiteral("TOPLAMSATISBEDELI")).setValue(sonuc.toplamSatisBedeli);
    dSet.FieldByName(QStringLiteral("DIGERMALVEHIZTOP")).setValue(sonuc.digerMalVeHizTop);
    dSet.FieldByName(QStringLiteral("GENELTOPLAM")).setValue(sonuc.genelToplam);
    PageGiris->setCurrentWidget(tsSatirlar);
}

// Exports only a saved form, so that the file agrees with what is stored. The lines come from
// memory, where they match the table once nothing is being edited.
void Tfbabsform::XMLOlutur1Click()
{
    if (editing()) {
        u4Uyari(kOnceKaydet);
        return;
    }
    if (!kayitVar()) return;
    const QString klasor = u4ParamOku(QStringLiteral("BEYANPATH")).trimmed();
    // The XML is built completely before babsXmlYaz is entered, so an amount that cannot be
    // written stops the export with the old file intact. Errors are thrown, which keeps the
    // closing message for success.
    babsXmlYaz(klasor, xmlDosyasi(), babsXml(babsBeyanOku(dSet, ebeyannameh)));
    u4Uyari(QStringLiteral("İşlem tamamlanmıştır"));
}

void Tfbabsform::ExcelDkm1Click()
{
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    formSeams().cxGridExcelAc(cxGrid1);
}

// For "BA" and "BS" the kind's condition replaces SabitFiltre entirely; another kind keeps the
// caller's condition.
Tfbabsform* babsformAc(bool SorguModu, bool YeniKayitModu, const QString& Turu, const QString& SabitFiltre,
                       const QString&, const QString& ListeGizle)
{
    FormDeclaration d;
    d.formClass = QStringLiteral("Tfbabsform");
    d.table = QStringLiteral("EBEYANNAMEM");
    d.module = Turu == QLatin1String("BA") ? QStringLiteral("M_BEYAN_FORMBA") : QStringLiteral("M_BEYAN_FORMBS");
    d.screen = QStringLiteral("1396");
    d.caption = Turu == QLatin1String("BA") ? QStringLiteral("BA Formu") : QStringLiteral("BS Formu");
    QString filtre = SabitFiltre;
    if (Turu == QLatin1String("BA")) filtre = QStringLiteral(" TURU='BA'");
    else if (Turu == QLatin1String("BS")) filtre = QStringLiteral(" TURU='BS'");
    // The kind is handed over by this callback because the constructor does not take it.
    return openForm<Tfbabsform>(d, {.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = filtre, .liste = ListeGizle, .kod = QString()},
                                [&](Tfbabsform& f) { f.Turu = Turu; });
}

} // namespace vx
