/*
 * Collects invoices as rows of the data set fatura, splits a typed amount into net and VAT, and on
 * Tamam appends the result to the voucher as lines. An edit travels from the grid into fatura,
 * then through ds to dsDataChange and edtcolumn_exit, which checks account codes or calls
 * faturaTutarHesapla and writes the amounts back. m_kuralda is raised during those writes so that
 * they do not set off the rules again. FormShow has to run before the dialog is used, since it
 * opens fatura and adds the first row. The voucher is held by reference and must outlive the
 * dialog.
 */
#include "ledger/mhfaturagiris.h"

#include "framework/plainform.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/u4alan.h"
#include "core/u4genel.h"
#include "core/u4liste.h"
#include "core/u4yazi.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/u4listac.h"
#include "ledger/hesapsatirlari.h"
#include "ledger/mhfisgirisi.h"
#include "reporting/modalform.h"

#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QToolButton>

namespace vx {

namespace {

TfmhFaturaGiris* fmhFaturaGiris = nullptr;

const QString kHesap = QStringLiteral("HESAP"), kHesap2 = QStringLiteral("HESAP2"), kHesap3 = QStringLiteral("HESAP3");

double yuvarla(double v)
{
    return u4Yuvarla(2, v);
}

bool hesapAlani(const QString& ad)
{
    return ad == kHesap || ad == kHesap2 || ad == kHesap3;
}

} // namespace

QString faturaTutarHesapla(FaturaTutarlari& t, const QString& FieldName)
{
    const QString ad = FieldName.toUpper();
    // A new rate clears the three amounts instead of recalculating them, so the rate has to be
    // entered before the amounts.
    if (ad == QLatin1String("KDV")) {
        t.KDVSTUTAR = t.KDVTUTARI = t.KDVTUTAR = 0;
    } else if (ad == QLatin1String("KDVTUTAR")) {
        // A rate of -100 would make the divisor KDV + 100 zero. A gross amount other than 0 is
        // refused and reset, and a gross of 0 simply gives a net of 0 below.
        if (t.KDV == -100 && t.KDVTUTAR != 0) {
            t.KDVTUTAR = 0;
            return QStringLiteral("KDV oranı -100 iken KDV'li tutar girilemez");
        }
        // The net is taken out of the gross and the VAT is then worked out from the rounded net.
        // With a rate of 20 and a gross of 120, the net is 120 * 100 / 120 = 100 and the VAT 20 *
        // 100 / 100 = 20.
        t.KDVSTUTAR = t.KDV == -100 ? 0 : yuvarla(t.KDVTUTAR * 100 / (t.KDV + 100));
        t.KDVTUTARI = yuvarla(t.KDV * t.KDVSTUTAR / 100);
    } else if (ad == QLatin1String("KDVSTUTAR")) {
        // Here the net is the fixed value: a net of 100 at a rate of 20 gives a gross of 120 and a
        // VAT of 20.
        t.KDVTUTAR = yuvarla(t.KDV / 100 * t.KDVSTUTAR + t.KDVSTUTAR);
        t.KDVTUTARI = yuvarla(t.KDVSTUTAR * t.KDV / 100);
    } else if (ad == QLatin1String("KDVTUTARI")) {
        // Without a rate there is no VAT: the net stays the gross.
        if (t.KDV == 0) {
            // This branch also keeps the division by KDV below from meeting a zero rate. With a
            // net of 50 and a typed VAT of 10, the VAT goes back to 0, the gross becomes 50 and a
            // refusal text is returned; a typed 0 is accepted silently.
            const bool red = t.KDVTUTARI != 0;
            t.KDVTUTARI = 0;
            t.KDVTUTAR = t.KDVSTUTAR;
            return red ? QStringLiteral("KDV oranı 0 iken KDV tutarı girilemez") : QString();
        }
        // The VAT is the fixed value here, so a net already in the row is overwritten. A VAT of 20
        // at a rate of 20 gives a net of 100 and a gross of 120.
        t.KDVSTUTAR = yuvarla(t.KDVTUTARI * 100 / t.KDV);
        t.KDVTUTAR = t.KDVSTUTAR + t.KDVTUTARI;
    }
    return QString();
}

TfmhFaturaGiris::TfmhFaturaGiris(MuhasebeFisi& Fis_, const QString& FisTuru_, QWidget* parent)
    : QDialog(parent), Fis(Fis_), FisTuru(FisTuru_)
{
    setObjectName(QStringLiteral("fmhFaturaGiris"));
    setWindowTitle(QStringLiteral("Fatura Girişi"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    ToolBar1 = tamamCikisBar(this, ToolButton1, ToolButton3, "ToolButton1", "ToolButton3", QStringLiteral("Tamam"));
    ToolButton3->setText(QStringLiteral("Çıkış"));
    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->groupPanel()->hide();
    stackBarOverPanel(*this, ToolBar1, cxGrid1);
    resize(860, 320);

    const auto alan = [this](const char* ad, QChar tip, int boy, const QString& baslik) {
        Field& f = fatura.addField(QLatin1String(ad), tip, boy);
        if (!baslik.isEmpty()) f.DisplayLabel = baslik;
    };
    // The order of these fields is also the order of the grid's columns, because the loop below
    // builds one column per field.
    alan("KDV", u'F', 0, QStringLiteral("KDV %"));
    alan("HESAP", u'V', 20, QString());
    alan("KDVTUTAR", u'F', 0, QStringLiteral("KDV'li Tutar"));
    alan("HESAP2", u'V', 20, QStringLiteral("Hesap"));
    alan("KDVSTUTAR", u'F', 0, QStringLiteral("KDV'siz Tutar"));
    alan("HESAP3", u'V', 20, QStringLiteral("Hesap"));
    alan("KDVTUTARI", u'F', 0, QStringLiteral("KDV Tutarı"));
    fatura.OnNewRecord = [this](DataSet&) { faturaNewRecord(); };
    fatura.AfterOpen = [](DataSet& d) { u4AlanFormatla(d); };
    ds.setDataSet(&fatura);
    ds.OnDataChange = [this](DataSource&, const Field* f) { dsDataChange(f); };

    GridDef d;
    for (int i = 0; i < fatura.fieldCount(); ++i) {
        const Field& f = fatura.field(i);
        d.columns << GridColumnDef{f.caption(), f.FieldName};
        d.columns.back().width = f.DataType == u'F' && f.FieldName != QLatin1String("KDV") ? 120 : 100;
    }
    // This relies on KDV being the first field. The loop gave it 100 like the account columns,
    // while the amounts got 120.
    d.columns.front().width = 60;
    cxGrid1->setGridDef(d);

    connect(ToolButton1, &QToolButton::clicked, this, guarded([this] { ToolButton1Click(); }));
    connect(ToolButton3, &QToolButton::clicked, this, guarded([this] { ToolButton3Click(); }));
    cxGrid1->OnEditKeyDown = [this](QKeyEvent* e) { return cxGrid1DBTableView1EditKeyDown(e); };
    cxGrid1->view()->installEventFilter(this);
}

TfmhFaturaGiris::~TfmhFaturaGiris()
{
    // ds and fatura are members and are destroyed before the child grid. The handler is cleared
    // first so that detaching the data set cannot call back into a dialog being torn down, and the
    // grid is then released from fatura.
    ds.OnDataChange = nullptr;
    ds.setDataSet(nullptr);
    cxGrid1->setDataSet(nullptr);
}

bool TfmhFaturaGiris::kasaFisi() const
{
    return FisTuru == QLatin1String("52") || FisTuru == QLatin1String("53");
}

void TfmhFaturaGiris::FormShow()
{
    // The lambda copies the field name because the loop variable is gone by the time a column
    // button is pressed.
    for (const QString& alan : {kHesap, kHesap2, kHesap3})
        cxGrid1->setColumnButton(alan, [this, alan] { hesapSec(alan); });
    fatura.Open();
    cxGrid1->setDataSet(&fatura);
    cxGrid1->setEditable(true);
    addInvoiceRow();
}

void TfmhFaturaGiris::faturaNewRecord()
{
    // The defaults are written with the rules silenced; otherwise setting KDV would run the rate
    // rule, and the account would go through the code checks.
    const QScopedValueRollback<bool> sessiz(m_kuralda, true);
    bool ok = false;
    // A decimal comma is turned into a point before conversion, so "18,5" is read as 18.5. Text
    // that is not a number gives a rate of 0.
    const double kdv = u4ParamOku(QStringLiteral("KDV")).trimmed().replace(u',', u'.').toDouble(&ok);
    fatura.FieldByName(QStringLiteral("KDV")).setValue(ok ? kdv : 0.0);
    // Type 54 starts with an empty HESAP, while the other types take the account from the
    // parameter MUH_KASAKODU.
    if (FisTuru != QLatin1String("54"))
        fatura.FieldByName(kHesap).setValue(u4ParamOku(QStringLiteral("MUH_KASAKODU")));
}

QString TfmhFaturaGiris::cmb_HESAPCustomDlg(const QString& FieldName) const
{
    return FieldName == kHesap && kasaFisi() ? QStringLiteral("0") : QStringLiteral("2");
}

void TfmhFaturaGiris::hesapSec(const QString& FieldName)
{
    QString sonuc;
    u4listAc(QStringLiteral("MHHESAPPLAN"), QString(), QString(), QStringLiteral("HESAPKODU"), QStringLiteral("HESAPKODU"),
             QString(), &fatura, fatura.FieldByName(FieldName).asString(), cmb_HESAPCustomDlg(FieldName), QString(), sonuc);
    // An empty result leaves the row as it was. For a chosen code the row is put into edit state
    // first if it is only being browsed, and the write is made without raising m_kuralda, so the
    // account checks are not silenced.
    if (sonuc.isEmpty()) return;
    if (fatura.State() == DataSetState::Browse) fatura.Edit();
    fatura.FieldByName(FieldName).setValue(sonuc);
}

void TfmhFaturaGiris::dsDataChange(const Field* f)
{
    if (f && f->isData() && !m_kuralda) edtcolumn_exit(f->FieldName, f->value());
}

void TfmhFaturaGiris::edtcolumn_exit(const QString& FieldName, const QVariant& Value)
{
    if (m_kuralda) return;
    // The rollback restores the flag on each of the early returns below and also when an exception
    // is thrown.
    const QScopedValueRollback<bool> sessiz(m_kuralda, true);
    const QString ad = FieldName.toUpper();
    const auto fld = [this](const QString& f) -> Field& { return fatura.FieldByName(f); };
    if (hesapAlani(ad)) {
        const QString kod = Value.toString();
        if (kod.isEmpty()) return;
        if (!codeInTable(QStringLiteral("MHHESAPPLAN"), QStringLiteral("HESAPKODU"), kod)) return;
        if (!u4HesapKodKontrol(kod, true)) return fld(ad).setValue(QString());
        // On types 52 and 53 the total goes to the HESAP side as one line, so a cash account is
        // turned away in HESAP2 and HESAP3. HESAP itself is exempt.
        if (kasaFisi() && ad != kHesap && TfmhFisGririsi::kasaHesabi(kod)) {
            u4Uyari(QStringLiteral("Lütfen kasa hesabı seçmeyiniz"));
            fld(ad).setValue(QString());
        }
        return;
    }
    if (ad != QLatin1String("KDV") && ad != QLatin1String("KDVTUTAR") && ad != QLatin1String("KDVSTUTAR")
        && ad != QLatin1String("KDVTUTARI"))
        return;
    // The values are matched to the struct's members by position: rate, gross, net, VAT.
    // Reordering the members of FaturaTutarlari would mix up the amounts without a compile error.
    FaturaTutarlari t{fld(QStringLiteral("KDV")).asFloat(), fld(QStringLiteral("KDVTUTAR")).asFloat(),
                      fld(QStringLiteral("KDVSTUTAR")).asFloat(), fld(QStringLiteral("KDVTUTARI")).asFloat()};
    const QString red = faturaTutarHesapla(t, ad);
    // The amounts are written back after a refusal too, so the row shows the reset value before
    // the warning appears.
    fld(QStringLiteral("KDVTUTAR")).setValue(t.KDVTUTAR);
    fld(QStringLiteral("KDVSTUTAR")).setValue(t.KDVSTUTAR);
    fld(QStringLiteral("KDVTUTARI")).setValue(t.KDVTUTARI);
    if (!red.isEmpty()) u4Uyari(red);
}

bool TfmhFaturaGiris::cxGrid1DBTableView1EditKeyDown(QKeyEvent* e)
{
    if (!cxGrid1->model()->Editable) return true;
    // Enter on the numeric keypad carries KeypadModifier, so that modifier is allowed. Enter with
    // Shift, Ctrl or Alt, like other keys, is left to the editor.
    if ((e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) || (e->modifiers() & ~Qt::KeypadModifier)) return false;
    // The typed value goes into the row, the focus to the next editable column (after the
    // last back to the first), and the row is posted.
    cxGrid1->commitEditor();
    QAbstractItemView* v = cxGrid1->view();
    QAbstractItemModel* m = v->model();
    const QModelIndex cur = v->currentIndex();
    const int row = cur.isValid() ? cur.row() : 0;
    // Column 0 is the fallback when no editable column follows. From HESAP3 in column 5 the search
    // finds column 6; from column 6 the loop does not run and the focus returns to column 0.
    int hedef = 0;
    for (int c = (cur.isValid() ? cur.column() : -1) + 1; c < m->columnCount(); ++c)
        if (!cxGrid1->view()->isColumnHidden(c) && (m->flags(m->index(row, c)) & Qt::ItemIsEditable)) {
            hedef = c;
            break;
        }
    if (fatura.State() == DataSetState::Edit || fatura.State() == DataSetState::Insert) fatura.Post();
    v->setCurrentIndex(m->index(row, hedef));
    return true;
}

void TfmhFaturaGiris::addInvoiceRow()
{
    if (fatura.State() == DataSetState::Edit || fatura.State() == DataSetState::Insert) fatura.Post();
    // Posted with its defaults: the grid shows a row only once it is stored.
    fatura.Append();
    fatura.Post();
}

bool TfmhFaturaGiris::eventFilter(QObject* o, QEvent* e)
{
    if (o == cxGrid1->view() && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        // Down adds a row only when there is none below: on record 3 of 3 it adds a fourth, while
        // on record 2 of 3 the key goes on to the grid. Insert adds one from any row.
        const bool sonSatir = fatura.State() == DataSetState::Insert || fatura.RecNo() >= fatura.RecordCount();
        if ((k->key() == Qt::Key_Down && sonSatir) || k->key() == Qt::Key_Insert) {
            runGuarded([this] { addInvoiceRow(); });
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfmhFaturaGiris::ToolButton1Click()
{
    // The value still in the cell editor and the row still being edited have to be stored first,
    // because the code below reads the stored rows.
    cxGrid1->commitEditor();
    if (fatura.State() == DataSetState::Edit || fatura.State() == DataSetState::Insert) fatura.Post();
    DataSet& h = Fis.fisSatirlari();
    const auto deger = [&h](const char* f, const QVariant& v) { h.FieldByName(QLatin1String(f)).setValue(v); };
    const auto satirBitir = [&h] {
        if (h.State() == DataSetState::Edit || h.State() == DataSetState::Insert) h.Post();
    };
    const auto ekle = [&](const QString& hesap, const char* taraf, double tutar) {
        h.Append();
        deger("HESAPKODU", hesap);
        deger(taraf, tutar);
        satirBitir();
    };
    // Every value written runs the voucher's line rules (the other side cleared, local amounts).
    Fis.satirKurallari(true);
    // This comes before the record count is tested below, so a line dropped here cannot be picked
    // as the one that receives the total.
    Fis.dropUntouchedFirstLine();
    satirBitir();
    const bool tahsil = FisTuru == QLatin1String("52"), tediye = FisTuru == QLatin1String("53");
    const auto alan = [this](int r, const char* f) { return fatura.rowValue(r, fatura.FieldByName(QLatin1String(f))); };
    if (tahsil || tediye) {
        double toplam = 0;
        for (int r = 0; r < fatura.RecordCount(); ++r) toplam += alan(r, "KDVTUTAR").toDouble();
        const char* taraf = tahsil ? "BORC" : "ALACAK";
        // Types 52 and 53 carry the sum of the gross amounts on one line, as BORC for 52 and
        // ALACAK for 53. If the voucher has lines, the sum is added to the first: BORC 300 with
        // invoices of 120 and 60 becomes 480. Otherwise a new line is made with the HESAP of the
        // last invoice row.
        if (h.RecordCount() > 0) {
            h.First();
            h.Edit();
            deger(taraf, h.FieldByName(QLatin1String(taraf)).asFloat() + toplam);
            satirBitir();
        } else if (fatura.RecordCount() > 0) {
            ekle(alan(fatura.RecordCount() - 1, "HESAP").toString(), taraf, toplam);
        }
    }
    // Net and VAT go to the side opposite the gross. An invoice of 120 at a rate of 20 on type 54
    // gives BORC 120 on HESAP, ALACAK 100 on HESAP2 and ALACAK 20 on HESAP3, so its lines balance.
    const char* karsi = tediye ? "BORC" : "ALACAK";
    for (int r = 0; r < fatura.RecordCount(); ++r) {
        if (FisTuru == QLatin1String("54")) ekle(alan(r, "HESAP").toString(), "BORC", alan(r, "KDVTUTAR").toDouble());
        ekle(alan(r, "HESAP2").toString(), karsi, alan(r, "KDVSTUTAR").toDouble());
        ekle(alan(r, "HESAP3").toString(), karsi, alan(r, "KDVTUTARI").toDouble());
    }
    accept();
}

void TfmhFaturaGiris::ToolButton3Click()
{
    reject();
}

void mhFaturaGirisAc(MuhasebeFisi& Fis, const QString& FisTuru)
{
    // The dialog lives only for this call. Its results stay in Fis, because Tamam writes them
    // there before accepting; Çıkış closes the dialog without adding lines.
    TfmhFaturaGiris form(Fis, FisTuru);
    form.FormShow();
    showModal(QStringLiteral("TfmhFaturaGiris"), form, fmhFaturaGiris);
}

} // namespace vx
