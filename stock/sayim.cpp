/*
 * Runs the stock count form: a header in SAYIMM, count lines in the buffer sayim.satirlar, and the
 * lines' serial numbers in tmpTopSerino. Lines come from the entry panel, a text file, a terminal,
 * or the command that adds uncounted items with zero. The buffers reach the database inside the
 * header's save, in dSetBeforePost, and are read again afterwards. The sayim object knows no
 * widgets: it asks the form for the header, and to start editing, through two callbacks. Accepting
 * a saved count is a separate, confirmed step that empties the form and returns to the list.
 */
#include "stock/sayim.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/raporyazdir.h"
#include "framework/bellektablosu.h"
#include "framework/datagrid.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/lookuplabels.h"
#include "framework/openform.h"
#include "framework/plainform.h"
#include "framework/u4listac.h"
#include "framework/unboundedits.h"
#include "reporting/u4export.h"
#include "stock/sayimdosya.h"
#include "stock/topluserino2.h"
#include "stock/u4pdl.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// A line column shown but not typed into.
class SaltOkunur : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Returning no editor is how a Qt delegate keeps a cell from being typed into while it is
    // still painted and can be selected.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
};

// One number pattern for both panel labels, so that the balance and the difference are written
// alike.
QString sayiMetni(double v)
{
    return formatNumber(v, QStringLiteral(",0.#####"));
}

} // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid for its callers.
const FormDeclaration& Tfsayim::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfsayim"),
                                   .table = QStringLiteral("SAYIMM"),
                                   .module = QStringLiteral("M_STOK_SAYIM"),
                                   .screen = QStringLiteral("0058"),
                                   .caption = QStringLiteral("Sayım Bilgi Giriş"),
                                   .returnField = QStringLiteral("FISNO"),
                                   .menuCodes = {QStringLiteral("0914")}};
    return d;
}

// The datasets get no connection yet; that comes in MasterShow through verileriBagla. The
// constructor therefore only builds widgets, links datasets and stores callbacks, and must not
// read a table.
Tfsayim::Tfsayim(QWidget* parent)
    : Tfmastdet2(parent), SAYIMM(nullptr, QStringLiteral("SAYIMM")), depo(nullptr), tmpTopSerino(sayim.tmpTopSerino)
{
    takeDeclaration(declaration());
    useLiveMaster(SAYIMM);
    belge = {.adlar = {{"DEPOADI", "Depo Adı", 30, "DEPOKOD", &depo, "DEPOKOD", "DEPOADI", u'V', nullptr, true}},
             .tablolar = {{&SAYIMM, "SAYIMM"}},
             .sorgular = {{&depo, QStringLiteral("select DEPOKOD, DEPOADI from DEPO")}}};
    // The lines and their serial numbers read again after a cancel and a delete.
    belge.satirlariOku = [this] {
        // The lines come first, because the serial numbers are read for the lines then in the
        // buffer.
        sayim.SayimSatirlariOku();
        topluserino2Oku(tmpTopSerino, sayim.satirlar, true);
    };
    // Not a declared detail: the lines are added by the program only (the entry panel, the
    // imports), each with its book balance and its serial numbers in a buffer of their own,
    // and SayimSatirlari reads and writes them with that buffer.
    dSourceh.setDataSet(&sayim.satirlar);
    // The grid and dSourceh must point to the same dataset, or the form's idea of the current line
    // would part from what the grid shows.
    DBGrid2->setDataSet(&sayim.satirlar);
    // sayim fetches the header at the moment it needs it, so it never works with an old depot or
    // date.
    sayim.baslik = [this] { return baslik(); };
    sayim.baslikDuzenle = [this] {
        // Lines can arrive while the list page is in front, so the entry page is shown first. The
        // state is asked again afterwards because showing a page runs the form's own handlers;
        // Edit is called only if there is still no edit under way.
        if (!editing()) {
            if (PageControl1->currentWidget() != TabSheet1) showPage(TabSheet1);
            if (!editing()) master().Edit();
        }
    };

    // The entry panel beside the header fields.
    pnlSayimGiris = new QGroupBox(TabGiris1);
    pnlSayimGiris->setObjectName(QStringLiteral("pnlSayimGiris"));
    auto* g = new QGridLayout(pnlSayimGiris);
    g->setContentsMargins(6, 6, 6, 6);
    g->setVerticalSpacing(3);
    edtBarkod = new QLineEdit(pnlSayimGiris);
    edtBarkod->setObjectName(QStringLiteral("edtBarkod"));
    edtStokKodu = new TaComboEdit(pnlSayimGiris);
    edtStokKodu->setObjectName(QStringLiteral("edtStokKodu"));
    edtStokKodu->XlTable = QStringLiteral("STOK");
    edtStokKodu->XlKey = QStringLiteral("STOKKOD");
    edtRafKodu = new TaComboEdit(pnlSayimGiris);
    edtRafKodu->setObjectName(QStringLiteral("edtRafKodu"));
    edtRafKodu->XlTable = QStringLiteral("STOKRAF");
    edtRafKodu->XlKey = QStringLiteral("RAFKODU");
    edtSayilan = new TaCalcEdit(pnlSayimGiris);
    edtSayilan->setObjectName(QStringLiteral("edtSayilan"));
    edtSayilan->setValue(0);
    lblBakiye = new QLabel(pnlSayimGiris);
    lblBakiye->setObjectName(QStringLiteral("lblBakiye"));
    lblFark = new QLabel(pnlSayimGiris);
    lblFark->setObjectName(QStringLiteral("lblFark"));
    for (QLabel* l : {lblBakiye, lblFark}) {
        l->setFrameShape(QFrame::StyledPanel);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(110);
    }
    btnEkle = new QPushButton(QStringLiteral("&Ekle"), pnlSayimGiris);
    btnEkle->setObjectName(QStringLiteral("btnEkle"));
    const std::pair<const char*, QWidget*> satirlar[] = {
        {"Barkod", edtBarkod}, {"Stok Kodu", edtStokKodu}, {"Raf Kodu", edtRafKodu}, {"Sayılan", edtSayilan}};
    int r = 0;
    // The edits take rows 0 to 3. The balance and difference sit beside rows 0 and 1 in columns 2
    // and 3, and the button beside row 3, so adding an edit means checking these fixed rows too.
    for (const auto& [baslik, w] : satirlar) addCaptionRow(g, r, QString::fromUtf8(baslik), w);
    g->addWidget(new QLabel(QStringLiteral("Bakiye"), pnlSayimGiris), 0, 2);
    g->addWidget(lblBakiye, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Fark"), pnlSayimGiris), 1, 2);
    g->addWidget(lblFark, 1, 3);
    g->addWidget(btnEkle, 3, 3);
    // Placed by coordinates and not by a layout: the header fields have to stay left of x = 360 to
    // remain uncovered.
    pnlSayimGiris->setGeometry(360, 4, 460, 124);

    btnSeriNo = new QToolButton(Panel2);
    btnSeriNo->setObjectName(QStringLiteral("btnSeriNo"));
    btnSeriNo->setText(QStringLiteral("SN"));
    btnSeriNo->setToolTip(QStringLiteral("Seri No"));
    // Starts disabled; from then on dSourceStateChange lets it follow the editing state.
    btnSeriNo->setEnabled(false);
    if (auto* strip = qobject_cast<QVBoxLayout*>(Panel2->layout())) strip->insertWidget(1, btnSeriNo);

    // textChanged also fires when the program sets a text, editingFinished does not fire for that.
    // This drives the chain: leaving the barcode sets the item code, which sets the shelf, which
    // refreshes balance and difference.
    connect(edtBarkod, &QLineEdit::editingFinished, this, guarded([this] { edtBarkodExit(); }));
    connect(edtStokKodu, &QLineEdit::textChanged, this, guarded([this] { edtStokKoduChange(); }));
    connect(edtRafKodu, &QLineEdit::textChanged, this, guarded([this] { bakiyeFarkGoster(); }));
    // An unknown shelf code takes the focus back to the edit; an empty one is accepted.
    connect(edtRafKodu, &QLineEdit::editingFinished, this, guarded([this] {
                if (!edtRafKoduExit()) edtRafKodu->setFocus();
            }));
    connect(edtSayilan, &QLineEdit::textChanged, this, guarded([this] { bakiyeFarkGoster(); }));
    connect(btnEkle, &QPushButton::clicked, this, guarded([this] { btnEkleClick(); }));
    connect(btnSeriNo, &QToolButton::clicked, this, guarded([this] { btnSeriNoClick(); }));

    islemleriEkle(
        {{&Saylmayanlar1, "Saylmayanlar1", "Sayılmayanlar", QKeySequence(Qt::Key_F7), [this] { Saylmayanlar1Click(); }},
         {&Bakiyelisaylmayanlarraporu1, "Bakiyelisaylmayanlarraporu1", "Bakiyeli sayılmayanlar raporu", QKeySequence(),
          [this] { Bakiyelisaylmayanlarraporu1Click(); }},
         {&SaymRaporu1, "SaymRaporu1", "Sayım Raporu", QKeySequence(Qt::Key_F8), [this] { SaymRaporu1Click(); }},
         {&SaymRaporuExcel1, "SaymRaporuExcel1", "Sayım Raporu (Excel)", QKeySequence(Qt::SHIFT | Qt::Key_F8),
          [this] { SaymRaporuExcel1Click(); }},
         {&Saylmayanlar0bakiyeolarakgetir1, "Saylmayanlar0bakiyeolarakgetir1",
          "Sayılmayanları \"0\" bakiye olarak ekle", QKeySequence(),
          [this] { Saylmayanlar0bakiyeolarakgetir1Click(); }},
         {},
         {&SaymKabul1, "SaymKabul1", "Sayım Kabul", QKeySequence(Qt::Key_F9), [this] { SaymKabul1Click(); }},
         {},
         {&xtdosyasaktar1, "xtdosyasaktar1", "Txt Dosyasından Verileri Al", QKeySequence(),
          [this] { xtdosyasaktar1Click(); }},
         {&Pdldosyasaktar1, "Pdldosyasaktar1", "Pdl Cihazından Verileri Al", QKeySequence(),
          [this] { Pdldosyasaktar1Click(); }},
         {&PdlDosyaSil1, "PdlDosyaSil1", "Pdl Cihazının Hafızasını Boşalt", QKeySequence(),
          [this] { PdlDosyaSil1Click(); }}});
}

SayimBasligi Tfsayim::baslik() const
{
    SayimBasligi h;
    // An empty dataset in Browse has no row to read, but a new record being typed may also sit in
    // an otherwise empty dataset, hence the look at the state. Without a row the caller gets a
    // default header.
    if (!SAYIMM.Active() || (SAYIMM.IsEmpty() && SAYIMM.State() == DataSetState::Browse)) return h;
    h.fisno = SAYIMM.FieldByName(QStringLiteral("FISNO")).asFloat();
    h.depoKod = SAYIMM.FieldByName(QStringLiteral("DEPOKOD")).asString();
    h.tarih = SAYIMM.FieldByName(QStringLiteral("TARIH")).asDateTime();
    return h;
}

void Tfsayim::MasterShow()
{
    // The order matters: the connection is bound, the lookups opened and the line fields made
    // before FieldByName can find a field to hang a handler on. The handlers are in place before
    // the base class shows the form.
    Database& db = verileriBagla();
    baslikAramalariniKur();
    sorgulariAc();
    sayim.alanlariYap(db);
    // The depot list is read again here, so that the label beside the code can also show a depot
    // added after the form was opened.
    SAYIMM.FieldByName(QStringLiteral("DEPOKOD")).OnValidate = [this](Field& f) {
        koduDenetle(QStringLiteral("DEPO"), QStringLiteral("DEPOKOD"), f.asString());
        depo.Refresh();
    };
    // The name beside the code shows what the lookup reads now.
    SAYIMM.FieldByName(QStringLiteral("DEPOKOD")).OnChange = [this](Field&) { lookupLabelsRefresh(this); };
    // A line's item and shelf are ones that are there.
    for (const auto& [alan, tablo] : {std::pair{"STOKKOD", "STOK"}, std::pair{"RAFKODU", "STOKRAF"}})
        sayim.satirlar.FieldByName(QLatin1String(alan)).OnValidate = [this, alan, tablo](Field& f) {
            // Skipped while the program fills the buffer, so loading a count does not query the
            // database for every line's codes.
            if (!sayim.SatirYukleniyor) koduDenetle(QLatin1String(tablo), QLatin1String(alan), f.asString());
        };

    satirSekli(*DBGrid2, QStringLiteral("L_SAYIM"));
    // A view does not own the delegates set on its columns, so the grid is made their parent and
    // frees them. Columns missing from the current layout give a negative index and are passed
    // over.
    for (const char* a : {"STOKKOD", "STOKADI", "DEPOMIK", "DEPOFARK", "TUTAR"})
        if (const int c = DBGrid2->columnOf(QLatin1String(a)); c >= 0)
            DBGrid2->view()->setItemDelegateForColumn(c, new SaltOkunur(DBGrid2));
    for (const char* a : {"RAFKODU", "KALITEKOD", "OZELKOD", "DOVKOD", "LOTNO"})
        if (DBGrid2->columnOf(QLatin1String(a)) >= 0)
            DBGrid2->setColumnButton(QLatin1String(a), [this, alan = QString::fromLatin1(a)] { DBGrid2EditButtonClick(alan); });
    // A count, price or rate typed into a line recomputes its difference and amounts.
    for (const char* a : {"DEPOSAY", "DOVKUR", "FIYAT"})
        sayim.satirlar.FieldByName(QLatin1String(a)).OnChange = [this](Field&) {
            // While SatirYukleniyor is set, values are written as a block and must not trigger a
            // calculation field by field.
            if (!sayim.SatirYukleniyor) sayim.satirHesapla();
        };
    // Another header row brings other names and may bring the lot column back, so both are put
    // right after each move.
    SAYIMM.AfterScroll = [this](DataSet&) {
        lotNoGizle();
        lookupLabelsRefresh(this);
    };

    Tfmastdet2::MasterShow();
    // From here on the line handlers above act on what the user types, since they do nothing while
    // this flag is set.
    sayim.SatirYukleniyor = false;
    sayim.SatirEklemeIzni = false;
    lotNoGizle();
    bakiyeFarkGoster();
    // Without a list page the form starts directly on the entry, so the serial numbers are read
    // here.
    if (!listTabVisible()) topluserino2Oku(tmpTopSerino, sayim.satirlar, true);
}

// The column is hidden, not removed, so its field and its list button stay in place. Called again
// after scrolling and page changes, which may show it anew.
void Tfsayim::lotNoGizle()
{
    if (const int c = DBGrid2->columnOf(QStringLiteral("LOTNO")); c >= 0) DBGrid2->view()->setColumnHidden(c, true);
}

void Tfsayim::TabSheet1Show()
{
    Tfmastdet2::TabSheet1Show();
    // Reading happens after the base class has done its part, so that baslik() describes the
    // record now shown. A record opened as new skips the serial numbers.
    sayim.SayimSatirlariOku();
    if (!YeniKayitModu) topluserino2Oku(tmpTopSerino, sayim.satirlar, true);
    lotNoGizle();
}

void Tfsayim::dSetNewRecord()
{
    Tfmastdet2::dSetNewRecord();
    // The number is set before satirlariOku runs: the buffers are then read for the new count, and
    // the lines of the one shown before do not stay under it.
    SAYIMM.FieldByName(QStringLiteral("FISNO"))
        .setValue(u4NumaraAl(QStringLiteral("SAYIMFIS"), QStringLiteral("SAYIMM"), QStringLiteral("FISNO")));
    // Midnight is set on purpose, so the count's date carries no time of day.
    SAYIMM.FieldByName(QStringLiteral("TARIH")).setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    belge.satirlariOku();
}

void Tfsayim::saveQuestions()
{
    Tfmastdet2::saveQuestions();
    const SayimBasligi h = baslik();
    // The questions run from the depot check through missing fields to the period check, and each
    // refusal ends the save before anything is written. A depot code made of blanks counts as
    // missing, as does number 0.
    if (!sayimDepoBos(*Baglanti, h.fisno, h.depoKod)) Abort();
    if (h.fisno == 0 || h.depoKod.trimmed().isEmpty() || !h.tarih.isValid()) {
        u4Mesaj(QStringLiteral("Eksik bilgi girdiniz"), QStringLiteral("Uyarı"), 2);
        Abort();
    }
    if (!u4DonemKontrol(h.tarih)) Abort();
    // Only a warning; asked before the save's transaction.
    sayim.SayimSeriTekrarKontrol();
}

void Tfsayim::dSetBeforePost()
{
    Tfmastdet2::dSetBeforePost();
    const SayimBasligi h = baslik();
    // Again inside the save: another user may have saved a count of the depot meanwhile.
    if (!sayimDepoBos(*Baglanti, h.fisno, h.depoKod)) Abort();
    DataSet& s = sayim.satirlar;
    // A value still in the cell editor goes into the row first, then the open row is posted;
    // otherwise the last typed count could be missing from the check and the save.
    DBGrid2->commitEditor();
    if (kayitDuzenleniyor(s)) s.Post();
    if (s.IsEmpty()) reddet(QStringLiteral("Sayim hareket bilgileri girilmemiş"));
    {
        // Both guards undo themselves on every way out of this block, also when a refusal leaves
        // it early: the flag returns to its old value and the grid is refreshed again.
        const QScopedValueRollback<bool> bitti(sayim.SatirYukleniyor, true);
        s.DisableControls();
        const auto ac = qScopeGuard([&s] { s.EnableControls(); });
        const Field& stok = s.FieldByName(QStringLiteral("STOKKOD"));
        const Field& say = s.FieldByName(QStringLiteral("DEPOSAY"));
        for (int r = 0; r < s.RecordCount(); ++r) {
            // setRecNo counts from 1 and rowValue from 0: with r = 0 the first row is edited
            // through record number 1 and checked as row 0.
            s.setRecNo(r + 1);
            s.Edit();
            // The header decides: depot and date are copied into each line, so changing them on
            // the header after lines were entered still gives matching lines.
            s.FieldByName(QStringLiteral("DEPOKOD")).setValue(h.depoKod);
            s.FieldByName(QStringLiteral("TARIH")).setValue(h.tarih);
            s.Post();
            // A count of 0 is a valid result and passes; only a null count, one never entered, is
            // refused, together with a blank item code.
            if (s.rowValue(r, stok).toString().trimmed().isEmpty() || s.rowValue(r, say).isNull())
                reddet(QStringLiteral("Sayim hareket bilgilerinde eksik var"));
        }
    }
    // If the serial numbers cannot be saved, the abort comes before the lines are written.
    if (!topluserino2Kaydet(tmpTopSerino, s, true)) Abort();
    sayim.SayimSatirlariKaydet();
    // Read back so that the buffer shows what the database now holds.
    sayim.SayimSatirlariOku();
}

void Tfsayim::dSetBeforeDelete()
{
    Tfmastdet2::dSetBeforeDelete();
    // The period is checked before anything is removed. The serial numbers go first, while the
    // line buffer they are found through is still filled; then the lines of this number are
    // deleted.
    if (!u4DonemKontrol(baslik().tarih)) Abort();
    topluserino2Sil(tmpTopSerino, sayim.satirlar, true);
    Baglanti->exec(QStringLiteral("delete from SAYIM where FISNO=:F"), {{QStringLiteral("F"), baslik().fisno}});
}

void Tfsayim::dSourceStateChange()
{
    Tfmastdet2::dSourceStateChange();
    btnSeriNo->setEnabled(editing());
}

bool Tfsayim::FormClose()
{
    // The base class may keep the form open. The header dataset is closed only when no edit is
    // pending.
    if (!Tfmastdet2::FormClose()) return false;
    if (SAYIMM.Active() && !editing()) SAYIMM.Close();
    return true;
}

// --- The entry panel ----------------------------------------------------------------------

void Tfsayim::edtBarkodExit()
{
    const QString barkod = edtBarkod->text();
    // btnEkleClick asks isModified to see whether the barcode still needs resolving; clearing the
    // mark here prevents a second lookup that could overwrite an item code chosen since.
    edtBarkod->setModified(false);
    if (barkod.trimmed().isEmpty()) return;
    const QVariant kod = Baglanti->scalar(QStringLiteral("select STOKKOD from STOKBARKOD where STBARKOD=:B"),
                                          {{QStringLiteral("B"), barkod}});
    // A barcode with no entry is taken as the item code itself, so the field accepts either one.
    edtStokKodu->setText(kod.isNull() ? barkod : kod.toString());
}

void Tfsayim::edtStokKoduChange()
{
    const QString kod = edtStokKodu->text();
    // Proposes the shelf on the item's card. An empty code asks nothing of the database and clears
    // the shelf.
    const QVariant raf = kod.trimmed().isEmpty()
                             ? QVariant()
                             : Baglanti->scalar(QStringLiteral("select RAFKODU from STOK where STOKKOD=:K"),
                                                {{QStringLiteral("K"), kod}});
    edtRafKodu->setText(raf.toString());
    // Called directly as well, because setText sends no signal when the shelf stays the same, and
    // the balance would then still belong to the previous item.
    bakiyeFarkGoster();
}

bool Tfsayim::edtRafKoduExit()
{
    const QString raf = edtRafKodu->text();
    return raf.trimmed().isEmpty() || kodKayitli(QStringLiteral("STOKRAF"), QStringLiteral("RAFKODU"), raf);
}

void Tfsayim::bakiyeFarkGoster()
{
    if (!Baglanti || !SAYIMM.Active()) {
        lblBakiye->clear();
        lblFark->clear();
        // NaN marks that no balance is known; btnEkleClick tests for it, which a plain 0 would not
        // allow, since 0 is a real balance.
        m_bakiye = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    const auto [bakiye, fark] = sayim.SayimBakiyeFarkHesapla(edtStokKodu->text(), edtRafKodu->text(), edtSayilan->value());
    m_bakiye = bakiye;
    lblBakiye->setText(sayiMetni(bakiye));
    lblFark->setText(sayiMetni(fark));
}

void Tfsayim::btnEkleClick()
{
    // What leaving the edits would have done: the barcode into the code, the shelf checked.
    if (edtBarkod->isModified()) edtBarkodExit();
    // An unknown shelf stops the adding here, with the entries left as they are.
    if (!edtRafKoduExit()) {
        edtRafKodu->setFocus();
        return;
    }
    // Moving the focus makes the edit that held it finish, so its handler runs before the values
    // are read. Two steps are needed because a focus already in edtBarkod would not move
    // otherwise; it ends there, ready for the next item.
    edtStokKodu->setFocus();
    edtBarkod->setFocus();
    if (std::isnan(m_bakiye)) {
        u4Uyari(QStringLiteral("'%1' geçerli bir sayı değil").arg(lblBakiye->text()));
        return;
    }
    // When the line is not added, the entries stay for the user to correct. After success,
    // clearing the item code also empties the shelf and refreshes the balance through
    // edtStokKoduChange.
    if (!sayim.SayimSatirEkle(edtStokKodu->text(), edtRafKodu->text(), QString(), edtSayilan->value(), m_bakiye, true,
                              true))
        return;
    edtStokKodu->clear();
    edtBarkod->clear();
    edtRafKodu->clear();
    edtSayilan->setValue(0);
}

void Tfsayim::btnSeriNoClick()
{
    if (!editing()) return;
    // The open cell is written to the line first, so the serial number window works with the count
    // just typed.
    DBGrid2->commitEditor();
    topluserino2Ac(tmpTopSerino, sayim.satirlar);
}

void Tfsayim::DBGrid2EditButtonClick(const QString& alan)
{
    DataSet& s = sayim.satirlar;
    if (s.IsEmpty() || !editing()) return;
    const QString a = alan.toUpper();
    struct Liste {
        const char* tablo;
        const char* anahtar;
        QString filtre;
    } l{"", "", QString()};
    // OKOD serves two columns, told apart by the FALAN filter: 'KALITE' for quality, 'STHAR' for
    // the special code. Lots are limited to the line's own item, whose code is quoted because it
    // becomes part of the filter text. A column not named here opens no list.
    if (a == QLatin1String("DOVKOD")) l = {"DOVIZ", "DOVKOD", QString()};
    else if (a == QLatin1String("KALITEKOD")) l = {"OKOD", "OKOD", QStringLiteral("FALAN='KALITE'")};
    else if (a == QLatin1String("LOTNO"))
        l = {"STOKLOT", "LOTNO",
             QStringLiteral("STOKKOD=") + Baglanti->dialect().quoteLiteral(s.FieldByName(QStringLiteral("STOKKOD")).asString())};
    else if (a == QLatin1String("RAFKODU")) l = {"STOKRAF", "RAFKODU", QString()};
    else if (a == QLatin1String("OZELKOD")) l = {"OKOD", "OKOD", QStringLiteral("FALAN='STHAR'")};
    else return;
    QString secilen;
    u4listAc(QLatin1String(l.tablo), l.filtre, QString(), QLatin1String(l.anahtar), QLatin1String(l.anahtar), QString(), &s,
             s.FieldByName(alan).asString(), QString(), QString(), secilen);
    // The line goes into edit only once something is picked, so leaving the list without a choice
    // does not change it.
    if (secilen.isEmpty()) return;
    DBGrid2->commitEditor();
    if (s.State() == DataSetState::Browse) s.Edit();
    s.FieldByName(alan).setValue(secilen);
}

// --- Acceptance -----------------------------------------------------------------------------

void Tfsayim::SaymKabul1Click()
{
    // Acceptance works on the stored count, so the form must be saved first; the number, the
    // period and the user's answer are checked before anything is written.
    if (!kaydedilmis()) return;
    const SayimBasligi h = baslik();
    if (h.fisno <= 0) return;
    if (!u4DonemKontrol(h.tarih)) return;
    u4Uyari(QStringLiteral("Sayım kabul yapmadan önce gerekli raporları alınız"));
    if (u4Mesaj(QStringLiteral("Sayım kabul yapacak mısınız ?"), QStringLiteral("Dikkat"), 1) != mrYes) return;
    // A result of 0 or less leaves the form as it was. Otherwise the buffers are emptied and the
    // header closed before the list is read again, so nothing of the accepted count stays open for
    // editing.
    if (sayimKabulYaz(*Baglanti, h.fisno) <= 0) return;
    sayim.satirlar.clearRows();
    tmpTopSerino.clearRows();
    if (SAYIMM.Active()) SAYIMM.Close();
    showPage(TabSheet2);
    requeryList(false);
}

// --- Reports and uncounted items ---------------------------------------------------------------

void Tfsayim::raporYazdir(const QString& kod, const QString& baslikMetni, DataSet& veri)
{
    RaporYazdirIstegi r;
    r.RaporAdi = baslikMetni;
    r.DizaynKodu = kod;
    // The dataset is passed by pointer and stays the caller's. For the query reports it is a local
    // of the click handler, so the print routine must be done with it on return.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &veri}};
    r.Parametreler = {{QStringLiteral("BASLIK"), baslikMetni}};
    r.Owner = this;
    veri.First();
    raporYazdirSeam()(r);
}

void Tfsayim::Saylmayanlar1Click()
{
    if (!kaydedilmis()) return;
    QueryDataSet q(Baglanti, sayilmayanlarSql());
    q.Open();
    raporYazdir(QStringLiteral("sayim3"), QStringLiteral("Depo Sayılmayan Ürünler Raporu"), q);
}

void Tfsayim::Bakiyelisaylmayanlarraporu1Click()
{
    if (!kaydedilmis()) return;
    QueryDataSet q(Baglanti, bakiyeliSayilmayanlarSql());
    // The depot comes from the saved header, and the query is opened only after its parameter is
    // set.
    q.Parameters = {{QStringLiteral("DEPOKOD"), baslik().depoKod}};
    q.Open();
    raporYazdir(QStringLiteral("sayim1"), QStringLiteral("Bakiyeli Sayılmayanlar Raporu"), q);
}

void Tfsayim::SaymRaporu1Click()
{
    // raporYazdir moves to the first row, so the user's line is remembered and restored. The
    // report prints the buffer, including lines not yet saved.
    const DataSet::Bookmark b = sayim.satirlar.GetBookmark();
    raporYazdir(QStringLiteral("sayim2"), QStringLiteral("Depo Sayım Listesi"), sayim.satirlar);
    sayim.satirlar.GotoBookmark(b);
}

void Tfsayim::SaymRaporuExcel1Click()
{
    if (!u4AltYetkiKontrol(QStringLiteral("M_YTK"), QStringLiteral("YTK_EXCEL"), true)) return;
    ExcelAktar(&sayim.satirlar, DBGrid2);
}

void Tfsayim::Saylmayanlar0bakiyeolarakgetir1Click()
{
    if (!kaydedilmis()) return;
    // The zero lines are added on the database under the saved header, not in the buffer; the
    // reread makes them visible.
    sayimSifirSatirlariEkle(*Baglanti, baslik());
    sayim.SayimSatirlariOku();
}

// --- Terminal and count files -------------------------------------------------------------------

void Tfsayim::kayitlariAktar(const QStringList& kayitlar, const QString& alanTanimi)
{
    QList<PdlAlan> alanlar;
    QString hatali;
    // A field definition that cannot be read stops the import before any line is added, and the
    // faulty part is shown to the user. Otherwise the records are joined by line breaks and split
    // at ";" by that definition.
    if (!pdlAlanTanimiOku(alanTanimi, alanlar, &hatali)) {
        u4Uyari(QStringLiteral("Hatalı alan tanımı: ") + hatali);
        return;
    }
    sayimKayitlariniEkle(sayim, pdlKayitlari(kayitlar.join(u'\n'), alanlar, QStringLiteral(";")), alanlar);
}

void Tfsayim::Pdldosyasaktar1Click()
{
    QStringList satirlar;
    if (!PdlVeriAl(satirlar)) return;
    // The terminal's rows are written to a file and read back from it, so they go through the same
    // steps as a text file. The file stays in the folder after the import.
    const QString dosya = QDir(session().GenelKlasor).filePath(QStringLiteral("sayimpdl.txt"));
    sayimPdlDosyasiYaz(dosya, satirlar);
    kayitlariAktar(sayimDosyasiOku(dosya), sayimAlanTanimi());
}

void Tfsayim::xtdosyasaktar1Click()
{
    // The parameter SAYIM_PATH gives the starting place; an empty result means that no file was
    // chosen and ends the command quietly.
    const QString dosya = sayimDosyaSecSeam()(this, u4ParamOku(QStringLiteral("SAYIM_PATH")));
    if (dosya.isEmpty()) return;
    if (!QFile::exists(dosya)) {
        u4Uyari(QStringLiteral("Dosya bulunamadı"));
        return;
    }
    kayitlariAktar(sayimDosyasiOku(dosya), sayimAlanTanimi());
}

void Tfsayim::PdlDosyaSil1Click()
{
    PdlVeriSil();
}

Tfsayim* sayimAc()
{
    return openForm<Tfsayim>({});
}

void declareSayim()
{
    declareForm<Tfsayim>();
    // The terminal's field loop under a modal window: no command of the form can start meanwhile.
    pdlIlerlemeSeam() = [](int toplam) -> PdlIlerleme {
        // The returned callback shares ownership of the dialog, which therefore lives until the
        // last copy of the callback is gone. The maximum is at least 1, because Qt shows a range
        // of 0 to 0 as an endless busy bar.
        auto dlg = std::make_shared<QProgressDialog>(QStringLiteral("Pdl cihazından veriler alınıyor..."),
                                                     QStringLiteral("İptal"), 0, qMax(toplam, 1));
        dlg->setObjectName(QStringLiteral("PdlIlerleme"));
        dlg->setWindowTitle(QStringLiteral("Pdl Veri Alımı"));
        dlg->setWindowModality(Qt::ApplicationModal);
        // Shown at once; by default Qt would wait and might not show it for a short transfer.
        dlg->setMinimumDuration(0);
        dlg->setValue(0);
        // Returns false once the user has cancelled, which tells the transfer loop to stop. The
        // total may change on the way, so the maximum is set before the value.
        return [dlg](int yapilan, int hepsi) {
            dlg->setMaximum(qMax(hepsi, 1));
            dlg->setValue(yapilan);
            return !dlg->wasCanceled();
        };
    };
}

} // namespace vx
