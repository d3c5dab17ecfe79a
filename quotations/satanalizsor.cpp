/*
 * Asks for the bounds of a sales target report, turns them into a query on PERS_SATANLZ and hands
 * the opened result to the report printer. The kind in Tur drives the form: MasterShow picks the
 * title, captions and visible fields from it, and filtre() ignores the fields that are hidden. Tur
 * must therefore be set before MasterShow runs, as satanalizsorAc does. The list button runs
 * filtre(), satAnalizSorgusu and the print request in that order. The eight number ranges are held
 * by index, and that index must mean the same column in the captions, the edits, the filter and
 * kSatAnalizSayilari.
 */
#include "quotations/satanalizsor.h"

#include "framework/ortala.h"
#include "framework/plainform.h"
#include "core/raporyazdir.h"
#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/typedvalue.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/unboundedits.h"
#include "quotations/pers_satanlz.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

constexpr int kGenislik = 620, kYukseklik = 520;

// Separates "no year" from "bad year". Blank text returns an empty string with gecerli true, "
// 2024 " returns "2024", and text that does not read as a whole number returns an empty string
// with gecerli false.
QString yilParametresi(const QString& text, bool& gecerli)
{
    gecerli = true;
    if (text.trimmed().isEmpty()) return {};
    const auto n = readTypedInteger(text.trimmed());
    if (!n) gecerli = false;
    return n ? QString::number(*n) : QString();
}

} // namespace

QueryFilter satAnalizSorgusu(const SatAnalizFiltre& f)
{
    QueryFilter q;
    // The kind is the one condition that is there from the start; the others are added to it when
    // their field holds something.
    q.sql = QStringLiteral("SELECT * FROM PERS_SATANLZ WHERE TUR=:TUR");
    q.params.emplace_back(QStringLiteral("TUR"), f.Tur);
    q.ends(QStringLiteral("PKODU"), QStringLiteral("PKODU1"), QStringLiteral("PKODU2"), f.SaticiBas.trimmed(),
           f.SaticiSon.trimmed());
    bool ok1 = true, ok2 = true;
    const QString y1 = yilParametresi(f.YilBas, ok1), y2 = yilParametresi(f.YilSon, ok2);
    // A bad year comes back as empty text, just like a missing one. The flags have to be tested
    // before the emptiness checks below, which would otherwise drop the bad year without a word.
    if (!ok1 || !ok2) {
        u4Uyari(QStringLiteral("Yıl için bir sayı giriniz"));
        Abort();
    }
    if (!y1.isEmpty()) q.add(QStringLiteral("YIL>=:YIL1"), {{QStringLiteral("YIL1"), y1.toInt()}});
    if (!y2.isEmpty()) q.add(QStringLiteral("YIL<=:YIL2"), {{QStringLiteral("YIL2"), y2.toInt()}});
    // The group lists its own targets only, not every later code.
    q.equals(QStringLiteral("SGRUP1"), QStringLiteral("SGRUP1"), f.UrunGrubu.trimmed());
    q.ends(QStringLiteral("STOKKOD"), QStringLiteral("STOKKOD1"), QStringLiteral("STOKKOD2"), f.UrunBas.trimmed(),
           f.UrunSon.trimmed());
    // Month bounds are positions in the month list. Choosing entries 3 and 5 gives REFNO>=:AY1
    // with 3 and REFNO<=:AY2 with 5.
    if (f.AyBas > 0) q.add(QStringLiteral("REFNO>=:AY1"), {{QStringLiteral("AY1"), f.AyBas}});
    if (f.AySon > 0) q.add(QStringLiteral("REFNO<=:AY2"), {{QStringLiteral("AY2"), f.AySon}});
    for (int i = 0; i < 8; ++i) {
        // The column name is joined into the SQL text, which works because it comes from the
        // constant array; the typed values go in as parameters. A lower bound of 1000 at index 0
        // gives HTUTAR>=:HTUTAR1, and an upper one uses HTUTAR2.
        const QString alan = QLatin1String(kSatAnalizSayilari[i]);
        if (f.Sinir[i][0] != 0)
            q.add(alan + QStringLiteral(">=:") + alan + u'1', {{alan + u'1', f.Sinir[i][0]}});
        if (f.Sinir[i][1] != 0)
            q.add(alan + QStringLiteral("<=:") + alan + u'2', {{alan + u'2', f.Sinir[i][1]}});
    }
    return q;
}

// FormClose: the form is freed (the base's).
Tfsatanalizsor::Tfsatanalizsor(QWidget* parent)
    : ReportForm("fsatanalizsor", QStringLiteral("Satış Analizi Raporu"), Shape::Flush, parent)
{
    setListColour(*this);

    setToolBar({ReportButton::liste("ToolButton3", QStringLiteral("&Liste")).runs([this] { ToolButton3Click(); })
                    .into(&ToolButton3),
                ReportButton::cikis("ToolButton4", QStringLiteral("Çı&kış")).afterSeparator().runs([this] { ToolButton4Click(); })
                    .into(&ToolButton4)});
    enterListe = false;

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(12, 8, 12, 8);
    g->setVerticalSpacing(4);
    // The empty fourth column takes the spare width, so the captions and both bound columns stay
    // together at the left.
    g->setColumnStretch(3, 1);
    // Current grid row, captured by reference in the helpers below. It is advanced by hand after a
    // row is complete, so a caption and its fields must be added before the next increment.
    int satir = 0;
    const auto etiket = [&](const QString& text, const char* name = nullptr) {
        auto* l = new QLabel(text, panel);
        if (name) l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->addWidget(l, satir, 0);
        return l;
    };
    // Builds a lookup edit on one table, using the same column for the order and for the key that
    // is picked.
    const auto kod = [&](const char* name, const QString& table, const QString& key, const QString& filter, int col) {
        auto* e = new TaComboEdit(panel);
        e->setObjectName(QLatin1String(name));
        e->XlTable = table;
        e->XlOrder = key;
        e->XlKey = key;
        e->XlFilter = filter;
        e->setFixedWidth(150);
        g->addWidget(e, satir, col);
        return e;
    };
    etiket(QStringLiteral("Satıcı Kodu"));
    Edit1 = kod("Edit1", QStringLiteral("PERS"), QStringLiteral("PKODU"), QString(), 1);
    Edit2 = kod("Edit2", QStringLiteral("PERS"), QStringLiteral("PKODU"), QString(), 2);
    ++satir;
    etiket(QStringLiteral("Yıl"));
    Edit3 = new QLineEdit(panel);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit4 = new QLineEdit(panel);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    for (QLineEdit* e : {Edit3, Edit4}) e->setFixedWidth(150);
    g->addWidget(Edit3, satir, 1);
    g->addWidget(Edit4, satir, 2);
    ++satir;
    lblUrunGrubu = etiket(QStringLiteral("Ürün Gr.Kodu"), "lblUrunGrubu");
    Edit5 = kod("Edit5", QStringLiteral("OKOD"), QStringLiteral("OKOD"), QStringLiteral("falan='SGRUP'"), 1);
    ++satir;
    lblUrun = etiket(QStringLiteral("Ürün Kodu"), "lblUrun");
    Edit6 = kod("Edit6", QStringLiteral("STOK"), QStringLiteral("STOKKOD"), QString(), 1);
    Edit7 = kod("Edit7", QStringLiteral("STOK"), QStringLiteral("STOKKOD"), QString(), 2);
    ++satir;
    etiket(QStringLiteral("Ay"));
    // The blank first entry makes index 0 mean "no month", so the combo index can serve directly
    // as the REFNO bound.
    QStringList aylar{QString()};
    aylar << hedefSatirAdlari();
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(panel);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    for (QComboBox* c : {ComboBox1, ComboBox2}) {
        c->addItems(aylar);
        c->setFixedWidth(150);
    }
    g->addWidget(ComboBox1, satir, 1);
    g->addWidget(ComboBox2, satir, 2);
    ++satir;
    // Same order as kSatAnalizSayilari, because filtre() copies the values by index. These are the
    // amount captions; MasterShow rewrites the ones that differ for quantities.
    const char* const basliklar[8] = {"Hedef.Tutar", "Hedef.Katkı", "Gerçek.Tutar", "Gerçek.Katkı",
                                      "Fark Tutar",  "Fark Katkı",  "Ger.Tutar%",   "Ger.Katkı%"};
    QLabel* etiketler[8] = {};
    for (int i = 0; i < 8; ++i) {
        // Names run from Label6 to Label13. The temporary Latin-1 buffer lasts until the end of
        // this statement, and the helper has copied the name by then.
        etiketler[i] = etiket(QString::fromUtf8(basliklar[i]), QStringLiteral("Label%1").arg(6 + i).toLatin1().constData());
        for (int k = 0; k < 2; ++k) {
            auto* e = new TaCalcEdit(panel);
            // Numbers the edits row by row: range 3 with its upper bound (i=3, k=1) becomes
            // CalcEdit8.
            e->setObjectName(QStringLiteral("CalcEdit%1").arg(1 + 2 * i + k));
            e->setFixedWidth(150);
            g->addWidget(e, satir, 1 + k);
            Sinirlar[i][k] = e;
        }
        ++satir;
    }
    // The even rows are kept because their captions switch between amount and quantity. The
    // "Katkı" rows between them read the same for all kinds.
    Label6 = etiketler[0];
    Label8 = etiketler[2];
    Label10 = etiketler[4];
    Label12 = etiketler[6];

    body()->addWidget(panel);
    body()->addStretch(1);
    resize(kGenislik, kYukseklik);
}

// Defaulted here rather than in the header, where QueryDataSet is just forward-declared and the
// unique_ptr could not delete it.
Tfsatanalizsor::~Tfsatanalizsor() = default;

// Fits the form to Tur and has to be called again if Tur changes. A kind not in the table keeps
// the present title and captions and hides both the product and the group fields.
void Tfsatanalizsor::MasterShow()
{
    setListColour(*this);
    const struct {
        const char *tur, *baslik;
        bool miktar;
    } turler[] = {{"G", "Tutar Bazlı Satış Hed.Raporu", false},
                  {"M", "Miktar Bazlı Satış Hed.Raporu", true},
                  {"N", "St.Grup Bazlı Satış Hed.Raporu", true}};
    for (const auto& t : turler) {
        if (Tur != QLatin1String(t.tur)) continue;
        setWindowTitle(QString::fromUtf8(t.baslik));
        Label6->setText(t.miktar ? QStringLiteral("Hedef.Miktar") : QStringLiteral("Hedef.Tutar"));
        Label8->setText(t.miktar ? QStringLiteral("Gerçek.Miktar") : QStringLiteral("Gerçek.Tutar"));
        Label10->setText(t.miktar ? QStringLiteral("Fark Miktar") : QStringLiteral("Fark Tutar"));
        Label12->setText(t.miktar ? QStringLiteral("Ger.Miktar%") : QStringLiteral("Ger.Tutar%"));
    }
    // "M" shows the product range, "N" the product group, and "G" neither.
    const bool urun = Tur == QLatin1String("M"), grup = Tur == QLatin1String("N");
    for (QWidget* w : std::initializer_list<QWidget*>{lblUrun, Edit6, Edit7}) w->setVisible(urun);
    for (QWidget* w : std::initializer_list<QWidget*>{lblUrunGrubu, Edit5}) w->setVisible(grup);
}

SatAnalizFiltre Tfsatanalizsor::filtre() const
{
    SatAnalizFiltre f;
    f.Tur = Tur;
    f.SaticiBas = Edit1->text();
    f.SaticiSon = Edit2->text();
    f.YilBas = Edit3->text();
    f.YilSon = Edit4->text();
    // isVisibleTo asks whether the field would show with the form, so it gives the right answer
    // even before the form itself is on screen. Text left in a hidden field stays out of the
    // query.
    if (Edit5->isVisibleTo(this)) f.UrunGrubu = Edit5->text();
    if (Edit6->isVisibleTo(this)) {
        f.UrunBas = Edit6->text();
        f.UrunSon = Edit7->text();
    }
    f.AyBas = ComboBox1->currentIndex();
    f.AySon = ComboBox2->currentIndex();
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 2; ++k) f.Sinir[i][k] = Sinirlar[i][k]->value();
    return f;
}

// Builds the query from the fields, opens it and passes it to the printer with the captions now on
// the form.
void Tfsatanalizsor::ToolButton3Click()
{
    const QueryFilter q = satAnalizSorgusu(filtre());
    auto sorgu = std::make_unique<QueryDataSet>(&dbDeri().connection(), q.sql);
    sorgu->Parameters = q.params;
    // The number fields are declared before Open so that they carry their two-decimal display
    // format into the report.
    for (const char* a : kSatAnalizSayilari) sorgu->addField(QLatin1String(a), u'F').DisplayFormat = QStringLiteral(",0.00");
    sorgu->Open();
    // The earlier result is replaced after the new one has opened. It is kept in a member because
    // the print request holds a bare pointer to it.
    m_sorgu = std::move(sorgu);

    RaporYazdirIstegi r;
    r.RaporAdi = QString::fromLatin1(kSatAnalizRaporAdi);
    r.DizaynKodu = QString::fromLatin1(kSatAnalizRapor);
    r.Veriler = {{QStringLiteral("frxDBDataset1"), m_sorgu.get()}};
    // The headings are read from the form's own labels, so the printed report follows the amount
    // or quantity wording that MasterShow chose.
    r.Parametreler = {{QStringLiteral("RAPORBASLIK"), windowTitle()},
                      {QStringLiteral("HEDEF"), Label6->text()},
                      {QStringLiteral("GERCEK"), Label8->text()},
                      {QStringLiteral("FARK"), Label10->text()},
                      {QStringLiteral("YUZDE"), Label12->text()}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

void Tfsatanalizsor::ToolButton4Click()
{
    closeForm(*this);
}

Tfsatanalizsor* satanalizsorAc(const QString& Tur, QWidget* Owner)
{
    auto* f = openMdiForm<Tfsatanalizsor>(Owner);
    f->Tur = Tur;
    f->MasterShow();
    ortala(*f);
    return f;
}

} // namespace vx
