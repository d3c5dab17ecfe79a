/*
 * Dialog for a reconciliation letter to one card over a range of dates. hesapla() checks the
 * input, works out the sales and purchase figures and prepares m_istek; the Tamam button prints
 * that request, and the mail button turns a copy of it into a PDF and opens the mail form with it.
 * m_istek and m_kart may be used only after hesapla() has returned true. The form owns the two
 * datasets because the request merely points to them.
 */
#include "ledger/mhmutabakatformu.h"

#include "core/dataset/dbdataset.h"
#include "core/dataset/field.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace vx {

namespace {

// Used for the PDF and for the mail, so both carry the same subject.
QString konu(const QString& firma)
{
    return firma + QStringLiteral("- Mutabakat Forumu");
}

} // namespace

MutabakatMetinleri mutabakatMetinleri(const MutabakatRakamlari& r, int ondalik)
{
    // Two decimals give the format ",0.00". Zero or less gives ",0", without a decimal point that
    // nothing would follow.
    const QString bicim = ondalik > 0 ? QStringLiteral(",0.") + QString(ondalik, u'0') : QStringLiteral(",0");
    const auto m = [&bicim](double v) { return formatNumber(v, bicim); };
    // Filled by position: sales first, then purchases, each as count, amount without VAT and
    // amount with VAT. hesapla() passes them on in the same order under the names starting with bs
    // and ba.
    return {m(r.satis.adet), m(r.satis.kdvHaric), m(r.satis.kdvDahil),
            m(r.alis.adet),  m(r.alis.kdvHaric),  m(r.alis.kdvDahil)};
}

Tfmhmutabakatformu::Tfmhmutabakatformu(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfmhmutabakatformu"));
    setWindowTitle(QStringLiteral("Mutabakat Formu"));
    ToolBar1 = new BilgiGirisBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMinimumHeight(28);
    auto* panel = new QueryPanel(this);
    Edtkart = panel->addCode(QStringLiteral("C.K. Kodu"), "Edtkart",
                             {.field = QString(), .table = QStringLiteral("KART"), .key = QStringLiteral("KODU"), .filter = QStringLiteral("CKP='K'")});
    Edtkart->XlOrder = QStringLiteral("KODU");
    std::tie(aDateEdit1, aDateEdit2) = panel->addDates(QStringLiteral("Tarih"), "aDateEdit1", "aDateEdit2");
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setContentsMargins(12, 4, 12, 4);

    BitBtn2 = new QPushButton(QStringLiteral("&Tamam"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    BitBtn2->setDefault(true);
    BitBtn1 = new QPushButton(QStringLiteral("Mail Gönder"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    BitBtn3 = new QPushButton(QStringLiteral("Çı&kış"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 4, 12, 0);
    buttons->addStretch();
    for (QPushButton* b : {BitBtn2, BitBtn1, BitBtn3}) {
        b->setMinimumWidth(100);
        buttons->addWidget(b);
    }

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 10);
    l->addWidget(ToolBar1);
    l->addWidget(panel);
    l->addWidget(Label1);
    l->addLayout(buttons);
    resize(430, 215);

    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, guarded([this] { BitBtn3Click(); }));
}

Tfmhmutabakatformu::~Tfmhmutabakatformu() = default;

// Qt sends this event each time the dialog is shown. The flag lets FormShow run for the first one
// alone, so dates the user has changed are not reset when the dialog is shown again. It is set
// before the call, so a show event raised from within FormShow does not start it again.
void Tfmhmutabakatformu::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_gosterildi) return;
    m_gosterildi = true;
    runGuarded([this] { FormShow(); });
}

void Tfmhmutabakatformu::FormShow()
{
    // Set here as well, so that when FormShow is called directly before the dialog appears,
    // showEvent does not run it a second time.
    m_gosterildi = true;
    setListColour(*this);
    const QDate bugun = session().OturumTarihi.date();
    const QDate ilk(bugun.year(), bugun.month(), 1);
    aDateEdit1->setDate(ilk);
    // Going to the first of the next month and one day back gives the last day whatever the
    // month's length: in a leap year, 15 February gives 1 to 29 February. December works too, as
    // addMonths carries over into the next year.
    aDateEdit2->setDate(ilk.addMonths(1).addDays(-1));
    Label1->setText(QStringLiteral("Hesaplamaların doğru olması için;\rfaturadaki evrak numarası dolu olmalıdır\rve "
                                   "parametre ile belirlenen karakter ile başlamalıdır.")
                        .replace(u'\r', u'\n'));
}

void Tfmhmutabakatformu::keyPressEvent(QKeyEvent* e)
{
    // Enter is handled here and not passed on, since QDialog would also click a default button on
    // it. It therefore prints even when another button has the focus. Other keys go to QDialog,
    // which closes the dialog on Escape.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        runGuarded([this, e] { FormKeyPress(e); });
        return;
    }
    QDialog::keyPressEvent(e);
}

void Tfmhmutabakatformu::FormKeyPress(QKeyEvent*)
{
    BitBtn2Click();
}

// The name is fixed, so every mail uses the same path and the file there belongs to the latest
// one.
QString Tfmhmutabakatformu::mailDosyasi()
{
    return QDir(session().MailTempKlasoru).filePath(QStringLiteral("mutabakat-1") + QStringLiteral(".pdf"));
}

// Returns false, after its own warning, when no card code is given, so callers just stop without a
// further message. It does not check that the card exists: an unknown code leaves m_kart empty and
// still returns true.
bool Tfmhmutabakatformu::hesapla()
{
    const QString kodu = Edtkart->text().trimmed();
    if (kodu.isEmpty()) {
        u4Uyari(QStringLiteral("Cari Kod Seçiniz."));
        return false;
    }
    Database& db = dbDeri().connection();
    // Read anew on each run, as the code may have changed since the last one. This frees the
    // previous dataset, to which the old m_istek still points until it is rebuilt below.
    m_kart = std::make_unique<QueryDataSet>(&db, QStringLiteral("select * from KART where KODU=:KODU"));
    m_kart->Parameters = {{QStringLiteral("KODU"), kodu}};
    m_kart->Open();
    m_firma = std::make_unique<QueryDataSet>(&db, QStringLiteral("select * from SERVIS"));
    m_firma->Open();
    const QDate bas = aDateEdit1->date(), bit = aDateEdit2->date();
    m_rakamlar = mutabakatHesapla(db, kodu, bas, bit, u4ParamOku(QStringLiteral("SERIKODU1")), babsLimit());
    const MutabakatMetinleri m = mutabakatMetinleri(m_rakamlar, session().TutarOndalik);

    // Starts from a blank request, so that no pointer to the replaced datasets and no setting of
    // an earlier run is left in it.
    m_istek = RaporYazdirIstegi();
    m_istek.RaporAdi = QStringLiteral("mutabakatformu");
    m_istek.DizaynKodu = QStringLiteral("R_MUTABAKATFORMU");
    m_istek.Veriler = {{QStringLiteral("frxDBDataset1"), m_kart.get()}, {QStringLiteral("frxDBDataset2"), m_firma.get()}};
    m_istek.Parametreler = {{QStringLiteral("bsadet"), m.bsadet},   {QStringLiteral("bsktutar"), m.bsktutar},
                            {QStringLiteral("bstutar"), m.bstutar}, {QStringLiteral("baadet"), m.baadet},
                            {QStringLiteral("baktutar"), m.baktutar}, {QStringLiteral("batutar"), m.batutar},
                            {QStringLiteral("tarih1"), bas},        {QStringLiteral("tarih2"), bit}};
    m_istek.Owner = this;
    return true;
}

void Tfmhmutabakatformu::BitBtn2Click()
{
    if (!hesapla()) return;
    raporYazdirSeam()(m_istek);
}

void Tfmhmutabakatformu::BitBtn1Click()
{
    if (!hesapla()) return;
    const QString firma = u4ServisAlanOku(QStringLiteral("FIRMAADI"));
    // Creates the folder with any missing parents and does no harm if it is already there. It has
    // to come before the report writes its file into it.
    QDir().mkpath(session().MailTempKlasoru);
    // Works on a copy, so the output type, file and subject set for the PDF do not end up in
    // m_istek.
    RaporYazdirIstegi pdf = m_istek;
    pdf.Cikti = RaporCikti::Pdf;
    pdf.Dosya = mailDosyasi();
    pdf.PdfKonu = konu(firma);
    // Must come before the mail form is opened, which is given the path of this file as its
    // attachment.
    raporYazdirSeam()(pdf);
    // Without a card row, the code the user typed is used and the address stays empty.
    const bool kart = !m_kart->IsEmpty();
    const QString kodu = kart ? m_kart->FieldByName(QStringLiteral("KODU")).asString() : Edtkart->text().trimmed();
    const QString email = kart ? m_kart->FieldByName(QStringLiteral("EMAIL")).asString() : QString();
    // Codes, names and addresses are lists that belong together by position; here each holds one
    // entry. The code also stands in for the name.
    openDeclaredForm(QStringLiteral("Tfmailsend"),
                     {.owner = this,
                      .ek = {{QStringLiteral("Kodlar"), QStringList{kodu}},
                             {QStringLiteral("Adlar"), QStringList{kodu}},
                             {QStringLiteral("Adresler"), QStringList{email}},
                             {QStringLiteral("Konu"), konu(firma)},
                             {QStringLiteral("KartTipi"), QStringLiteral("K")},
                             {QStringLiteral("EkDosya"), pdf.Dosya}}});
    // Closes the dialog with the same result as the exit button, so the result code does not tell
    // whether the mail form was opened.
    reject();
}

void Tfmhmutabakatformu::BitBtn3Click()
{
    reject();
}

} // namespace vx
