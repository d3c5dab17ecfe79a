#pragma once
#include "core/dataset/dataset.h"
#include "stock/stoksorguliste.h"

#include <QColor>
#include <QDate>

class QCheckBox;
class QComboBox;

namespace vx {

class Database;
class TaComboEdit;
class TaDateEdit;

// The query page of the order tracking. Codes are used when not blank after trimming.
struct SipTakipIstegi {
    QDate RaporTarihi; // invalid: no date bound
    QString CariKodu, CariGrup, StokKodu, StokGrup;
    bool Ayrintili = false;   // "Ayrıntılı", else "Genel"
    bool SipGorenler = true;  // rows only for items that occur in order lines
};

// A result column: its field, the caption the grid shows and the three-character tag that
// picks its colour and its visibility box.
struct SipTakipSutun {
    QString Alan, Baslik, Etiket;
};

// The result: one row per item, kept sparse (most items have no line in most orders).
class SipTakipVerisi : public DataSet {
public:
    using DataSet::setStore;
};

// The colour of a tag's header and cells.
QColor sipTakipRengi(const QString& Etiket);

// Fills `sonuc` with one row per item: the item and card columns, the balance per warehouse
// whose YER is not "I", then the "Genel" totals and projected balance or, "Ayrıntılı", per
// month one column per open received and given order and the month-end balance. Built from a
// few grouped statements whatever the number of orders; the rows are kept sparse.
QList<SipTakipSutun> sipTakipListele(Database& db, const SipTakipIstegi& r, SipTakipVerisi& sonuc);

// "Müşteri ve Ürün Bazlı Sipariş Takibi".
class Tfsiptakip : public StokSorguListeFormu {
    Q_OBJECT
public:
    explicit Tfsiptakip(QWidget* parent = nullptr);
    ~Tfsiptakip() override;

    TaDateEdit *edRaporTarihi, *edBitisTarihi;
    TaComboEdit *edCariKodu, *edCariGrup, *edStokKodu, *edStokGrup;
    QComboBox* cmbRaporTuru;
    QCheckBox *chkSipGoren, *chkAlinan, *chkVerilen, *chkStokKart;
    QList<SipTakipSutun> sutunlar;
    SipTakipVerisi veri; // the grid's rows

    SipTakipIstegi istek() const;
    void FormShow();
    void GenelSorguac();
    void Sorguac();
    void tbRapor1Click() override;
    // Whether the column of a field is shown under the visibility boxes.
    bool gorunur(const SipTakipSutun& s) const;

protected:
    void SorguAc() override;

private:
    void gridKur();
};

Tfsiptakip* siptakipAc();

// Installs the form for its menu code.
void declareSiptakip();

} // namespace vx
