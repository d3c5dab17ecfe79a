/*
 * Prints debit, credit and balance per cost centre for a range of codes and dates.
 * ToolButton1Click() first runs Hesapla(), which reads the dialog's fields, refills the in-memory
 * table m_rapor and sums m_toplam; the print request then carries both. The constructor fixes the
 * table's columns, and Hesapla() depends on their order.
 */
#include "ledger/masrafdurumrap.h"

#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "framework/dblookupedit.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"
#include "ledger/codetree.h"

#include <QCheckBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace vx {

TfMasrafDurumRap::TfMasrafDurumRap(QWidget* parent)
    : LedgerRaporDiyalogu("TfMasrafDurumRap", QStringLiteral("Masraf Merkezi Durum Raporu"), parent)
{
    QueryPanel* panel = this->panel();
    std::tie(aComboEdit1, aComboEdit2) =
        panel->addRange(QStringLiteral("Masraf Kodu"), "aComboEdit1", "aComboEdit2",
                        {.table = QStringLiteral("MHMASRAF"), .key = QStringLiteral("MASMERKOD")});
    std::tie(aDateEdit1, aDateEdit2) = panel->addDates(QStringLiteral("Tarih"), "aDateEdit1", "aDateEdit2");
    CheckBox1 = new QCheckBox(QStringLiteral("Detay Rapor"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    ozelfis = new QCheckBox(QStringLiteral("Özel Fişler Görünsün"), this);
    ozelfis->setObjectName(QStringLiteral("ozelfis"));
    ozelfis->setChecked(true);
    kutular({CheckBox1, ozelfis});

    m_rapor = std::make_unique<DataSet>();
    // Hesapla() appends its values by position, so a column added, removed or moved here needs the
    // same change in its appendRow() call.
    for (auto [name, type, size] : {std::tuple{"MASMERKOD", u'V', 20}, std::tuple{"MASMERADI", u'V', 20},
                                    std::tuple{"BORC", u'F', 0}, std::tuple{"ALACAK", u'F', 0},
                                    std::tuple{"BBAK", u'F', 0}, std::tuple{"ABAK", u'F', 0},
                                    std::tuple{"ALT", u'V', 20}, std::tuple{"ARA", u'V', 20},
                                    std::tuple{"ANA", u'V', 20}, std::tuple{"STIL", u'V', 2}})
        m_rapor->addField(QLatin1String(name), QChar(type), size);
    m_rapor->Open();
    u4AlanFormatla(*m_rapor);
}

// Defined here because the header only forward-declares DataSet, and unique_ptr needs the complete
// type to delete it.
TfMasrafDurumRap::~TfMasrafDurumRap() = default;

void TfMasrafDurumRap::Hesapla()
{
    KodSorgusu s;
    s.kod1 = aComboEdit1->text();
    s.kod2 = aComboEdit2->text();
    s.tarih1 = aDateEdit1->date();
    s.tarih2 = aDateEdit2->date();
    s.ozelFisler = ozelfis->isChecked();
    const bool detay = CheckBox1->isChecked();
    const auto isaret = [](bool on) { return on ? QStringLiteral("X") : QString(); };
    // Totals and rows both start from nothing, so a second run on the same dialog does not add to
    // the first.
    m_toplam = {};
    m_rapor->DisableControls();
    m_rapor->clearRows();
    for (const KodSatiri& r : kodToplamlari(dbDeri().connection(), costCentreTree(), s)) {
        // Without the detail box only main centres get a row.
        if (!detay && !r.ana) continue;
        const double bakiye = r.toplam.bakiye();
        // One signed balance is split over two columns: -200 gives bbak 0 and abak 200, 200 gives
        // bbak 200 and abak 0, and zero leaves both at 0.
        const double bbak = bakiye >= 0 ? bakiye : 0, abak = bakiye < 0 ? -bakiye : 0;
        // The detailed report prints main centres bold, intermediate ones italic.
        const QString stil = !detay ? QString() : r.ana ? QStringLiteral("B") : r.ara ? QStringLiteral("I") : QString();
        // The name is cut to 20 characters to match the size of MASMERADI.
        m_rapor->appendRow({r.kod, r.ad.left(20), r.toplam.borc, r.toplam.alacak, bbak, abak, isaret(r.alt),
                            isaret(r.ara), isaret(r.ana), stil});
        // Main centres pass the filter above in both modes, so the totals are the same with and
        // without detail.
        if (r.ana) {
            m_toplam.borc += r.toplam.borc;
            m_toplam.alacak += r.toplam.alacak;
            m_toplam.bbak += bbak;
            m_toplam.abak += abak;
        }
    }
    m_rapor->EnableControls();
    m_rapor->First();
}

void TfMasrafDurumRap::ToolButton1Click()
{
    // Must come first: the request below takes its rows from m_rapor and its totals from m_toplam.
    Hesapla();
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("muh_masraf_durum");
    r.DizaynKodu = QStringLiteral("R_MUH_MASRAF_DURUM");
    // The request gets a plain pointer; the dialog keeps ownership of the table.
    r.Veriler = {{QStringLiteral("frxDBDataset1"), m_rapor.get()}};
    r.Parametreler = {{QStringLiteral("detay"), CheckBox1->isChecked() ? 1 : 0},
                      {QStringLiteral("TBORC"), m_toplam.borc},
                      {QStringLiteral("TALACAK"), m_toplam.alacak},
                      {QStringLiteral("TBBAK"), m_toplam.bbak},
                      {QStringLiteral("TABAK"), m_toplam.abak},
                      {QStringLiteral("TARIH1"), aDateEdit1->date()},
                      {QStringLiteral("TARIH2"), aDateEdit2->date()}};
    r.Owner = this;
    raporYazdirSeam()(r);
}

} // namespace vx
